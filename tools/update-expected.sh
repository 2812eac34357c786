#!/usr/bin/env bash
# Rewrites the expected files of tests/expected/ from a run of the current
# build, the one way they change:
#   sample/  the sample log played in report mode: the summary, the module's
#            files, the player's report and its contest page
#            (tests/player/play-sample.sh --update, which first checks the
#            summary against the rules)
#   player/  the player's report of tests/player/every-kind.adi
#            (tests/player/logs-test.sh with STATS_UPDATE_EXPECTED=1)
#   wine/    files the Wine tests compare byte for byte (the test host run
#            with STATS_UPDATE_EXPECTED=1)
#   native/  files the native tests compare byte for byte (the Cabrillo
#            writer's test run with STATS_UPDATE_EXPECTED=1)
#   robot/   the contest robot's outputs of a two-station contest
#            (tests/robot/cli-test.sh --update)
# Look at `git diff tests/expected` before committing what it wrote.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${STATS_JOBS:-2}

cmake --preset windows >/dev/null
cmake --build --preset windows -j"$jobs"
# shellcheck source=tools/wine-env.sh
. tools/wine-env.sh
tools/wine-prefix.sh

tests/player/play-sample.sh --update build/windows/bin/stats-player.exe build/update-expected/sample
STATS_UPDATE_EXPECTED=1 tests/player/logs-test.sh build/windows/bin/stats-player.exe \
  build/update-expected/logs
STATS_UPDATE_EXPECTED=1 tools/wine-run.sh --display build/windows/bin/stats_host_tests.exe \
  --gtest_brief=1
wineserver -k 2>/dev/null || true

cmake --preset native >/dev/null
cmake --build --preset native -j"$jobs" --target cabrillo_test
STATS_UPDATE_EXPECTED=1 build/native/tests/native/cabrillo_test --gtest_brief=1
cmake --build --preset native -j"$jobs" --target stats-robot
tests/robot/cli-test.sh --update build/native/bin/stats-robot build/update-expected/robot
git status --short tests/expected
