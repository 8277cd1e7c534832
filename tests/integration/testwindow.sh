#!/usr/bin/env bash
# /t: a captioned window with a 600x400 client area at (50, 50); keys, buttons and deactivation
# leave it running; the suspend notice and (with ExitOnMouseMove on) mouse movement close it
# through the close path; its close box only ends the loop.
set -uo pipefail
source "$(dirname "$0")/integration.sh"
bench_init "$WORKROOT/testwindow" 1024x768x24 || exit 1

start_saver /t
bench_check "/t opens a window of class \"Vastrel 3D Screensaver\"" bench_find_window 30000
bench_check "  ... with a 600x400 client area at (50, 50) (${BENCH_CLIENT:-})" test "${BENCH_CLIENT:-}" = "50,50,650,450"
bench_check "  ... captioned with a system menu (style ${BENCH_STYLE:-none})" bench_has_bits "${BENCH_STYLE:-}" 0x10C80000
bench_check "  ... not topmost" bash -c "(( (${BENCH_EXSTYLE:-0x8} & 0x8) == 0 ))"
bench_check "the saver reaches its main loop" wait_loaded
client_drawn() { ! bench_near "$(bench_mean "$1" 600x400+50+50)" "0 0 0" 4; }
bench_check "its picture fills the client area" bench_wait_screen "$BENCH_WORK/testwindow.png" 20 client_drawn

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
if bench_find_window 30000 && wait_loaded; then
  bench_helper post close >/dev/null
  bench_check "WM_CLOSE (the close box) ends it" saver_gone
  bench_check "  ... without the close path" bash -c "! grep -q 'Log finished' '$BENCH_RUN/$SAVER_LOG_NAME'"
else
  bench_check "the second test window starts" false
fi

bench_reg_add "$SETTINGS_KEY" ExitOnMouseMove REG_DWORD 2
start_saver /t
if bench_find_window 30000 && wait_loaded; then
  bench_helper post mousemove 40 >/dev/null
  bench_check "with ExitOnMouseMove on, mouse movement closes it through its close path" saver_closed
else
  bench_check "the third test window starts" false
fi
bench_finish
