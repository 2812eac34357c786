#!/usr/bin/env bash
# Plays a generated log of N QSOs through Stats.dll under Wine and checks the
# player's account of it: the exit status, the counts against what the
# generator made, and that they add up (every record accepted, refused or not
# played; the module holds what it accepted less the QSOs it held already).
# Prints the wall time and the peak memory of the Wine process. A long run,
# outside the test command.
#
#   tools/play-large-log.sh [--player PLAYER.exe] [--keep DIR] N
#
# The player defaults to build/windows/bin/stats-player.exe, with the
# Stats.dll beside it (cmake --preset windows && cmake --build --preset
# windows). --keep leaves the log and the outputs in DIR; otherwise they go
# into a temporary folder that is removed at the end.
#
# Exit status 4 (the module ran out of memory) is a result, not a failure:
# the script then says after how many records it stopped and checks the
# account of what was played.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
player=$root/build/windows/bin/stats-player.exe
keep=
while [ $# -gt 1 ]; do
  case "$1" in
  --player) player=$(realpath "$2"); shift 2 ;;
  --keep) keep=$2; shift 2 ;;
  *) break ;;
  esac
done
if [ $# -ne 1 ] || ! [[ "$1" =~ ^[0-9]+$ ]]; then
  echo "usage: $0 [--player PLAYER.exe] [--keep DIR] N" >&2
  exit 2
fi
count=$1
if [ ! -f "$player" ]; then
  echo "$player is missing: cmake --preset windows && cmake --build --preset windows" >&2
  exit 2
fi
if [ -n "$keep" ]; then
  mkdir -p "$keep"
  work=$(realpath "$keep")
else
  work=$(mktemp -d "${TMPDIR:-/tmp}/large-log.XXXXXX")
  trap 'rm -rf "$work"' EXIT
fi
own=UA3VLM

echo "Generating $count QSOs..."
"$root/tools/gen-large-log.py" "$count" "$work/large.adi" --expect "$work/expect.txt"
echo "Log: $(du -h "$work/large.adi" | cut -f1)"
expect() { awk -v name="$1" '$1 == name { print $2 }' "$work/expect.txt"; }

status=0
start=$(date +%s.%N)
/usr/bin/time -v -o "$work/time.txt" "$root/tools/wine-run.sh" "$player" --call "$own" \
  --dir "Z:$work" --summary "Z:$work/summary.txt" "Z:$work/large.adi" \
  >"$work/player-output.txt" 2>"$work/player-errors.txt" || status=$?
end=$(date +%s.%N)
cat "$work/player-output.txt"
cat "$work/player-errors.txt" >&2

failed=0
fail() {
  echo "FAILED: $*" >&2
  failed=1
}

counts=$(grep -a '^Records: ' "$work/player-output.txt" | tr -d '\r' || true)
if ! [[ "$counts" =~ ^Records:\ ([0-9]+),\ accepted:\ ([0-9]+),\ refused:\ ([0-9]+),\ not\ played:\ ([0-9]+)\ \(stored\ by\ the\ module:\ ([0-9]+)\)$ ]]; then
  fail "no counts line"
  records=0 accepted=0 refused=0 notplayed=0 stored=0
else
  records=${BASH_REMATCH[1]} accepted=${BASH_REMATCH[2]} refused=${BASH_REMATCH[3]}
  notplayed=${BASH_REMATCH[4]} stored=${BASH_REMATCH[5]}
fi
report=$work/$own-player.txt
held=$(grep -a -o 'already held: [0-9]*' "$report" 2>/dev/null | head -1 | grep -o '[0-9]*$' || true)
held=${held:-0}

# The account adds up whatever happened.
[ $((accepted + refused + notplayed)) -eq "$records" ] ||
  fail "accepted $accepted + refused $refused + not played $notplayed is not $records records"
[ $((accepted - held)) -eq "$stored" ] ||
  fail "accepted $accepted less $held already held is not the $stored the module holds"
listed=$(grep -a -c '^record ' "$report" 2>/dev/null || true)
mentioned=$(grep -a -o "Player's report: .* (\([0-9]*\) record" "$work/player-output.txt" |
  grep -o '([0-9]*' | tr -d '(' || true)
[ "${listed:-0}" -eq "${mentioned:-0}" ] ||
  fail "the report lists $listed records; the console says ${mentioned:-none}"
[ -s "$work/$own-report.html" ] || fail "no contest page"
[ ! -e "$report.part" ] || fail "the report's part file was left behind"

case "$status" in
0)
  for pair in "records $records" "accepted $accepted" "already_held $held" \
    "refused $refused" "not_played $notplayed" "stored $stored"; do
    set -- $pair
    [ "$(expect "$1")" = "$2" ] || fail "$1: the player says $2, the generator made $(expect "$1")"
  done
  ;;
4)
  echo "The module ran out of memory: the player stopped after $records of $count records."
  [ "$records" -le "$count" ] || fail "more records than the log holds"
  ;;
*)
  fail "the player exited with status $status"
  ;;
esac

wall=$(awk -v s="$start" -v e="$end" 'BEGIN { print e - s }')
peak=$(awk -F': ' '/Maximum resident set size/ { print $2 }' "$work/time.txt")
printf 'QSOs: %s, exit status %s, wall time %.1f s, peak memory of the Wine process %d MB\n' \
  "$count" "$status" "$wall" "$((peak / 1024))"
printf 'Outputs: report %s, page %s, rejected-QSO file %s\n' \
  "$(du -h "$report" 2>/dev/null | cut -f1)" "$(du -h "$work/$own-report.html" | cut -f1)" \
  "$(du -h "$work/$own-ubn.txt" 2>/dev/null | cut -f1)"
if [ "$failed" -ne 0 ]; then
  exit 1
fi
echo "The account adds up."
