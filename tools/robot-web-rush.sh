#!/usr/bin/env bash
# The web server's figures in the deadline rush (a benchmark, not a test):
# 1,000 connections holding half a request, 500 keep-alive clients asking
# every 2 s, a log trickling in at 16 KB/s, and the check of a simulated
# contest of 2 million QSO lines, each with fresh pages and uploads timed
# against the goals; then today's load (32 clients, 2,000 logs). All on
# loopback, bounded, the server stopped at the end. Pass a build folder
# (default build/h-web-release, a Release build).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/h-web-release}
if [ ! -x "$build/bin/stats-robot" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$build" -j2 --target stats-robot
fi
status=0
python3 "$root/tests/robot/web/rush_test.py" "$build/bin/stats-robot" "$build/robot-web-rush" \
  --holders 1000 --keepalive 500 --trickle-kb 256 --stations 1000 --qsos 2000 --goals || status=1
python3 "$root/tests/robot/web/load_test.py" "$build/bin/stats-robot" "$build/robot-web-load" \
  --clients 32 --logs 2000 || status=1
exit $status
