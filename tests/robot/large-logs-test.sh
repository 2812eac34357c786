#!/usr/bin/env bash
# Two large logs of another contest (thousands of distinct calls, several
# bands and modes, nobody else's log) checked within a memory cap: a few
# hundred bytes a QSO line, where a hash table whose keys shared their low
# bits once took tens of gigabytes.
#   large-logs-test.sh STATS_ROBOT WORK_DIR
set -euo pipefail
robot=$1
work=$2
here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$work"
mkdir -p "$work"
python3 "$here/other-contest-logs.py" "$work/logs"
"$robot" --store "$work/store.sqlite" add "$work/logs/"*.cbr >"$work/add.txt"
# Virtual memory, threads' stacks included: 1 GiB, for 21,258 lines.
(ulimit -v 1048576 && "$robot" --store "$work/store.sqlite" check --out "$work/out") \
  >"$work/check.txt" 2>&1 || { cat "$work/check.txt"; echo "the check failed within 1 GiB"; exit 1; }
lines=$(($(wc -l <"$work/out/ubn.csv") - 1))
[ "$lines" -eq 21258 ] || { echo "ubn.csv holds $lines lines, not 21258"; exit 1; }
echo "21258 QSO lines of two large logs checked within 1 GiB"
