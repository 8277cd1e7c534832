#!/usr/bin/env bash
# The configuration dialog and the About box of the .scr under Wine: the dialog opens with /c
# and with no switch, titled from the text table; its controls show the registry's settings;
# clicks on a box and keys on the trackbars then OK store them, Cancel and Esc store nothing; Restore
# Defaults shows the default-settings text; Visit hands the address to the browser; About opens
# its box with the table's texts and closes with OK.
# Arguments: SCR HELPER PASSWORD_CPL WORKROOT PROBE.
set -uo pipefail
PROBE=$5
source "$(dirname "$0")/../integration/integration.sh"
bench_init "$WORKROOT/dialogs" 1024x768x24 || exit 1

TITLE="Vastrel 3D Screensaver Configuration"
CONFIG_LOG=$BENCH_RUN/Config_Log.txt
OPEN_SECONDS=60

probe() { bench_call probe "$PROBE" "$@"; }

# open_config ARG...: starts the saver in configuration mode and waits for its dialog (DIALOG).
open_config() {
  rm -f "$CONFIG_LOG"
  start_saver "$@"
  local line
  line=$(probe find "$TITLE" $((OPEN_SECONDS * 1000)) "$(bench_stop_file saver)") || return 1
  DIALOG=${line#hwnd=}
  refresh
}

# The dialog's state now (STATE): one line per control.
refresh() { STATE=$(probe state "$DIALOG"); }
control() { grep "^id=$1 " <<<"$STATE" | head -n 1; }
# has ID FIELD=VALUE...: the control's line holds every field given.
has() {
  local line field
  line=$(control "$1") || return 1
  for field in "${@:2}"; do
    grep -q " $field\( \|$\)" <<<"$line" || { echo "  id=$1 lacks $field: $line" >&2; return 1; }
  done
}
text_is() { [ "$(control "$1" | sed -n 's/.* text=//p')" = "$2" ]; }
# click_control ID [FRACTION]: a real click at the middle of the control, or at FRACTION of its
# width from the left.
click_control() {
  local rect l t r b fraction=${2:-0.5}
  rect=$(control "$1" | sed -n 's/.* rect=\([-0-9,]*\).*/\1/p')
  IFS=, read -r l t r b <<<"$rect"
  bench_click 1 "$(awk -v l="$l" -v r="$r" -v f="$fraction" 'BEGIN { printf "%d", l + (r - l) * f }')" $(((t + b) / 2))
}
position() { control "$1" | sed -n 's/.* pos=\([0-9]*\).*/\1/p'; }
reg() { bench_reg_query "$SETTINGS_KEY" "$1"; }
closed() { bench_wait_gone "$SAVER_PID" "$END_SECONDS"; }
# Each step waits for its effect: a click reaches the dialog a moment after xdotool returns.
until_state() {
  local deadline=$((SECONDS + 10))
  while ((SECONDS <= deadline)); do
    refresh
    "$@" 2>/dev/null && return 0
    sleep 0.1
  done
  "$@"
}

while IFS='|' read -r name data; do
  bench_reg_add "$SETTINGS_KEY" "$name" REG_DWORD "$data"
done <<'VALUES'
ShowFPS|2
ExitOnMouseMove|2
ShowTime|1
DigClock_24H|2
Music|1
GmCntrl|150
MusicVolume|35
VALUES

echo "# /c: the controls show the registry"
bench_check "the dialog opens with /c, titled from the text table" open_config /c
bench_check "  ... its title" grep -qx "title=$TITLE" <<<"$STATE"
bench_check "  ... the log reached the end of the opening" \
  bench_wait_line saver "$CONFIG_LOG" '^Create Config Window complete\.$' 10
bench_check "ShowFPS 2 is checked" has 1044 check=1
bench_check "ShowTime 1 is unchecked" has 1043 check=0
bench_check "the 24-hour button is marked and, with the clock off, disabled" has 1110 check=1 enabled=0
bench_check "the 12-hour button is unmarked and disabled" has 1111 check=0 enabled=0
bench_check "ExitOnMouseMove 2 is checked" has 1045 check=1
# The town has no sound effects: its dialog hides the SFX box and keeps SFX off.
bench_check "Music 1 is unchecked, SFX hidden and off" eval 'has 1021 check=0 && has 1022 check=0 visible=0'
bench_check "the volume trackbar shows 35 of 1..100, disabled with no sound on" \
  has 1020 pos=35 min=1 max=100 enabled=0
bench_check "the gamma trackbar shows 150 of 10..200" has 1046 pos=150 min=10 max=200
bench_check "the gamma label shows the percentage" text_is 1106 "Gamma Control: 150%"
bench_check "desktop settings on: the mode list is disabled, the antialiasing list is not" \
  has 1011 enabled=0 && has 1047 enabled=1 sel=0
bench_check "the mode list holds the display modes" grep -q '^id=1011 .* count=[1-9]' <<<"$STATE"
bench_check "the dialog shows its picture" grep -q '^id=-1 class=Static .* bitmap=1 ' <<<"$STATE"
while IFS='|' read -r id text; do
  bench_check "control $id reads \"$text\"" text_is "$id" "$text"
done <<'TEXTS'
1129|Video Mode
1012|Use Desktop Settings
1023|Master Volume
1044|Show FPS
1110|24h format
1062|About...
1063|Restore Defaults
1|OK
2|Cancel
1134|Visit our official web-site for more great 3D screensavers
TEXTS

click_control 1044
bench_check "a click on Show FPS clears it" until_state has 1044 check=0
click_control 1021
bench_check "a click on Music marks it and enables the volume" until_state eval 'has 1021 check=1 && has 1020 enabled=1'
# A click gives a trackbar the focus (and may page it already); its keys then send the scroll
# requests: a page step takes the new position over, an arrow key moves the thumb only.
click_control 1020
until_state has 1020 focus=1 >/dev/null
start=$(position 1020)
xdotool key Page_Down
bench_check "Page Down on the volume trackbar moves it by 10" until_state has 1020 pos=$((start + 10))
xdotool key Right
bench_check "  ... an arrow key by 1" until_state has 1020 pos=$((start + 11))
# The gamma's page step below reads the volume trackbar too, arrow step included.
volume=$((start + 11))
click_control 1046
until_state has 1046 focus=1 >/dev/null
start=$(position 1046)
xdotool key Page_Down
bench_check "Page Down on the gamma trackbar moves it by 1, the label follows" \
  until_state eval 'has 1046 pos=$((start + 1)) && text_is 1106 "Gamma Control: $((start + 1))%"'
xdotool key Right
bench_check "  ... so does an arrow key, at the end of its action" \
  until_state eval 'has 1046 pos=$((start + 2)) && text_is 1106 "Gamma Control: $((start + 2))%"'
gamma=$(position 1046)
click_control 1012
bench_check "Use Desktop Settings off enables the mode list" until_state has 1011 enabled=1
# pick_next ID: opens the list with a click and takes the entry below the chosen one.
pick_next() {
  local before
  before=$(control "$1" | sed -n 's/.* sel=\([0-9-]*\).*/\1/p')
  click_control "$1"
  sleep 0.3
  xdotool key Down Return
  until_state has "$1" sel=$((before + 1))
}
bench_check "a keyboard choice in the mode list" pick_next 1011
mode=$(control 1011 | sed -n 's/.* text=//p')
bench_check "a keyboard choice in the antialiasing list" pick_next 1047
samples=$(control 1047 | sed -n 's/.* text=\([0-9]*\) samples$/\1/p')
echo "  mode \"$mode\", antialiasing $samples samples"
click_control 1
bench_check "OK closes the dialog" closed
bench_check "  ... ShowFPS is stored as false" test "$(reg ShowFPS)" = 0x1
bench_check "  ... the volume the last page step read is stored" test "$(reg MusicVolume)" = "$(printf 0x%x "$volume")"
bench_check "  ... the gamma of the trackbar is stored" test "$(reg GmCntrl)" = "$(printf 0x%x "$gamma")"
bench_check "  ... Music on, SFX off and the other settings as they were" \
  test "$(reg ExitOnMouseMove) $(reg ShowTime) $(reg DigClock_24H) $(reg Music) $(reg SFX)" = "0x2 0x1 0x2 0x2 0x1"
bench_check "  ... the chosen mode and desktop settings off" \
  test "$(reg Width) $(reg Height) $(reg BitCount) $(reg UseDesktopSettings)" = \
  "$(awk '{ printf "0x%x 0x%x 0x%x 0x1", $1, $3, $4 }' <<<"$mode")"
bench_check "  ... the chosen multisample type" test "$(reg FSAA)" = "$(printf 0x%x "${samples:-0}")"
bench_check "  ... and the log was closed" bench_wait_line saver "$CONFIG_LOG" '^Log finished' 5

echo "# no switch: Cancel and Esc store nothing"
bench_check "the dialog opens with no switch" open_config
click_control 1045
bench_check "a click on Exit on Mouse Move clears it" until_state has 1045 check=0
click_control 1021
bench_check "with Music off (and no SFX) the volume and its label are disabled" \
  until_state eval 'has 1020 enabled=0 && has 1023 enabled=0'
click_control 1021
bench_check "  ... Music on enables them again" until_state eval 'has 1020 enabled=1 && has 1023 enabled=1'
click_control 2
bench_check "Cancel closes the dialog" closed
bench_check "  ... ExitOnMouseMove, SFX and Music are stored as they were" \
  test "$(reg ExitOnMouseMove) $(reg SFX) $(reg Music)" = "0x2 0x1 0x2"

echo "# Restore Defaults, Visit, About"
browser=$BENCH_WORK/browser.sh
printf '#!/bin/sh\necho "$@" >>"%s"\n' "$BENCH_WORK/browser.calls" >"$browser"
chmod +x "$browser"
bench_reg_add 'HKCU\Software\Wine\WineBrowser' Browsers REG_SZ "$browser"
bench_check "the dialog opens again" open_config /c
click_control 1063
bench_check "Restore Defaults shows the defaults of the default-settings text" until_state eval \
  'has 1044 check=0 && has 1043 check=1 && has 1045 check=0 && has 1021 check=1 && has 1110 check=0 enabled=1 && has 1111 check=1 enabled=1'
bench_check "  ... the trackbars and the gamma label" \
  eval 'has 1046 pos=100 && has 1020 pos=80 && text_is 1106 "Gamma Control: 100%"'
click_control 1061
bench_check "Visit hands the web address to the browser" \
  bench_wait_line - "$BENCH_WORK/browser.calls" 'https://www.example.com/' 20
click_control 1062
about=$(probe find About 20000 "$(bench_stop_file saver)")
ABOUT=${about#hwnd=}
bench_check "About opens its box" test -n "$ABOUT"
about_state=$(probe state "$ABOUT")
bench_check "  ... with the product's name, an empty line and the OK button" \
  eval 'grep -q "^id=1119 .* text=Vastrel 3D Screensaver$" <<<"$about_state" &&
        grep -q "^id=1120 .* text=$" <<<"$about_state" && grep -q "^id=1 .* text=OK$" <<<"$about_state"'
bench_check "  ... and its picture" grep -q '^id=65535 class=Static .* bitmap=1 ' <<<"$about_state"
STATE=$about_state click_control 1
bench_check "OK closes the About box" probe gone About 10000
bench_check "  ... the configuration dialog stays open" bench_running "$SAVER_PID"
click_control 1062
bench_check "About opens again" probe find About 20000
xdotool key Escape
bench_check "  ... and Esc closes it" probe gone About 10000
bench_key Escape
bench_check "Esc after Restore Defaults closes the dialog" closed
bench_check "  ... and stores nothing" test "$(reg ShowFPS) $(reg GmCntrl)" = "0x1 $(printf 0x%x "$gamma")"

echo "# Restore Defaults and OK"
bench_check "the dialog opens once more" open_config /c
click_control 1063
until_state has 1046 pos=100 >/dev/null
click_control 1
bench_check "OK closes the dialog" closed
bench_check "  ... the defaults are stored" \
  test "$(reg ShowFPS) $(reg ExitOnMouseMove) $(reg ShowTime) $(reg Music) $(reg GmCntrl) $(reg MusicVolume) $(reg DigClock_24H)" \
  = "0x1 0x1 0x2 0x2 0x64 0x50 0x1"
bench_finish
