#!/usr/bin/env bash
# Takes a picture of a contest page as a browser shows it: Debian's Chromium
# renders the page headless, offline and with a fresh profile, and the
# picture is cut below the page's last line.
#
#   tools/report-screenshot.sh PAGE.html [PICTURE.png]   (default docs/contest-report.png)
#
# Chromium is installed through apt the first time; it is needed for this
# picture only, so the test machines go without it.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
if [ $# -lt 1 ] || [ $# -gt 2 ] || [ ! -f "$1" ]; then
  sed -n '2,8p' "$0" | sed 's/^# \{0,1\}//' >&2
  exit 1
fi
page=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
picture=${2:-$root/docs/contest-report.png}
width=1100
height=6000 # taller than any page; the empty rest is cut away

if ! command -v chromium >/dev/null; then
  as_root=()
  [ "$(id -u)" -eq 0 ] || as_root=(sudo)
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
    apt-get install -y -q --no-install-recommends chromium fonts-dejavu-core
fi
for tool in convert identify; do
  command -v "$tool" >/dev/null || { echo "$tool missing: run tools/install-deps.sh" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
chromium --headless --no-sandbox --disable-gpu --disable-quic --no-first-run \
  --disable-background-networking --disable-component-update --disable-sync \
  --hide-scrollbars --user-data-dir="$work/profile" --window-size="$width,$height" \
  --screenshot="$work/full.png" "file://$page" >"$work/chromium.log" 2>&1 || {
  cat "$work/chromium.log" >&2
  exit 1
}
[ -s "$work/full.png" ] || { cat "$work/chromium.log" >&2; echo "no picture taken" >&2; exit 1; }

# The page's background runs on below the last line: keep the whole width,
# and the height down to the lowest drawn pixel and a margin.
read -r _ bottom < <(convert "$work/full.png" -trim -format '%h %[fx:page.y+h]\n' info:)
bottom=$((bottom + 24))
[ "$bottom" -lt "$height" ] || echo "the page may be taller than $height pixels" >&2
mkdir -p "$(dirname "$picture")"
# 256 colours keep the text as sharp and the file a third the size.
convert "$work/full.png" -crop "${width}x${bottom}+0+0" +repage -strip -dither None -colors 256 \
  "PNG8:$picture"
echo "$picture (${width}x$bottom)"
