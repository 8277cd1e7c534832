#!/usr/bin/env bash
# Settings written with `wine reg add` are what the saver runs with (its log line "Settings:"),
# with the registry rules: booleans 2/1, other values ignored, GmCntrl's low byte, zero numbers
# and values of the wrong type keep the default. ExitOnMouseMove read from there makes the 31st
# mouse move, and not the 30th, end the saver.
set -uo pipefail
source "$(dirname "$0")/integration.sh"
bench_init "$WORKROOT/settings" 1024x768x24 || exit 1

while IFS='|' read -r name type data; do
  bench_reg_add "$SETTINGS_KEY" "$name" "$type" "$data"
done <<'VALUES'
ShowFPS|REG_DWORD|2
ExitOnMouseMove|REG_DWORD|2
ShowTime|REG_DWORD|1
Music|REG_DWORD|7
DigClock_24H|REG_DWORD|2
GmCntrl|REG_DWORD|300
MusicVolume|REG_DWORD|55
FSAA|REG_DWORD|0
BitCount|REG_BINARY|10000000
VALUES
bench_check "the values are in the registry" test "$(bench_reg_query "$SETTINGS_KEY" GmCntrl)" = 0x12c

start_saver /s
bench_check "the saver logs the settings it runs with" \
  bench_wait_line saver "$BENCH_RUN/$SAVER_LOG_NAME" '^Settings:' "$LOAD_SECONDS"
settings=$(saver_log | grep '^Settings:' | head -n 1)
echo "  $settings"
while IFS='|' read -r description field; do
  bench_check "$description" grep -q " $field\( \|$\)" <<<"$settings"
done <<'EXPECTED'
ShowFPS 2 turns the counter on|ShowFPS=1
ShowTime 1 turns the clock off|ShowTime=0
Music 7 keeps the default|Music=1
DigClock_24H 2 turns the 24-hour clock on|DigClock_24H=1
GmCntrl 300 keeps its low byte|GmCntrl=44
MusicVolume 55 is taken|MusicVolume=55
FSAA 0 keeps the default|FSAA=0
a BitCount of the wrong type keeps the default|BitCount=32
SFX missing keeps the default|SFX=1
ExitOnMouseMove 2 turns it on|ExitOnMouseMove=1
EXPECTED

bench_check "the saver reaches its main loop" wait_loaded
# Wine adds one real move of its own when the window appears under the pointer, so the count
# sent that ends the saver is 31, or 30 with that one.
bench_check "29 mouse moves are tolerated" bench_helper post --send mousemove 29
bench_check "  ... the saver keeps running" saver_alive
sent=29
while [ "$sent" -lt 31 ] && bench_running "$SAVER_PID"; do
  bench_helper post mousemove 1 >/dev/null
  sent=$((sent + 1))
  bench_wait_gone "$SAVER_PID" 3 && break
done
bench_check "mouse move $sent (31 with Wine's own) ends it through its close path" saver_closed
bench_check "the saver wrote nothing back" test "$(bench_reg_query "$SETTINGS_KEY" Music)" = 0x7
bench_finish
