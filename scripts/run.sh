#!/usr/bin/env bash
# Builds everything (installing what is missing) and shows the screensaver under Wine:
#  - with DISPLAY set: full screen (/s) on that display; a key or a click ends it;
#  - without one: in its test window (/t) on a virtual display of its own; once the town is
#    drawn, a screenshot is saved and its path printed, and the saver is closed.
# Usage: bash scripts/run.sh
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
[ -n "${FIXED_ADDRESS_LAYOUT:-}" ] || exec "$repo/tests/wine/fixed-layout.sh" bash "$0" "$@"
"$repo/scripts/setup.sh"
"$repo/scripts/build.sh"

scr=$repo/build/windows/Vastrel3D.scr
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe,winedbg.exe=d"

if [ -n "${DISPLAY:-}" ]; then
  export WINEPREFIX=$repo/build/wine/run-prefix
  "$repo/tests/wine/prefix.sh" "$WINEPREFIX"
  echo "run: the screensaver runs full screen on $DISPLAY; press a key or click to end it"
  cd "$repo/build/windows"
  status=0
  "$repo/tests/wine/run-windows.py" "$scr" /s || status=$?
  wineserver -k 2>/dev/null || true
  exit $status
fi

# No display: the bench gives a virtual display, a fresh prefix and the clean-up on exit.
BENCH_HELPER=$repo/build/windows/tests/bench/bench-helper.exe
BENCH_TEMPLATE=$repo/build/wine/run-template
source "$repo/tests/bench/bench.sh"
bench_init "$repo/build/run" 1024x768x24
export VASTREL_SAVER_LOG=1   # its last start-up line tells when the picture is about to come
bench_start saver "$scr" /t
saver=$BENCH_PID
if ! bench_find_window saver 60000 || ! bench_wait_line saver "$BENCH_RUN/Saver_Log.txt" 'All Data Was Loaded.' 120; then
  echo "run: the screensaver did not start; see $BENCH_WORK (saver.err, run/Saver_Log.txt)" >&2
  exit 1
fi
# The test window's client area, 600x400 at (50, 50), once the scene is drawn in it.
shot=$BENCH_WORK/screenshot.png
if ! bench_wait_drawn saver "$shot" 60 600x400+50+50; then
  echo "run: the town was not drawn within 60 s of the end of loading; the last picture is $shot" >&2
  exit 1
fi
echo "run: the screensaver runs in its test window on the virtual display $DISPLAY"
echo "run: screenshot: $shot"
bench_helper post close >/dev/null || true
bench_wait_gone "$saver" 15 || true
