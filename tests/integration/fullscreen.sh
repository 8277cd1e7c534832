#!/usr/bin/env bash
# /s: a full-screen window of the saver's class on the virtual display; each end rule (real key
# and click, deactivation, suspend, the four system commands) ends it; input that must not end
# it does not; a second instance gives up at once.
set -uo pipefail
source "$(dirname "$0")/integration.sh"
bench_init "$WORKROOT/fullscreen" 1024x768x24 || exit 1

start_saver /s
bench_check "/s opens a window of class \"Vastrel 3D Screensaver\"" bench_find_window saver 30000
bench_check "  ... covering the whole display" test "${BENCH_RECT:-}" = "0,0,1024,768"
bench_check "  ... a visible popup (style ${BENCH_STYLE:-none})" bench_has_bits "${BENCH_STYLE:-}" 0x90000000
bench_check "  ... topmost (extended style ${BENCH_EXSTYLE:-none})" bench_has_bits "${BENCH_EXSTYLE:-}" 0x8
bench_check "the saver reaches its main loop" wait_loaded
not_black() { ! bench_near "$(bench_mean "$1" 1024x768+0+0)" "0 0 0" 4; }
bench_check "its picture fills the display" bench_wait_screen saver "$BENCH_WORK/fullscreen.png" 20 not_black
first_window=$BENCH_HWND

# Sent synchronously: when the helper returns, the saver has handled each one.
while IFS='|' read -r description args; do
  bench_check "$description is delivered" bench_helper post --send $args
  bench_check "  ... and the saver keeps running" saver_alive
done <<'CASES'
reactivation WM_ACTIVATEAPP(1)|activateapp 1
40 mouse moves with ExitOnMouseMove off|mousemove 40
a key up without a key down|raw 0x0101 32 0
CASES

bench_start second "$SCR" /s
bench_check "a second instance gives up at once" bench_wait_gone "$BENCH_PID" "$END_SECONDS"
bench_check "  ... with exit code 0" test "${BENCH_EXIT:-}" = 0
bench_find_window saver 1000
bench_check "  ... leaving only the first window" test "${BENCH_HWND:-}" = "$first_window"
bench_helper post --send raw 0 0 0 >/dev/null
bench_check "  ... which keeps running" saver_alive
bench_helper post close >/dev/null
saver_gone
bench_restart_wine

# One fresh start per end rule.
while IFS='|' read -r description command; do
  start_saver /s
  if ! bench_find_window saver 30000 || ! wait_loaded; then
    bench_check "$description: the saver starts" false
    kill "$SAVER_PID" 2>/dev/null
    saver_gone
    continue
  fi
  eval "$command" >/dev/null
  bench_check "$description ends the saver through its close path" saver_closed
  kill "$SAVER_PID" 2>/dev/null
done <<'CASES'
a real key press|bench_key space
a real left click|bench_click 1 512 384
WM_ACTIVATEAPP(0)|bench_helper post activateapp 0
the suspend notice|bench_helper post suspend
SC_SCREENSAVE|bench_helper post syscommand screensave
SC_CLOSE|bench_helper post syscommand close
SC_NEXTWINDOW|bench_helper post syscommand nextwindow
SC_PREVWINDOW|bench_helper post syscommand prevwindow
a posted right button|bench_helper post click right
a posted middle button|bench_helper post click middle
a posted key|bench_helper post key 65
CASES
bench_finish
