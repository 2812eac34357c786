#!/usr/bin/env bash
# The release zip of a windows build: tools/package.sh packs what the build
# holds, and check_package.py looks inside.
#
#   tests/player/package-test.sh BUILD_DIR
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(realpath "$1")
out=$build/package-test
rm -rf "$out"
release=$("$root/tools/package.sh" --build-dir "$build" --no-build --out "$out")
python3 "$root/tests/player/check_package.py" "$release" "$root/VERSION"
