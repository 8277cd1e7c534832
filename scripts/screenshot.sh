#!/usr/bin/env bash
# Remakes docs/screenshot.png: the built saver full screen (/s) at 1024x768 under Wine on a
# virtual display of its own, photographed SECONDS after its scene is first drawn.
# Usage: bash scripts/screenshot.sh [SECONDS] [SCR] [OUTPUT]
#   defaults: 6 s, build/windows/Vastrel3D.scr (scripts/build.sh), docs/screenshot.png.
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
[ -n "${FIXED_ADDRESS_LAYOUT:-}" ] || exec "$repo/tests/wine/fixed-layout.sh" bash "$0" "$@"
wait_s=${1:-6}
scr=$(realpath "${2:-$repo/build/windows/Vastrel3D.scr}")
output=$(realpath -m "${3:-$repo/docs/screenshot.png}")
source "$repo/tests/bench/bench.sh"
bench_init "$repo/build/screenshot" 1024x768x24
# The log tells when loading is over; the screen, when the scene is drawn.
export VASTREL_SAVER_LOG=1
bench_start saver "$scr" /s
bench_wait_line saver "$BENCH_RUN/Saver_Log.txt" "All Data Was Loaded." 120 || { echo "the saver did not load"; exit 1; }
bench_wait_drawn saver "$BENCH_WORK/first.png" 60 1024x768+0+0 ||
  { echo "the town was not drawn within 60 s of the end of loading; the last picture is $BENCH_WORK/first.png"; exit 1; }
sleep "$wait_s"
bench_running "$BENCH_PID" || { echo "the saver ended early"; exit 1; }
mkdir -p "$(dirname "$output")"
bench_screenshot "$output"
echo "screenshot: $output"
