#!/usr/bin/env bash
# Installs everything the build and the tests need on a fresh Debian 12 machine.
# Safe to run again: it only installs what is missing.
set -euo pipefail

packages=(
  cmake ninja-build g++ clang clang-format libclang-rt-14-dev python3 robin-map-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  g++-mingw-w64-i686-win32 gcc-mingw-w64-i686-win32 binutils-mingw-w64-i686
  wine wine32:i386 fonts-wine xvfb xauth x11-utils xdotool imagemagick locales zip
  libsqlite3-dev libboost-dev chromium chromium-driver python3-selenium time
  nginx openssl curl
)

as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)
export DEBIAN_FRONTEND=noninteractive
updated=0
apt_update() {
  if [ "$updated" -eq 0 ]; then
    "${as_root[@]}" apt-get update -q
    updated=1
  fi
}

if ! dpkg --print-foreign-architectures | grep -qx i386; then
  "${as_root[@]}" dpkg --add-architecture i386
  updated=0
fi

# The mirror that this machine's own apt sources use for Debian's bookworm
# suite (deb822 .sources files or one-line sources.list entries), so that
# backports come from the same place as everything else.
debian_mirror() {
  local f
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -e "$f" ] || continue
    awk 'BEGIN { RS = ""; FS = "\n" }
      {
        uri = ""; suite = 0
        for (i = 1; i <= NF; i++) {
          if ($i ~ /^URIs:/) { split($i, u, /[ \t]+/); uri = u[2] }
          if ($i ~ /^Suites:/ && $i ~ /[ \t]bookworm([ \t]|$)/) suite = 1
        }
        if (uri != "" && suite) { print uri; exit }
      }' "$f"
  done | head -n1 | grep . && return
  cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null |
    awk '$1 == "deb" { i = 2; if ($2 ~ /^\[/) while ($i !~ /\]$/) i++; if ($2 ~ /^\[/) i++;
      if ($(i + 1) == "bookworm") { print $i; exit } }'
}

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
  apt_update
  "${as_root[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
  # The deployment test runs nginx itself, on loopback: the service that the
  # package starts (its default site on port 80 of every address) is not wanted.
  if [[ " ${missing[*]} " == *" nginx "* ]] && [ -d /run/systemd/system ]; then
    "${as_root[@]}" systemctl disable --now nginx >/dev/null 2>&1 || true
  fi
fi

# Wine's 32-bit side is an i386 Linux program. Where the kernel cannot run
# those (some virtual machines), it runs under qemu's user-mode emulator; the
# one from bookworm-backports is needed, the older one takes a minute per
# process start.
if ! /usr/lib/wine/wine --version >/dev/null 2>&1; then
  if ! dpkg-query -W -f='${Version}' qemu-user-static 2>/dev/null | grep -q '^1:\(9\|1[0-9]\)'; then
    mirror=$(debian_mirror)
    if [ -z "$mirror" ]; then
      echo "no Debian mirror for bookworm found in the apt sources: add bookworm-backports by hand" >&2
      exit 1
    fi
    echo "deb $mirror bookworm-backports main" |
      "${as_root[@]}" tee /etc/apt/sources.list.d/bookworm-backports.list >/dev/null
    updated=0
    apt_update
    "${as_root[@]}" apt-get install -y -q --no-install-recommends -t bookworm-backports qemu-user-static
  fi
fi

# Wine shows Windows-1251 texts only with a Russian ANSI code page.
if ! locale -a 2>/dev/null | grep -qi '^ru_RU\.utf-\?8$'; then
  "${as_root[@]}" sed -i 's/^# *\(ru_RU.UTF-8 UTF-8\)/\1/' /etc/locale.gen
  "${as_root[@]}" locale-gen ru_RU.UTF-8 >/dev/null
fi

"$(dirname "$0")/enable-i386.sh"
