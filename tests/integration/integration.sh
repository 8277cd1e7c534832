# Sourced by every integration test: reads the programs from the command line
# (SCR HELPER PASSWORD_CPL WORKROOT), sources the bench and gives the saver's common steps.
SCR=$1
BENCH_HELPER=$2
PASSWORD_CPL=$3
WORKROOT=$4
source "$(dirname "${BASH_SOURCE[0]}")/../bench/bench.sh"

# The saver writes Saver_Log.txt in its working directory when this is set.
export VASTREL_SAVER_LOG=1
SAVER_LOG_NAME=Saver_Log.txt
SETTINGS_KEY='HKCU\Software\Korvedan Studio\Vastrel 3D Screensaver'
LOAD_SECONDS=90
END_SECONDS=15

# start_saver ARG...: a fresh log each time; SAVER_PID is the saver's PID.
start_saver() {
  rm -f "$BENCH_RUN/$SAVER_LOG_NAME"
  bench_start saver "$SCR" "$@"
  SAVER_PID=$BENCH_PID
}

# many_colours FILE WxH+X+Y: a picture, not a flat fill or a few shades.
many_colours() { [ "$(bench_colours "$1" "$2")" -gt 200 ]; }

saver_log() { tr -d '\r' <"$BENCH_RUN/$SAVER_LOG_NAME" 2>/dev/null; }
log_has() { saver_log | grep -qF -- "$1"; }

# The last line the saver logs before its main loop: from here on the end rules apply.
wait_loaded() { bench_wait_line saver "$BENCH_RUN/$SAVER_LOG_NAME" 'All Data Was Loaded.' "$LOAD_SECONDS"; }

# Ended by its own close path: the process is gone and the log was closed properly.
saver_closed() { bench_wait_gone "$SAVER_PID" "$END_SECONDS" && log_has "Log finished"; }
saver_gone() { bench_wait_gone "$SAVER_PID" "$END_SECONDS"; }
# Still running with its window shown; a loaded machine may take a moment to answer.
saver_alive() { bench_running "$SAVER_PID" && bench_find_window saver 3000 >/dev/null; }
