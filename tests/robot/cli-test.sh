#!/usr/bin/env bash
# stats-robot's command line end to end: refused logs and their exit status,
# the Cabrillo logs of the module and other programs stored and checked, and
# a two-station contest's outputs byte for byte against
# tests/expected/robot/two-stations/ (--update rewrites them from this run).
# Usage: cli-test.sh [--update] STATS-ROBOT WORK-DIR
set -euo pipefail
# The check's time on the results page: fixed, so that they compare byte for byte.
export SOURCE_DATE_EPOCH=1708300800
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

# Help, version and wrong options: help on standard output with status 0,
# each error one line naming the option and the reason, status 1, and no
# store made by any of them.
version=$(cat "$root/VERSION")
while IFS='|' read -r label status text args; do
  read -ra words <<<"$args"
  expect "$label" "$status" "$text" "${words[@]}"
  if [ "$status" -eq 1 ]; then
    [ "$(wc -l <out.txt)" -eq 1 ] || fail "$label: not one line: $(cat out.txt)"
  fi
done <<CASES
help|0|Usage: stats-robot [--store FILE] COMMAND|--help
-h|0|Exit status: 0 done; 1 wrong options|-h
version|0|stats-robot $version|--version
add --help|0|Usage: stats-robot [--store FILE] add|add --help
check --help|0|Usage: stats-robot [--store FILE] check|check --help
check -h after options|0|Usage: stats-robot [--store FILE] check|check --out x -h
simulate --help|0|Usage: stats-robot simulate|simulate --help
serve --help|0|usage: stats-robot [--store FILE] serve|serve --help
no command|1|stats-robot: no command given (see stats-robot --help)|
unknown command|1|stats-robot: unknown command publish (see stats-robot --help)|publish
unknown option|1|stats-robot: unknown option --frobnicate (see stats-robot --help)|--frobnicate add x.cbr
add without logs|1|stats-robot: add: no log file given (see stats-robot add --help)|add --store x.sqlite
add unknown option|1|stats-robot: add: unknown option --out|add --out x a.cbr
check without --out|1|stats-robot: check: --out DIR is needed (see stats-robot check --help)|check
check --out without value|1|stats-robot: check: --out needs a value|check --out
check with a file|1|stats-robot: check: unexpected argument a.cbr|check --out x a.cbr
--store without value|1|stats-robot: --store needs a value|--store
simulate seed|1|stats-robot: simulate: --seed needs a whole number, not x|simulate --seed x --out s
simulate stations|1|stats-robot: simulate: --stations needs a whole number, not -3|simulate --stations -3 --out s
simulate rate|1|stats-robot: simulate: --busted needs a rate from 0 to 1, not 2|simulate --busted 2 --out s
simulate unknown|1|stats-robot: simulate: unknown option --stores|simulate --stores 3 --out s
serve unknown|1|stats-robot: serve: unknown option --port (see stats-robot serve --help)|serve --port 8080
serve without value|1|stats-robot: serve: --listen needs a value|serve --listen
CASES
[ -z "$(ls ./*.sqlite 2>/dev/null)" ] || fail "help or a wrong option made a store: $(ls)"
[ ! -e s ] || fail "a wrong simulate wrote its folder"

# Options anywhere before the files, as --name VALUE or --name=VALUE; "--"
# ends them. add and serve make a missing store and say so once.
expect "add --store after the command" 0 "created the store late.sqlite" \
  add --store late.sqlite "$here/two-stations/RW3GU.cbr"
[ -f late.sqlite ] || fail "add --store late.sqlite wrote no late.sqlite"
expect "add --store= again" 0 "RW3GU stored" add "--store=late.sqlite" -- "$here/two-stations/RW3GU.cbr"
if grep -qF "created the store" out.txt; then fail "add said it made an existing store: $(cat out.txt)"; fi
expect "simulate's counts" 0 "1 log of 1 station, " simulate --stations 1 --qsos 3 --seed 1 --out one
rm -rf one late.sqlite*

# serve without --admin-token-file warns that nobody can run the check.
"$robot" --store served.sqlite serve --listen 127.0.0.1:0 2>serve.txt &
served=$!
for _ in $(seq 100); do
  grep -q "serving http" serve.txt && break
  sleep 0.1
done
kill "$served"
wait "$served" || true
grep -qF "created the store served.sqlite" serve.txt || fail "serve made no store: $(cat serve.txt)"
grep -qF "no --admin-token-file: nobody can run the check" serve.txt ||
  fail "serve gives no word of the missing token: $(cat serve.txt)"
rm -f served.sqlite*

# Refused logs: each named with its reason (the system's, for a file that
# cannot be read), exit 2, the good one stored.
printf '<CALL:5>R3ABC <QSO_DATE:8>20240218 <EOR>\n' >adif.adi
printf 'START-OF-LOG: 3.0\r\nQSO: 3526 CW 2024-02-18 0905 UA3VLM 599 00001 R3ABC 599 00002\r\n' \
  >no-callsign.cbr
mkdir -p a-folder
printf 'START-OF-LOG: 3.0\r\nCALLSIGN: R3ABC\r\n' >unreadable.cbr
chmod 000 unreadable.cbr
expect "not Cabrillo" 2 "adif.adi: refused: not a Cabrillo log: no line begins with START-OF-LOG:" \
  --store refused.sqlite add adif.adi no-callsign.cbr missing.cbr a-folder unreadable.cbr \
  "$here/two-stations/RW3GU.cbr"
grep -qF "no-callsign.cbr: refused: the log has no CALLSIGN: line" out.txt || fail "no CALLSIGN: $(cat out.txt)"
grep -qF "missing.cbr: refused: cannot read the file: No such file or directory" out.txt ||
  fail "missing file: $(cat out.txt)"
grep -qF "a-folder: refused: cannot read the file: Is a directory" out.txt || fail "a folder: $(cat out.txt)"
if [ "$(id -u)" -ne 0 ]; then # root reads it anyway
  grep -qF "unreadable.cbr: refused: cannot read the file: Permission denied" out.txt ||
    fail "unreadable file: $(cat out.txt)"
fi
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

# A rules file with an unknown key is refused with its line number; one
# that cannot be read with the reason.
printf 'window_minutes = 5\nwindow = 3\n' >bad.rules
expect "bad rules" 2 "line 2" check --rules bad.rules --out unused
expect "missing rules" 2 "no.rules: cannot read the rules file: No such file or directory" \
  check --rules no.rules --out unused
[ ! -e unused ] || fail "a refused rules file left an output folder"

# A two-station contest: every kind of verdict, the outputs byte for byte.
expect "two stations" 0 "RW3GU stored" --store two.sqlite add "$here/two-stations/UA3VLM.cbr" \
  "$here/two-stations/RW3GU.cbr"
printf '# the defaults, stated\nwindow_minutes = 3\n' >two.rules
expect "two stations checked" 0 \
  "Checked 2 logs, 13 QSO lines (4 OK, 1 DUPE, 1 BAD-EXCHANGE, 1 BUSTED, 1 NIL, 1 UNIQUE, 2 NO-LOG, 2 REFUSED) in " \
  check --rules two.rules --out out/two-stations --store two.sqlite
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

# check --timings: a line a stage on standard error, the outputs as without it.
"$robot" --store two.sqlite check --timings --out timed >timed.txt 2>timings.txt ||
  fail "check --timings: exit $?: $(cat timings.txt)"
for stage in reading "check: matching" "check: clocks" "check: busts" "check: scores" \
  outputs publication; do
  [ "$(grep -c "^timing $stage  *wall .* cpu " timings.txt)" -eq 1 ] ||
    fail "check --timings: not one line for $stage: $(cat timings.txt)"
done
cmp -s timed/results.csv again/results.csv || fail "check --timings: other results"

if [ "$failures" -ne 0 ]; then
  echo "$failures failures" >&2
  exit 1
fi
echo "stats-robot command line: all passed"
