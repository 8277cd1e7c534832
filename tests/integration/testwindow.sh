#!/usr/bin/env bash
# /t: a captioned window with a 600x400 client area at (50, 50); keys, buttons and deactivation
# leave it running; the suspend notice and (with ExitOnMouseMove on) mouse movement close it
# through the close path; its close box only ends the loop. The wait that the run command takes
# its picture with refuses the loading picture and takes the town.
set -uo pipefail
source "$(dirname "$0")/integration.sh"
bench_init "$WORKROOT/testwindow" 1024x768x24 || exit 1

start_saver /t
bench_check "/t opens a window of class \"Vastrel 3D Screensaver\"" bench_find_window saver 30000
bench_check "  ... with a 600x400 client area at (50, 50) (${BENCH_CLIENT:-})" test "${BENCH_CLIENT:-}" = "50,50,650,450"
bench_check "  ... captioned with a system menu (style ${BENCH_STYLE:-none})" bench_has_bits "${BENCH_STYLE:-}" 0x10C80000
bench_check "  ... not topmost" bash -c "(( (${BENCH_EXSTYLE:-0x8} & 0x8) == 0 ))"
bench_check "the saver reaches its main loop" wait_loaded
client_drawn() { ! bench_near "$(bench_mean "$1" 600x400+50+50)" "0 0 0" 4; }
bench_check "its picture fills the client area" bench_wait_screen saver "$BENCH_WORK/testwindow.png" 20 client_drawn

while IFS='|' read -r description args; do
  bench_check "$description is delivered" bench_helper post --send $args
  bench_check "  ... and the test window stays" saver_alive
done <<'CASES'
a key|key 32
a left button|click left
a right button|click right
a middle button|click middle
WM_ACTIVATEAPP(0)|activateapp 0
SC_SCREENSAVE|syscommand screensave
40 mouse moves with ExitOnMouseMove off|mousemove 40
CASES
bench_helper post suspend >/dev/null
bench_check "the suspend notice closes it through its close path" saver_closed

start_saver /t
if bench_find_window saver 30000 && wait_loaded; then
  bench_helper post close >/dev/null
  bench_check "WM_CLOSE (the close box) ends it" saver_gone
  bench_check "  ... without the close path" bash -c "! grep -q 'Log finished' '$BENCH_RUN/$SAVER_LOG_NAME'"
else
  bench_check "the second test window starts" false
fi

# The loading picture is up only for a moment before the loading ends: the saver's process is
# stopped (SIGSTOP) as soon as its log says the picture is drawn, polled without a pause. A start
# whose stop came after the loading had ended, when the scene may already show, is made again.
stop_at_line() {
  SAVER_PROCESS=$(bench_program_pid saver) &&
    BENCH_POLL=0 bench_wait_line saver "$BENCH_RUN/$SAVER_LOG_NAME" "$1" "$LOAD_SECONDS" && kill -STOP "$SAVER_PROCESS"
}
hold_at_loading_picture() {
  for HELD_ATTEMPT in 1 2 3; do
    start_saver /t
    stop_at_line 'Draw Loading Screen complete.' || return 1
    log_has 'All Data Was Loaded.' || return 0
    kill -CONT "$SAVER_PROCESS"
    bench_helper post close >/dev/null
    saver_gone || return 1
  done
  return 1
}
client=600x400+50+50
refuses_still_picture() { ! bench_wait_drawn saver "$BENCH_WORK/held.png" 5 "$client"; }
if hold_at_loading_picture; then
  bench_screenshot "$BENCH_WORK/loading.png"
  bench_check "the saver held at its loading picture (start $HELD_ATTEMPT) shows it in many colours" many_colours "$BENCH_WORK/loading.png" "$client"
  bench_check "  ... and the wait for the drawn scene does not take it" refuses_still_picture
  kill -CONT "$SAVER_PROCESS"
  bench_check "let go, the wait takes a picture of the scene" bench_wait_drawn saver "$BENCH_WORK/drawn.png" 60 "$client"
  bench_check "  ... after the loading ended" log_has 'All Data Was Loaded.'
  bench_check "  ... in many colours" many_colours "$BENCH_WORK/drawn.png" "$client"
  bench_helper post close >/dev/null
  saver_gone
else
  bench_check "the test window held at its loading picture starts" false
fi

bench_reg_add "$SETTINGS_KEY" ExitOnMouseMove REG_DWORD 2
start_saver /t
if bench_find_window saver 30000 && wait_loaded; then
  bench_helper post mousemove 40 >/dev/null
  bench_check "with ExitOnMouseMove on, mouse movement closes it through its close path" saver_closed
else
  bench_check "the third test window starts" false
fi
bench_finish
