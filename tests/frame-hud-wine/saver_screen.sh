#!/usr/bin/env bash
# Runs the base saver under Wine on a virtual display of its own and checks the screen by
# its pixels. Usage: saver_screen.sh SAVER_EXE WORK_DIR SCENARIO [BENCH_HELPER PASSWORD_DOUBLE]
#   fullscreen  /s at the desktop size (1024x768x24) with ShowFPS on and the 24-hour clock;
#               once the saver reports a rate of 10 or more, its FPS line shows two digits or more
#   notime      /s on an 800x600x24 display with ShowTime off and ShowFPS on: no clock, the rate
#   window      /t renders inside its 600x400 client area, 12-hour clock
#   fallback16  /s on a 640x480x16 display asking for 800x600x32: the smallest mode is used
#   loading     /s held while loading: the loading picture and its corner label
#   reset       /s on "Windows 98" with a password that is refused: deactivation loses the
#               device and asks for the password, reactivation resets it, frames go on; the
#               device holds a default-pool render target, given up before the Reset
#   resetkeep   as reset, but the render target is never given up, so every Reset fails:
#               the saver keeps running, retries at intervals and logs the loss once
set -euo pipefail
saver=$1 work=$2 scenario=$3 helper=${4:-} password=${5:-}
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)
key='HKCU\Software\Korvedan Studio\Vastrel 3D Screensaver'

case $scenario in
  fullscreen) screen=1024x768x24 switch=/s check=(fullscreen 1024 768 1 1)
              values=(ShowFPS 2 DigClock_24H 2) ;;
  notime)     screen=800x600x24 switch=/s check=(fullscreen 800 600 off 1)
              values=(ShowTime 1 ShowFPS 2) ;;
  window)     screen=1024x768x24 switch=/t check=(window 600 400) values=() ;;
  fallback16) screen=640x480x16 switch=/s check=(fullscreen 640 480 0 0)
              values=(UseDesktopSettings 1 Width 800 Height 600 BitCount 32) ;;
  loading)    screen=1024x768x24 switch=/s check=(loading 1024 768) values=() ;;
  reset|resetkeep) screen=1024x768x24 switch=/s check=(fullscreen 1024 768 0 0) values=() ;;
  *) echo "unknown scenario $scenario" >&2; exit 2 ;;
esac

BENCH_HELPER=$helper
source "$repo/tests/bench/bench.sh"
bench_init "$work" "$screen"
export VASTREL_SAVER_LOG=1

bench_call reg reg delete "$key" /f >/dev/null || true
for ((i = 0; i < ${#values[@]}; i += 2)); do
  bench_reg_add "$key" "${values[i]}" REG_DWORD "${values[i + 1]}"
done

if [[ $scenario == reset* ]]; then
  if [ "$scenario" = reset ]; then export VASTREL_TEST_DEFAULT_POOL=release; else export VASTREL_TEST_DEFAULT_POOL=keep; fi
  bench_reg_add 'HKCU\Software\Wine' Version REG_SZ win98
  bench_reg_add 'HKCU\Control Panel\Desktop' ScreenSaveUsePassword REG_DWORD 1
  cp "$password" "$work/run/PASSWORD.CPL"  # no answer file: every password is refused
fi

cd "$work/run"
if [ "$scenario" = loading ]; then export VASTREL_TEST_HOLD="$work/run/continue"; fi
bench_start saver "$saver" "$switch"
saver_pid=$BENCH_PID

log=Saver_Log.txt
if [ "$scenario" = loading ]; then
  bench_wait_line saver "$log" "Load Digit textures complete" 30 ||
    { echo "the saver did not reach its held loading picture"; cat "$log" 2>/dev/null; exit 1; }
  import -window root -depth 8 shot.ppm
  touch continue
  python3 "$here/check_screen.py" shot.ppm "${check[@]}"
  exit $?
fi
bench_wait_line saver "$log" "All Data Was Loaded." 30 ||
  { echo "no 'All Data Was Loaded.' in the log"; cat "$log" 2>/dev/null; exit 1; }

# Every device and loading line, in order.
expected=("Create D3D_Device Complete" "Init D3D_Device Complete" "Load Not_table_alpha texture complete"
          "Load Loading Texture complete." "Draw Loading Screen complete." "Unload Loading Data complete."
          "Load Digit textures complete" "All Data Was Loaded.")
tr -d '\r' < "$log" | grep -x -F -f <(printf '%s\n' "${expected[@]}") > order.txt || true
if ! diff <(printf '%s\n' "${expected[@]}") order.txt; then
  echo "log lines missing or out of order"; cat "$log"; exit 1
fi

attempts() { tr -d '\r' < "$work/saver.out" | grep -c -x "reset attempt" || true; }
if [[ $scenario == reset* ]]; then
  bench_helper post --send activateapp 0 >/dev/null  # lost; the refused password keeps it running
  bench_helper post --send activateapp 1 >/dev/null  # ready to be reset
  bench_helper post --send raw 274 61728 0 >/dev/null  # SC_RESTORE: Wine leaves the window minimised
  if [ "$scenario" = reset ]; then want_restored=1 want_attempts=1; else want_restored=0 want_attempts=3; fi
  reset_seen() {
    if [ "$want_restored" = 1 ]; then grep -q "Restore state to complete." "$log"; else [ "$(attempts)" -ge "$want_attempts" ]; fi
  }
  bench_wait_for saver 10 reset_seen || true
  lost=$(tr -d '\r' < "$log" | grep -c -x "Device was lost." || true)
  tried=$(tr -d '\r' < "$log" | grep -c -x "Try to restore." || true)
  restored=$(tr -d '\r' < "$log" | grep -c -x "Restore state to complete." || true)
  asked=$(wc -l < password-calls.txt 2>/dev/null || echo 0)
  echo "lost $lost, tried $tried, restored $restored, reset attempts $(attempts), password asked $asked"
  if [ "$lost" != 1 ] || [ "$tried" != 1 ] || [ "$restored" != "$want_restored" ] ||
     [ "$(attempts)" -lt "$want_attempts" ] || [ "$asked" -ne 1 ]; then cat "$log"; exit 1; fi
  if [ "$scenario" = resetkeep ]; then
    kill -0 "$saver_pid" 2>/dev/null || { echo "the saver ended"; exit 1; }
    exit 0
  fi
fi

if [ "$scenario" = fullscreen ] || [ "$scenario" = notime ]; then
  # The FPS timer has turned frames into a real number (the first second shows 0).
  rate_of_ten() { tr -d '\r' < "$work/saver.out" | awk -F= '/^fps=/ && $2 >= 10 {found = 1} END {exit !found}'; }
  bench_wait_for saver 10 rate_of_ten || { echo "no frame rate of 10 or more reported"; exit 1; }
  check+=(2)
fi

# The first frames follow at once; poll the screen until it passes, for at most 15 s.
attempt=0
screen_passes() {
  attempt=$((attempt + 1))
  sleep 0.5
  import -window root -depth 8 shot.ppm && python3 "$here/check_screen.py" shot.ppm "${check[@]}" > check.txt
}
if bench_wait_for saver 15 screen_passes; then
  cat check.txt
  echo "passed on attempt $attempt"
  exit 0
fi
cat check.txt
cat "$log"
exit 1
