#!/usr/bin/env bash
# Frame rate of the whole town (/s, full screen at 1024x768) under Wine/llvmpipe beside the
# bare clear-and-present loop of the same size in the same run, and what each pass costs:
# the saver runs again with one pass left out (its benchmark seam VASTREL_SKIP_PASSES) and
# the pass's time per frame is the difference. A benchmark: it prints figures, passes nothing.
# Usage: bash scripts/bench-scene.sh [SECONDS] [SCR] [BENCH_HELPER]
#   defaults: 8 s a run, build/windows/Vastrel3D.scr and its bench helper (scripts/build.sh).
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-8}
scr=$(realpath "${2:-$repo/build/windows/Vastrel3D.scr}")
BENCH_HELPER=$(realpath "${3:-$(dirname "$scr")/tests/bench/bench-helper.exe}")
source "$repo/tests/bench/bench.sh"
bench_init "$repo/build/bench-scene" 1024x768x24

# The saver's mean frame rate over SECONDS whole seconds once loading is over (the first two
# readings still hold the start-up). Arguments: the passes to leave out.
scene_fps() {
  local out=$BENCH_WORK/scene-${1:-all}.out
  ( cd "$BENCH_RUN" && VASTREL_SAVER_LOG=1 VASTREL_BENCH_FPS=1 VASTREL_SKIP_PASSES=${1:-} exec wine "$scr" /s ) \
    >"$out" 2>/dev/null &
  local pid=$!
  BENCH_PIDS+=("$pid")
  bench_wait_line "$out" "^fps=" 120 || { kill "$pid" 2>/dev/null; echo 0; return; }
  local deadline=$((SECONDS + seconds + 10))
  while ((SECONDS < deadline)) && [ "$(tr -d '\r' <"$out" | grep -c '^fps=')" -lt $((seconds + 2)) ]; do sleep 0.2; done
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  wineserver -w 2>/dev/null || true
  tr -d '\r' <"$out" | grep '^fps=' | tail -n +3 | cut -d= -f2 |
    awk '{s += $1; n++} END {if (n) printf "%.1f", s / n; else print 0}'
}

full=$(scene_fps)
loop=$(bench_helper d3dloop 1024 768 "$seconds" | grep '^average=' | cut -d= -f2)
echo "scene 1024x768 (/s): $full fps; bare clear+present loop 1024x768: $loop fps"
awk -v a="$full" -v b="$loop" 'BEGIN { if (b > 0) printf "ratio scene/bare = %.3f (goal 0.25 or more)\n", a / b }'
awk -v a="$full" 'BEGIN { if (a > 0) printf "frame time: %.2f ms\n", 1000 / a }'
for pass in reflection map water spray roads fade; do
  without=$(scene_fps "$pass")
  awk -v p="$pass" -v a="$full" -v w="$without" 'BEGIN {
    if (a > 0 && w > 0) printf "  %-10s %6.2f ms a frame (%.1f fps without it)\n", p, 1000 / a - 1000 / w, w
    else printf "  %-10s no reading\n", p }'
done
