#!/usr/bin/env bash
# A check's outputs are whole or untouched: a mistyped store is refused
# before anything is written; a check stopped (SIGINT, SIGTERM) or killed
# (SIGKILL) in the middle leaves the earlier files and the store's earlier
# publication as they were, and the next check clears what the killed one
# left; a check over an earlier folder with fewer stations leaves no stale
# page, and nothing of the folder's own is touched.
# The check is stopped where it would do the most harm: every file written,
# nothing published (STATS_ROBOT_TEST_PAUSE_FILE makes it wait there).
# Usage: outputs-test.sh STATS-ROBOT WORK-DIR
set -euo pipefail
robot=$(realpath "$1")
work=$2
here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$work"
mkdir -p "$work"
cd "$work"
failures=0

fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# Every file under DIR with its checksum, the folder's state to compare.
state() { (cd "$1" && find . -type f -print0 | sort -z | xargs -0 -r sha256sum; find . | sort); }

# The store's publication: the results and the stations published (those of
# the published generation).
published() {
  python3 - "$1" <<'EOF'
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
print(db.execute("SELECT results_csv FROM publication").fetchall())
print(db.execute("SELECT file_base FROM publication_stations JOIN publication USING (generation) "
                 "ORDER BY 1").fetchall())
EOF
}

# The store's publication rows of other generations than the published one.
unpublishedRows() {
  python3 - "$1" <<'EOF'
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
print(sum(db.execute("SELECT count(*) FROM %s WHERE generation NOT IN "
                     "(SELECT generation FROM publication)" % table).fetchone()[0]
          for table in ("publication_results", "publication_ubn_csv", "publication_stations")))
EOF
}

one=$here/two-stations/RW3GU.cbr
two=$here/two-stations/UA3VLM.cbr
"$robot" --store two.sqlite add "$one" "$two" >/dev/null 2>&1
"$robot" --store one.sqlite add "$one" >/dev/null 2>&1

# The earlier outputs: two stations, and the folder's own files beside them.
"$robot" --store two.sqlite check --out out >/dev/null
mkdir -p out/keep
echo "the committee's notes" >out/notes.txt
echo "kept" >out/keep/file.txt

# A mistyped store: one line naming it and the reason, status 3, no store
# made, the outputs as they were.
before=$(state out)
status=0
"$robot" --store two.sqlit check --out out >stdout.txt 2>stderr.txt || status=$?
[ "$status" -eq 3 ] || fail "mistyped store: exit $status"
[ "$(wc -l <stderr.txt)" -eq 1 ] || fail "mistyped store: not one line: $(cat stderr.txt)"
grep -qF "two.sqlit: no store: No such file or directory" stderr.txt ||
  fail "mistyped store: $(cat stderr.txt)"
[ ! -e two.sqlit ] || fail "mistyped store: the check created it"
[ "$(state out)" = "$before" ] || fail "mistyped store: the outputs changed"

# Fewer stations over the earlier folder: the fresh ubn/ replaces the old
# whole, the folder's own files stay.
"$robot" --store one.sqlite check --out out >stdout.txt 2>&1 || fail "one station: $(cat stdout.txt)"
[ "$(cd out/ubn && ls | tr '\n' ' ')" = "RW3GU.html RW3GU.txt " ] ||
  fail "stale pages: $(ls out/ubn)"
[ "$(wc -l <out/results.csv)" -eq 2 ] || fail "results.csv: $(cat out/results.csv)"
[ "$(cat out/notes.txt)" = "the committee's notes" ] && [ "$(cat out/keep/file.txt)" = kept ] ||
  fail "the folder's own files were touched"
[ -z "$(find out -name '.stats-robot-new-*')" ] || fail "a staging folder left: $(ls -a out)"
earlierFiles=$(state out)
earlierPublication=$(published one.sqlite)

# A check stopped or killed where every file is written and nothing is
# published: SIGINT and SIGTERM end it with their status and a word, the
# files and the publication as they were, nothing left behind; SIGKILL
# leaves its folder for the next check to clear.
"$robot" --store one.sqlite add "$two" >/dev/null 2>&1
for signal in INT TERM KILL; do
  rm -f paused
  STATS_ROBOT_TEST_PAUSE_FILE=$PWD/paused "$robot" --store one.sqlite check --out out \
    >stdout.txt 2>stderr.txt &
  pid=$!
  for _ in $(seq 600); do
    [ -e paused ] && break
    sleep 0.1
  done
  [ -e paused ] || fail "SIG$signal: the check never reached its last safe point"
  kill -s "$signal" "$pid"
  status=0
  wait "$pid" || status=$?
  case $signal in
  INT) want=130 ;;
  TERM) want=143 ;;
  KILL) want=137 ;;
  esac
  [ "$status" -eq "$want" ] || fail "SIG$signal: exit $status, expected $want: $(cat stderr.txt)"
  if [ "$signal" != KILL ]; then
    grep -qF "check interrupted by SIG$signal; out and the published results are as they were" \
      stderr.txt || fail "SIG$signal: no word of it: $(cat stderr.txt)"
    [ -z "$(find out -name '.stats-robot-new-*')" ] || fail "SIG$signal: left $(ls -a out)"
  else
    [ -n "$(find out -maxdepth 1 -name '.stats-robot-new-*')" ] ||
      fail "SIGKILL: no staging folder left to clear (the test proves nothing)"
  fi
  [ "$(state out | grep -v '\.stats-robot-new-')" = "$earlierFiles" ] ||
    fail "SIG$signal: the outputs changed"
  [ "$(published one.sqlite)" = "$earlierPublication" ] || fail "SIG$signal: the publication changed"
done

# The next check clears the killed one's folder and puts the two stations in.
"$robot" --store one.sqlite check --out out >stdout.txt 2>&1 || fail "after SIGKILL: $(cat stdout.txt)"
[ -z "$(find out -name '.stats-robot-new-*')" ] || fail "the killed check's folder stays"
[ "$(cd out/ubn && ls | tr '\n' ' ')" = "RW3GU.html RW3GU.txt UA3VLM.html UA3VLM.txt " ] ||
  fail "after SIGKILL: $(ls out/ubn)"
[ "$(published one.sqlite)" != "$earlierPublication" ] || fail "after SIGKILL: nothing published"
[ "$(unpublishedRows one.sqlite)" = 0 ] || fail "after SIGKILL: the killed check's rows stay"

# A folder that cannot be made: the reason, status 3, the publication kept.
before=$(published one.sqlite)
status=0
"$robot" --store one.sqlite check --out out/notes.txt/sub >stdout.txt 2>stderr.txt || status=$?
[ "$status" -eq 3 ] || fail "unwritable folder: exit $status"
grep -qF "out/notes.txt/sub: cannot create the folder: Not a directory" stderr.txt ||
  fail "unwritable folder: $(cat stderr.txt)"
[ "$(published one.sqlite)" = "$before" ] || fail "unwritable folder: the publication changed"

if [ "$failures" -ne 0 ]; then
  echo "$failures failures" >&2
  exit 1
fi
echo "stats-robot outputs: all passed"
