#!/usr/bin/env bash
# Runs a cross-built Windows program under Wine, in the prefix the test
# command owns. With --display it gets a virtual X display of its own
# (Xvfb), for tests that open windows.
set -euo pipefail

display=0
if [ "${1:-}" = "--display" ]; then
  display=1
  shift
fi
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tools/wine-env.sh
. "$here/wine-env.sh"
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  "$here/wine-prefix.sh"
fi
if [ "$display" -eq 1 ]; then
  stats_wine_display wine "$@"
  exit
fi
exec wine "$@"
