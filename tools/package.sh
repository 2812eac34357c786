#!/usr/bin/env bash
# Builds the release a contester downloads: dist/velmora-stats-VERSION.zip
# with Stats.dll, stats-player.exe and README.txt (installation in English
# and Russian). VERSION is the one in the file VERSION.
#
#   tools/package.sh [--build-dir DIR] [--no-build] [--out FOLDER]
#
# --build-dir  the windows preset's build folder (default build/windows)
# --no-build   packs what DIR holds, without building
# --out        where the zip goes (default dist/)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build=build/windows
out=dist
make=1
while [ $# -gt 0 ]; do
  case "$1" in
  --build-dir) build=$2; shift 2 ;;
  --out) out=$2; shift 2 ;;
  --no-build) make=0; shift ;;
  *) echo "usage: $0 [--build-dir DIR] [--no-build] [--out FOLDER]" >&2; exit 2 ;;
  esac
done
version=$(head -n1 VERSION)
name=velmora-stats-$version

if [ "$make" -eq 1 ]; then
  tools/install-deps.sh
  cmake --preset windows -B "$build" >/dev/null
  cmake --build "$build" -j"${STATS_JOBS:-2}" --target Stats stats-player
fi
for program in Stats.dll stats-player.exe; do
  [ -f "$build/bin/$program" ] || { echo "$build/bin/$program is missing" >&2; exit 1; }
done

stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
mkdir "$stage/$name"
cp "$build/bin/Stats.dll" "$build/bin/stats-player.exe" "$stage/$name/"
# Windows' Notepad takes the text for UTF-8 by its byte-order mark, and wants
# its own line ends.
{
  printf '\xef\xbb\xbf'
  sed -e "s/@VERSION@/$version/g" -e 's/$/\r/' docs/release-readme.txt
} >"$stage/$name/README.txt"

mkdir -p "$out"
zip_file=$(realpath "$out")/$name.zip
rm -f "$zip_file"
(cd "$stage" && zip -q -X -r "$zip_file" "$name")
echo "$zip_file"
