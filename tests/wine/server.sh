# One wineserver for a prefix, kept up for as long as its user runs programs in it (sourced).
#
# Left to itself, a prefix's wineserver winds down about 2 s after the last Windows program of
# the prefix ended. A program started in that moment joins the dying server and ends with it
# without a word: exit status 1 or 53, nothing on stdout, at most "could not load kernel32.dll"
# on stderr. Tests start programs one after another, so each holds a persistent server for its
# whole life and ends it itself.
#
# The first program of a server's session also starts the session's own processes (services,
# devices), which keep its stderr open for as long as the server runs. So the server's start runs
# a program that does nothing, with its output in the log: a test's pipe is never held open.
#
#   wine_server_start LOGFILE  ends any server WINEPREFIX has, then starts a persistent one and its
#                              session; their own messages go to LOGFILE
#   wine_server_stop           ends that prefix's programs and its server, and waits for the end
#   wine_server_running        the prefix has a server now

wine_server_here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

wine_server_start() {
  local log=$1
  WINE_SERVER_PREFIX=$WINEPREFIX
  WINEPREFIX=$WINE_SERVER_PREFIX wineserver -k 2>/dev/null || true
  WINEPREFIX=$WINE_SERVER_PREFIX wineserver -w 2>/dev/null || true
  # Without -f the command returns once the server listens, so the next program joins it.
  if ! WINEPREFIX=$WINE_SERVER_PREFIX wineserver -p 2>>"$log"; then
    echo "wine-server: no wineserver could be started for $WINE_SERVER_PREFIX: $(tail -n 5 "$log")" >&2
    WINE_SERVER_PREFIX=
    return 1
  fi
  if ! WINEPREFIX=$WINE_SERVER_PREFIX WINEDEBUG=${WINEDEBUG:--all,err+all} "$wine_server_here/run-windows.py" cmd /c exit 0 \
    </dev/null >>"$log" 2>&1; then
    echo "wine-server: the session of $WINE_SERVER_PREFIX did not start: $(tail -n 5 "$log")" >&2
    wine_server_stop
    return 1
  fi
}

wine_server_stop() {
  [ -n "${WINE_SERVER_PREFIX:-}" ] || return 0
  WINEPREFIX=$WINE_SERVER_PREFIX wineserver -k 2>/dev/null || true
  WINEPREFIX=$WINE_SERVER_PREFIX wineserver -w 2>/dev/null || true
  WINE_SERVER_PREFIX=
}

# "wineserver -w" returns at once when the prefix has no server and waits while it has one.
wine_server_running() {
  local status=0
  WINEPREFIX=${WINE_SERVER_PREFIX:-$WINEPREFIX} timeout 0.5 wineserver -w >/dev/null 2>&1 || status=$?
  [ "$status" -eq 124 ]
}
