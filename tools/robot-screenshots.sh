#!/usr/bin/env bash
# Screenshots of the robot's pages in headless Chromium, for the README:
# docs/robot-upload.png, docs/robot-acknowledgement.png, docs/robot-results.png.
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
