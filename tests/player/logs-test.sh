#!/usr/bin/env bash
# The player under Wine on real logs: a small ADIF log with every kind of
# record (counts, report file, the files of a portable own call), the
# bundled sample's own Cabrillo file played back to its claimed score, and a
# Cabrillo 3.0 log with lines it cannot play.
#
#   tests/player/logs-test.sh PLAYER.exe WORK_FOLDER
set -euo pipefail

if [ $# -ne 2 ]; then
  echo "usage: $0 PLAYER.exe WORK_FOLDER" >&2
  exit 2
fi
root=$(cd "$(dirname "$0")/../.." && pwd)
player=$(realpath "$1")
# shellcheck source=tests/player/work-folder.sh
. "$root/tests/player/work-folder.sh"
prepare_work_folder "$2"
failures=0

fail() {
  echo "FAILED: $1" >&2
  failures=$((failures + 1))
}

# play FOLDER OUTPUT ARGS...: the player in FOLDER (a Wine path below the
# work folder), its output to OUTPUT; it must end with status 0.
play() {
  local folder=$1 output=$2
  shift 2
  mkdir -p "$work/$folder"
  if ! "$root/tools/wine-run.sh" "$player" --dir "Z:$work/$folder" "$@" >"$output" 2>&1; then
    fail "the player failed on $*:"
    cat -v "$output" >&2
  fi
}

# has FILE TEXT: FILE holds TEXT as a whole line, line end aside.
has() {
  if ! tr -d '\r' <"$1" | grep -qxF -- "$2"; then
    fail "no line \"$2\" in $1:"
    cat -v "$1" >&2
  else
    echo "ok: $2"
  fi
}

# Every kind of record, with a portable own call: its files are named as the
# module names them, and the report lists what did not count as written.
play every-kind "$work/every-kind.txt" --call UA3AAA/P --report \
  "Z:$root/tests/player/every-kind.adi"
out=$work/every-kind.txt
has "$out" 'Records: 13, accepted: 7, refused: 3, not played: 3 (stored by the module: 6)'
has "$out" 'Refused QSOs: UA3AAA_P-ubn.txt'
has "$out" 'Cabrillo log: UA3AAA_P.cbr'
has "$out" "Player's report: UA3AAA_P-player.txt (8 records)"
for file in UA3AAA_P-ubn.txt UA3AAA_P.cbr UA3AAA_P-player.txt; do
  [ -f "$work/every-kind/$file" ] || fail "$file is not in the work folder"
done
report=$work/every-kind/UA3AAA_P-player.txt
# The report, byte for byte against
# tests/expected/player/every-kind-player.txt; STATS_UPDATE_EXPECTED=1
# rewrites it from this run (tools/update-expected.sh).
want=$root/tests/expected/player/every-kind-player.txt
if [ "${STATS_UPDATE_EXPECTED:-0}" = 1 ]; then
  cp "$report" "$want"
fi
if cmp -s "$want" "$report"; then
  echo "ok: UA3AAA_P-player.txt"
else
  fail "UA3AAA_P-player.txt differs from $want:"
  diff <(cat -v "$want") <(cat -v "$report") >&2 || true
fi
# The two QSOs refused with a line are the two lines of the rejected-QSO file.
if [ "$(grep -c '^QSO: ' "$work/every-kind/UA3AAA_P-ubn.txt")" -ne 2 ]; then
  fail "UA3AAA_P-ubn.txt does not hold two QSO lines"
fi

# The sample in report mode, then the Cabrillo file the module wrote for it,
# played back: the same summary, every QSO accepted, claimed = computed.
mkdir -p "$work/sample/Plugins"
cp "$root/samples/Plugins/ULMAK.ini" "$work/sample/Plugins/ULMAK.ini"
cp "$root/samples/cabrillo.ini" "$work/sample/cabrillo.ini"
play sample "$work/sample.txt" --report "Z:$root/samples/velmora-sample.adi"
play cabrillo "$work/cabrillo.txt" "Z:$work/sample/UA3VLM.cbr"
has "$work/cabrillo.txt" 'Records: 328, accepted: 328, refused: 0, not played: 0 (stored by the module: 328)'
has "$work/cabrillo.txt" 'Claimed score: claimed 1957, computed 1957'
if ! cmp -s <(head -7 "$work/sample.txt") <(head -7 "$work/cabrillo.txt"); then
  fail "the Cabrillo file played back gives another summary:"
  diff <(head -7 "$work/sample.txt") <(head -7 "$work/cabrillo.txt") >&2 || true
fi

# A Cabrillo 3.0 log of another program: a DG line, a six-digit frequency, a
# 15-character call, a transmitter number, an X-QSO line, a short line and a
# claimed score that is not the module's.
printf '%s\r\n' 'START-OF-LOG: 3.0' 'CALLSIGN: R3XYZ' 'CLAIMED-SCORE: 100' \
  'QSO:  3526 CW 2024-02-18 0905 R3XYZ 599 00001 RA3AAA 599 00101' \
  'QSO:  7040 DG 2024-02-18 0906 R3XYZ 599 00002 RA3ABCDE/UA9QRP 599 00102 0' \
  'QSO: 144300 PH 2024-02-18 0907 R3XYZ 59 00003 RW3GU 59 00103' \
  'X-QSO:  3526 CW 2024-02-18 0908 R3XYZ 599 00004 RN1WB 599 00104' \
  'QSO:  3526 CW 2024-02-18 0909 R3XYZ 599 00005 RN1WB' \
  'END-OF-LOG:' >"$work/other.cbr"
play other "$work/other.txt" "Z:$work/other.cbr"
has "$work/other.txt" 'Records: 5, accepted: 3, refused: 0, not played: 2 (stored by the module: 3)'
has "$work/other.txt" 'Claimed score: claimed 100, computed 27: they differ'
has "$work/other.txt" 'stats-player: Z:'"$work"'/other.cbr: 1 X-QSO line is left out of the score and not played'
has "$work/other/R3XYZ-player.txt" 'record 4 (line 7)  RN1WB  2024-02-18 0908  not played: an X-QSO: line, which does not count for the log that holds it'
has "$work/other/R3XYZ-player.txt" 'record 5 (line 8)  RN1WB  2024-02-18 0909  not played: the QSO line has 8 fields; it needs 10 (frequency, mode, date, time, own call, report and exchange sent, call, report and exchange received) and may have a transmitter number'

if [ "$failures" -ne 0 ]; then
  exit 1
fi
echo "All real-log cases passed."
