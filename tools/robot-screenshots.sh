#!/usr/bin/env bash
# Screenshots of the robot's pages in headless Chromium, for the README, in
# Russian (the contest's language) and English (-en): docs/robot-upload.png,
# robot-acknowledgement.png, robot-results.png, robot-ubn.png, each also as
# -en.png, and robot-ubn-phone.png (a UBN page 360 px wide).
# Builds stats-robot natively when it is missing; the server runs on a free
# loopback port and is stopped at the end.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/native}
"$root/tools/install-deps.sh"
if [ ! -x "$build/bin/stats-robot" ]; then
  cmake --preset native -B "$build" >/dev/null
  cmake --build "$build" -j2 --target stats-robot
fi
/usr/bin/python3 "$root/tests/robot/web/browser_test.py" "$build/bin/stats-robot" \
  "$build/robot-screenshots" --screenshots "$root/docs"
ls -l "$root"/docs/robot-*.png
