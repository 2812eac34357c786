#!/usr/bin/env bash
# The web server's figures for the README (a load run, not a test): 32
# concurrent clients upload 2,000 distinct logs on loopback, then the same
# load is cut by SIGKILL and the server started again on its store.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/native}
if [ ! -x "$build/bin/stats-robot" ]; then
  cmake --preset native -B "$build" >/dev/null
  cmake --build "$build" -j2 --target stats-robot
fi
python3 "$root/tests/robot/web/load_test.py" "$build/bin/stats-robot" "$build/robot-web-load" \
  --clients 32 --logs 2000
python3 "$root/tests/robot/web/crash_test.py" "$build/bin/stats-robot" "$build/robot-web-crash" \
  --clients 32 --logs 2000
