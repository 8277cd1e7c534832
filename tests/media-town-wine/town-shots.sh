#!/usr/bin/env bash
# Shows the town as a user sees it: runs the screensaver full screen (/s) on a 1024x768
# virtual display and saves a screenshot every few seconds, one or more per camera shot.
# Usage: bash tests/media-town-wine/town-shots.sh [<build tree> [<shots> [<seconds between>]]]
# With TOWN_SHOW_FPS=1 the frame rate shows in the corner.
set -euo pipefail
repo=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-$repo/build/windows}" && pwd)
count=${2:-12}
every=${3:-6}
source "$repo/tests/bench/bench.sh"
bench_init "$build/town-shots" 1024x768x24
export VASTREL_SAVER_LOG=1
if [ "${TOWN_SHOW_FPS:-0}" = 1 ]; then
  bench_reg_add 'HKCU\Software\Korvedan Studio\Vastrel 3D Screensaver' ShowFPS REG_DWORD 2
fi
bench_start saver "$build/Vastrel3D.scr" /s
saver=$BENCH_PID
if ! bench_wait_line saver "$BENCH_RUN/Saver_Log.txt" 'All Data Was Loaded.' 120; then
  echo "town-shots: the screensaver did not load; see $BENCH_WORK" >&2
  exit 1
fi
sleep 2
for i in $(seq -w 1 "$count"); do
  bench_running "$saver" || { echo "town-shots: the screensaver ended early; see $BENCH_WORK" >&2; exit 1; }
  bench_screenshot "$BENCH_WORK/shot-$i.png"
  echo "town-shots: $BENCH_WORK/shot-$i.png"
  sleep "$every"
done
