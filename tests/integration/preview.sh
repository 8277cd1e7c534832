#!/usr/bin/env bash
# /p <hwnd>: the preview child fills the parent window the helper made, no device is made, and the
# saver ends when the parent goes, also when the parent goes during the first half second.
set -uo pipefail
source "$(dirname "$0")/integration.sh"
bench_init "$WORKROOT/preview" 1024x768x24 || exit 1

# start_parent NAME: a 640×480 parent at the screen's corner; PARENT is its handle.
start_parent() {
  rm -f "$BENCH_RUN/$1.stop"
  bench_start "$1" "$BENCH_HELPER" parent 640 480 "$1.stop"
  PARENT_PID=$BENCH_PID
  bench_wait_line "$1" "$BENCH_WORK/$1.out" '^hwnd=' 30 || return 1
  PARENT=$(tr -d '\r' <"$BENCH_WORK/$1.out" | sed -n 's/^hwnd=//p')
}

bench_check "the helper makes a parent window" start_parent parent
start_saver /p "$PARENT"
bench_check "/p <hwnd> makes a child of class \"Vastrel 3D Screensaver\" in it" \
  bench_find_window saver 30000 --child-of "$PARENT"
bench_check "  ... covering the parent's client area" test "${BENCH_RECT:-}" = "0,0,640,480"
bench_check "  ... a visible child (style ${BENCH_STYLE:-none})" bench_has_bits "${BENCH_STYLE:-}" 0x50000000
bench_check "the settings are read after the preview's first half second" \
  bench_wait_line saver "$BENCH_RUN/$SAVER_LOG_NAME" '^Settings:' "$LOAD_SECONDS"
bench_check "no full-screen window is made" bench_helper find --gone
bench_check "no device is made for the preview" bash -c "! grep -q 'Create D3D_Device' '$BENCH_RUN/$SAVER_LOG_NAME'"
# What the child paints cannot be seen here: Wine keeps the parent's own surface on the screen
# for a child window of another process.
echo "skip - the preview picture itself (not shown by Wine for a child of another process)"

while IFS='|' read -r description args; do
  bench_check "$description does not end the preview" bench_helper post --send --hwnd "${BENCH_HWND:-}" $args
  bench_check "  ... the saver keeps running" bench_running "$SAVER_PID"
done <<'CASES'
a key|key 32
a left click|click left
WM_ACTIVATEAPP(0)|activateapp 0
CASES

touch "$BENCH_RUN/parent.stop"
bench_check "the parent goes" bench_wait_gone "$PARENT_PID" "$END_SECONDS"
bench_check "  ... and the saver ends with it" saver_gone
bench_check "  ... with exit code 0" test "${BENCH_EXIT:-}" = 0

# The parent destroyed as soon as the child exists, within the preview's first half second.
bench_check "a second parent window" start_parent early
start_saver /p "$PARENT"
bench_find_window saver 30000 --child-of "$PARENT" >/dev/null
touch "$BENCH_RUN/early.stop"
bench_check "a parent gone during the first half second still ends the saver" saver_gone

# No usable parent: the preview cannot be made and the saver must end instead of waiting.
while IFS='|' read -r description args; do
  start_saver $args
  bench_check "$description ends the saver" saver_gone
done <<'CASES'
a handle that names no window|/p 987654
no handle at all|/p
a 30-digit handle|/p 123456789012345678901234567890
CASES
bench_finish
