#!/usr/bin/env bash
# stats-robot's command line end to end: refused logs and their exit status,
# the Cabrillo logs of the module and other programs stored and checked, and
# a two-station contest's outputs byte for byte against
# tests/expected/robot/two-stations/ (--update rewrites them from this run).
# Usage: cli-test.sh [--update] STATS-ROBOT WORK-DIR
set -euo pipefail
update=0
if [ "${1:-}" = --update ]; then
  update=1
  shift
fi
robot=$(realpath "$1")
work=$2
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
expected=$root/tests/expected/robot/two-stations
rm -rf "$work"
mkdir -p "$work"
cd "$work"
failures=0

fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# expect LABEL STATUS TEXT ARGS...: the exit status, and TEXT in the output.
expect() {
  local label=$1 status=$2 text=$3
  shift 3
  local actual=0
  "$robot" "$@" >out.txt 2>&1 || actual=$?
  [ "$actual" -eq "$status" ] || fail "$label: exit $actual, expected $status: $(cat out.txt)"
  grep -qF -- "$text" out.txt || fail "$label: no '$text' in: $(cat out.txt)"
}

# Wrong options.
expect "no command" 1 "no command given"
expect "check without --out" 1 "check needs --out DIR" check
expect "unknown command" 1 "unknown command publish" publish

# Refused logs: each named with its reason, exit 2, the good one stored.
printf '<CALL:5>R3ABC <QSO_DATE:8>20240218 <EOR>\n' >adif.adi
printf 'START-OF-LOG: 3.0\r\nQSO: 3526 CW 2024-02-18 0905 UA3VLM 599 00001 R3ABC 599 00002\r\n' \
  >no-callsign.cbr
expect "not Cabrillo" 2 "adif.adi: refused: not a Cabrillo log: no line begins with START-OF-LOG:" \
  --store refused.sqlite add adif.adi no-callsign.cbr missing.cbr "$here/two-stations/RW3GU.cbr"
grep -qF "no-callsign.cbr: refused: the log has no CALLSIGN: line" out.txt || fail "no CALLSIGN: $(cat out.txt)"
grep -qF "missing.cbr: refused: cannot read the file" out.txt || fail "missing file: $(cat out.txt)"
grep -qF "RW3GU.cbr: RW3GU stored, 4 QSO lines, claimed 31, computed" out.txt ||
  fail "the good log beside the refused: $(cat out.txt)"

# The module's own Cabrillo files (the sample and the Wine tests' logs) in
# the default store of the current folder, then checked.
logs=("$root/tests/expected/sample/UA3VLM.cbr")
for log in "$root"/tests/expected/wine/*.cbr "$root"/tests/player/*.cbr; do
  [ -e "$log" ] || continue
  # A log without a callsign is refused, as the test above shows.
  grep -qaE '^CALLSIGN: *[^ [:cntrl:]]' "$log" && logs+=("$log")
done
expect "other programs' logs" 0 "UA3VLM.cbr: UA3VLM stored, 328 QSO lines, claimed 1957, computed 1957" \
  add "${logs[@]}"
[ -f velmora.sqlite ] || fail "no velmora.sqlite in the current folder"
[ "$(grep -c ' stored, ' out.txt)" -eq "${#logs[@]}" ] || fail "not every log stored: $(cat out.txt)"
cp out.txt out-add.txt
expect "check of those logs" 0 "the check uses the default rules" check --out fixtures
for file in ubn.csv results.csv clocks.csv results.html ubn/UA3VLM.txt ubn/UA3VLM.html; do
  [ -s "fixtures/$file" ] || fail "check of the fixtures wrote no $file"
done
# One row a station: a station's later log replaced its earlier ones.
stations=$(grep -o ': [^ ]* stored, ' out-add.txt | sort -u | wc -l)
[ "$(wc -l <fixtures/results.csv)" -eq "$((stations + 1))" ] || fail "results.csv: $(cat fixtures/results.csv)"

# X-QSO lines are counted apart from the QSO lines, as results.csv and the
# pages count them.
printf '%s\n' 'START-OF-LOG: 3.0' 'CALLSIGN: R3XQS' \
  'QSO: 3526 CW 2024-02-18 0905 R3XQS 599 00001 R3ABC 599 00002' \
  'X-QSO: 3527 CW 2024-02-18 0906 R3XQS 599 00002 R3ABD 599 00003' 'END-OF-LOG:' >xqso.cbr
expect "X-QSO lines apart" 0 "R3XQS stored, 1 QSO line and 1 X-QSO line, claimed none" \
  --store xqso.sqlite add xqso.cbr

# A rules file with an unknown key is refused with its line number.
printf 'window_minutes = 5\nwindow = 3\n' >bad.rules
expect "bad rules" 2 "line 2" check --rules bad.rules --out unused

# A two-station contest: every kind of verdict, the outputs byte for byte.
expect "two stations" 0 "RW3GU stored" --store two.sqlite add "$here/two-stations/UA3VLM.cbr" \
  "$here/two-stations/RW3GU.cbr"
printf '# the defaults, stated\nwindow_minutes = 3\n' >two.rules
expect "two stations checked" 0 "Checked 2 logs, 13 QSO lines" --store two.sqlite check \
  --rules two.rules --out out/two-stations
grep -qF "clocks.csv" out.txt || fail "the check does not name clocks.csv: $(cat out.txt)"
outputs=(ubn.csv results.csv clocks.csv results.html ubn/UA3VLM.txt ubn/RW3GU.txt ubn/UA3VLM.html
  ubn/RW3GU.html)
if [ "$update" -eq 1 ]; then
  mkdir -p "$expected/ubn"
  for file in "${outputs[@]}"; do cp "out/two-stations/$file" "$expected/$file"; done
  echo "rewrote $expected"
fi
for file in "${outputs[@]}"; do
  cmp -s "out/two-stations/$file" "$expected/$file" ||
    fail "two-stations/$file differs: $(diff "$expected/$file" "out/two-stations/$file" | head -20)"
done

# A station's later log replaces its earlier one: the check sees the later.
sed 's/CLAIMED-SCORE: 31/CLAIMED-SCORE: 32/' "$here/two-stations/RW3GU.cbr" >RW3GU-again.cbr
expect "resubmitted" 0 "replaces the station's earlier log" --store two.sqlite add RW3GU-again.cbr
expect "checked again" 0 "Checked 2 logs" --store two.sqlite check --out again
grep -q '^RW3GU,.*,32,' again/results.csv || fail "the later log does not count: $(cat again/results.csv)"

if [ "$failures" -ne 0 ]; then
  echo "$failures failures" >&2
  exit 1
fi
echo "stats-robot command line: all passed"
