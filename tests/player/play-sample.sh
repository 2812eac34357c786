#!/usr/bin/env bash
# Plays the bundled sample log through Stats.dll under Wine, in report mode,
# in a fresh work folder that holds the bundled settings (Plugins/ULMAK.ini,
# cabrillo.ini), and prints what the player prints.
#
#   tests/player/play-sample.sh [--compare | --update] PLAYER.exe WORK_FOLDER
#
# --compare  compares the summary, the Cabrillo file, the rejected-QSO file
#            and the player's report byte for byte with tests/expected/sample/
#            and fails on a difference.
# --update   rewrites tests/expected/sample/ from this run, after checking the
#            summary against the one tools/gen-sample-log.py works out from
#            the contest's rules. Look at the diff before committing it.
set -euo pipefail

mode=play
case "${1:-}" in
--compare | --update)
  mode=${1#--}
  shift
  ;;
esac
if [ $# -ne 2 ]; then
  echo "usage: $0 [--compare | --update] PLAYER.exe WORK_FOLDER" >&2
  exit 2
fi
root=$(cd "$(dirname "$0")/../.." && pwd)
player=$(realpath "$1")
samples=$root/samples
expected=$root/tests/expected/sample
own=UA3VLM
outputs=(summary.txt "$own.cbr" "$own-ubn.txt" "$own-player.txt" "$own-report.html")

# Start from the bundled settings only, so that every run gives the same
# files.
# shellcheck source=tests/player/work-folder.sh
. "$root/tests/player/work-folder.sh"
prepare_work_folder "$2"
mkdir -p "$work/Plugins"
cp "$samples/Plugins/ULMAK.ini" "$work/Plugins/ULMAK.ini"
cp "$samples/cabrillo.ini" "$work/cabrillo.ini"

# Wine sees the Unix root as drive Z:. The station details dialog needs a
# display (Xvfb); --confirm presses its OK.
status=0
"$root/tools/wine-run.sh" --display "$player" --confirm --dir "Z:$work" \
  --summary "Z:$work/summary.txt" "Z:$samples/velmora-sample.adi" \
  >"$work/player-output.txt" 2>"$work/player-errors.txt" || status=$?
cat "$work/player-output.txt"
# Xvfb going away before Wine's own processes is no news.
grep -v '^X connection to .* broken' "$work/player-errors.txt" >&2 || true
if [ "$status" -ne 0 ]; then
  echo "the player failed with status $status" >&2
  exit 1
fi

differs=0
compare() { # expected actual
  if ! cmp -s "$1" "$2"; then
    echo "differs from $1:" >&2
    diff <(cat -v "$1") <(cat -v "$2") | head -20 >&2 || true
    differs=1
  fi
}

case "$mode" in
compare)
  for f in "${outputs[@]}"; do
    compare "$expected/$f" "$work/$f"
  done
  # What the player prints begins with that same summary.
  size=$(stat -c %s "$expected/summary.txt")
  compare "$expected/summary.txt" <(head -c "$size" "$work/player-output.txt")
  # The contest page parses as well-formed HTML with SVG.
  python3 "$root/tests/player/check_page.py" "$work/$own-report.html" || differs=1
  if [ "$differs" -ne 0 ]; then
    exit 1
  fi
  echo "The summary, $own.cbr, $own-ubn.txt, $own-player.txt and $own-report.html equal" \
    "tests/expected/sample/ byte for byte."
  ;;
update)
  compare <("$root/tools/gen-sample-log.py" --summary) "$work/summary.txt"
  if [ "$differs" -ne 0 ]; then
    echo "the module's summary is not the one the rules give: tests/expected/sample/ left alone" >&2
    exit 1
  fi
  mkdir -p "$expected"
  for f in "${outputs[@]}"; do
    cp "$work/$f" "$expected/$f"
  done
  echo "tests/expected/sample/ rewritten from this run."
  ;;
esac
