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

# Wine's desktop process (explorer.exe) keeps its X connection after the
# program ends; when xvfb-run stops the display it dies saying "X connection
# to :99 broken", on the stderr it inherited from the program. That one line
# is dropped; everything else the program says on stderr stays.
stats_wine_display() {
  local status=0 fifo filter
  fifo=$(mktemp -u "${TMPDIR:-/tmp}/stats-wine-stderr.XXXXXX")
  mkfifo "$fifo"
  grep --line-buffered -v '^X connection to .* broken' <"$fifo" >&2 &
  filter=$!
  xvfb-run -a -s "-screen 0 1024x768x24" "$@" 2>"$fifo" || status=$?
  rm -f "$fifo"
  # The filter ends when the last writer goes; a wineserver started here
  # holds that stderr until it ends, which may be long after, so wait two
  # seconds at most.
  for _ in 1 2 3 4 5 6 7 8 9 10; do
    kill -0 "$filter" 2>/dev/null || break
    sleep 0.2
  done
  return "$status"
}
