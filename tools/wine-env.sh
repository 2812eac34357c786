# Sourced by every script that runs Wine: the one place that says how.
# - WINEPREFIX: the prefix the project owns, build/wineprefix, unless given
# - WINEDEBUG: Wine's own messages off, unless asked for
# - WINEDLLOVERRIDES: no .NET or HTML engine installs, no menu entries
# - LC_ALL: the host runs on a Russian Windows, so Windows-1251 is the ANSI
#   code page (STATS_WINE_LOCALE chooses another)
# - stats_wine_display: runs a command on a virtual X display of its own
stats_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
export WINEPREFIX=${WINEPREFIX:-$stats_root/build/wineprefix}
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=d;winemenubuilder.exe=d}
export LC_ALL=${STATS_WINE_LOCALE:-ru_RU.UTF-8}

stats_wine_display() {
  xvfb-run -a -s "-screen 0 1024x768x24" "$@"
}
