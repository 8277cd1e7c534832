#!/usr/bin/env bash
# Checks the bench itself against a stand-in saver: the helper finds the window by class, Wine
# programs run with address randomization off, every message kind it sends arrives, the preview
# parent hosts a child and goes on "quit", screenshots and pixel reads see what is on the
# display, the wait for a drawn scene takes the right picture of a replayed sequence, the
# prefix's server outlives an idle moment, waits for what an ended program makes stop at once,
# the report tells what a program did, and the registry round-trips.
# Usage: selftest.sh HELPER FAKE_SAVER WORKROOT
set -uo pipefail
BENCH_HELPER=$1
fake=$2
source "$(dirname "$0")/bench.sh"
bench_init "$3/selftest" 640x480x24 || exit 1

bench_start fake "$fake" /s
fake_pid=$BENCH_PID
bench_check "the stand-in's window is found by class" bench_find_window fake 15000
bench_check "it covers the screen (${BENCH_RECT:-})" test "${BENCH_RECT:-}" = "0,0,640,480"
bench_check "the stand-in reports its window" bench_wait_line fake "$BENCH_WORK/fake.out" '^window' 5
# With randomization on, Wine's loader now and then finds its heap where Windows keeps its
# shared user data, and the program ends at once (tests/wine/fixed-layout.sh).
if [ "${FIXED_ADDRESS_LAYOUT:-}" = unavailable ]; then
  echo "skip - Wine programs with address randomization off (setarch -R is not allowed here)"
else
  bench_check "the stand-in runs with address randomization off" \
    test $((0x$(cat "/proc/$(bench_program_pid fake)/personality" 2>/dev/null || echo 0) & 0x0040000)) -ne 0
fi

shot=$BENCH_WORK/full.png
bench_check "the screenshot shows its green" bench_wait_screen fake "$shot" 10 bench_pixel_near 320 240 "0 255 0" 8
bench_check "the mean of a region is green" bench_near "$(bench_mean "$shot" 100x100+10+10)" "0 255 0" 8
bench_check "a flat region has one colour" test "$(bench_colours "$shot" 50x50+0+0)" = 1

# Each message kind, sent synchronously so it has been handled when the helper returns.
while IFS='|' read -r args expected; do
  bench_check "post $args arrives as $expected" bench_helper post --send $args
  bench_check "  ... and the stand-in printed it" bench_wait_line fake "$BENCH_WORK/fake.out" "^$expected" 5
done <<'CASES'
syscommand screensave|WM_SYSCOMMAND 61760
syscommand close|WM_SYSCOMMAND 61536
activateapp 0|WM_ACTIVATEAPP 0
suspend|WM_POWERBROADCAST 4
key 65|WM_KEYDOWN 65
click left|WM_LBUTTONDOWN 1
click right|WM_RBUTTONDOWN 2
click middle|WM_MBUTTONDOWN 16
CASES
bench_check "31 mouse moves are 31 messages" bench_helper post --send mousemove 31
bench_check "  ... all 31 arrived" test "$(tr -d '\r' <"$BENCH_WORK/fake.out" | grep -c '^WM_MOUSEMOVE')" -ge 31

bench_key space
bench_check "an X key press reaches the window" bench_wait_line fake "$BENCH_WORK/fake.out" '^WM_KEYDOWN 32' 10
bench_click 1 200 200
bench_check "an X click reaches the window" bench_wait_line fake "$BENCH_WORK/fake.out" '^WM_LBUTTONDOWN' 10

bench_start second "$fake" /s
bench_check "a second stand-in gives up" bench_wait_gone "$BENCH_PID" 15
bench_check "posted close ends the first" bench_helper post close
bench_check "  ... and its process is gone" bench_wait_gone "$fake_pid" 15
bench_check "no window is left" bench_helper find --gone --wait 5000

# Left to itself, Wine ends an idle prefix's server 2.0 s after its last program ended (measured
# here), and a program started in that moment ends with it unseen; the bench's server stays.
sleep 3
bench_check "the prefix's server outlives 3 s with no program" wine_server_running

# The preview parent: its handle on stdout, a child inside it, destroyed by its stop file.
bench_start parent "$BENCH_HELPER" parent 400 300 parent.stop
parent_pid=$BENCH_PID
bench_check "the parent prints its handle" bench_wait_line parent "$BENCH_WORK/parent.out" '^hwnd=' 15
parent=$(tr -d '\r' <"$BENCH_WORK/parent.out" | sed -n 's/^hwnd=//p')
bench_start child "$fake" "/p $parent"
child_pid=$BENCH_PID
bench_check "the child is found inside the parent" bench_find_window child 15000 --child-of "$parent"
bench_check "the child covers the parent's top-left quarter" test "${BENCH_RECT:-}" = "0,0,200,150"
# Wine does not show what a child window of another process paints (the parent's surface stays on
# the screen), so only the parent's own colour can be seen here.
bench_check "the parent shows its magenta" \
  bench_wait_screen parent "$BENCH_WORK/preview.png" 10 bench_pixel_near 300 250 "255 0 255" 8
touch "$BENCH_RUN/parent.stop"
bench_check "the stop file destroys the parent" bench_wait_gone "$parent_pid" 15
bench_check "the child's process ends with its parent" bench_wait_gone "$child_pid" 15

# bench_wait_drawn against pictures replayed in place of screenshots, one a call, the last one
# held: what it leaves in its file must be the expected picture, or nothing passes when "none".
for colour in navy black red orange; do convert -size 8x8 "xc:$colour" "$BENCH_WORK/$colour.ppm"; done
replayed_wait() (
  local expected=$1 shown=0
  shift
  local pictures=("$@")
  bench_screenshot() {
    local last=$((${#pictures[@]} - 1))
    cp "$BENCH_WORK/${pictures[shown < last ? shown : last]}.ppm" "$1"
    shown=$((shown + 1))
  }
  if bench_wait_drawn - "$BENCH_WORK/waited.ppm" 3 8x8+0+0; then
    cmp -s "$BENCH_WORK/waited.ppm" "$BENCH_WORK/$expected.ppm"
  else
    [ "$expected" = none ]
  fi
)
while IFS='|' read -r description expected pictures; do
  bench_check "the wait for a drawn scene: $description" replayed_wait "$expected" $pictures
done <<'CASES'
a still loading picture never passes|none|navy
nor the black that follows it|red|navy navy black black red orange
a scene already moving passes at its second change|orange|black red orange
CASES

# A program that gives no sign is told by its exit code, its time and what it wrote.
bench_start silent "$BENCH_HELPER" nosuchcommand
bench_wait_gone "$BENCH_PID" 15

# A wait for what a program makes stops once it has ended, long before its bound.
never() { return 1; }
fails_early() {
  local started=$SECONDS
  ! "$@" >/dev/null && ((SECONDS - started < 30))
}
while IFS='|' read -r description command; do
  bench_check "a wait for $description of an ended program fails at once" eval "fails_early $command"
done <<'CASES'
a line|bench_wait_line silent "$BENCH_WORK/silent.out" '^never$' 60
a window|bench_find_window silent 60000
a picture|bench_wait_screen silent "$BENCH_WORK/never.png" 60 never
a drawn scene|bench_wait_drawn silent "$BENCH_WORK/never.png" 60 8x8+0+0
CASES
bench_start holder "$BENCH_HELPER" parent 100 100 holder.stop
bench_wait_line holder "$BENCH_WORK/holder.out" '^hwnd=' 15
bench_helper nosuchcall >/dev/null
report=$(bench_report)
touch "$BENCH_RUN/holder.stop"
reports() { grep -qE -- "$1" <<<"$report"; }
while IFS='|' read -r description pattern; do
  bench_check "the report tells $description" reports "$pattern"
done <<'CASES'
the program's command|^  \| silent: bench-helper\.exe nosuchcommand$
when it ended and its exit code|^  \|     ended [0-9]+\.[0-9]{2} s after its start, with exit code 3$
its empty stdout|^  \|     stdout: nothing$
its stderr|^  \|       usage: bench-helper COMMAND
a program still running|^  \|     still running, [0-9]+\.[0-9]{2} s after its start$
the last helper call|^  \| the last helper call: bench-helper\.exe nosuchcall: exit code 3 after [0-9.]+ s$
the prefix's server|^  \| the prefix's wineserver runs$
CASES

key='HKCU\Software\Korvedan Studio\Vastrel 3D Screensaver'
bench_reg_add "$key" ShowFPS REG_DWORD 2
bench_check "a written value reads back" test "$(bench_reg_query "$key" ShowFPS)" = 0x2
bench_check "a missing value reads as missing" bench_reg_missing "$key" NoSuchValue
bench_finish
