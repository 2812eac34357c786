#!/usr/bin/env bash
# The main job: builds Stats.dll and the host player, then plays the bundled
# sample contest log (samples/velmora-sample.adi) through the DLL under Wine,
# in report mode with the bundled station details, in build/main-job/. It
# prints the summary and the counts, checks them and the files against
# tests/expected/sample/, and lists every file it leaves.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
jobs=${STATS_JOBS:-2}
work=build/main-job

step() { printf '\n== %s ==\n' "$*"; }

step "Installing what is missing"
tools/install-deps.sh

step "Building Stats.dll and the player for 32-bit Windows"
cmake --preset windows >/dev/null
# Only the two programs the job runs: the tests and benchmarks are the test
# command's business.
cmake --build --preset windows -j"$jobs" --target Stats stats-player

step "Playing samples/velmora-sample.adi through Stats.dll under Wine"
. tools/wine-env.sh
tools/wine-prefix.sh
status=0
tests/player/play-sample.sh --compare build/windows/bin/stats-player.exe "$work" || status=$?
wineserver -k 2>/dev/null || true

step "Files"
cat <<EOF
Cabrillo log:      $work/UA3VLM.cbr
Refused QSOs:      $work/UA3VLM-ubn.txt
Player's report:   $work/UA3VLM-player.txt
Contest page:      $work/UA3VLM-report.html
Station details:   $work/Plugins/ULMAK.ini (with the claimed score)
Cabrillo header:   $work/cabrillo.ini
Summary as played: $work/summary.txt
Player's output:   $work/player-output.txt, $work/player-errors.txt
Expected output:   tests/expected/sample/
EOF
exit "$status"
