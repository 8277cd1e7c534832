#!/usr/bin/env bash
# Frame rate of the whole town (/s, full screen at 1024x768) under Wine/llvmpipe beside the
# bare clear-and-present loop of the same size in the same run, and what each pass costs.
# The saver runs with its benchmark seam VASTREL_BENCH_PASSES: each second it leaves out the
# next pass in turn (none, reflection, map, water, spray, roads, fade) and prints that
# second's rate, so a pass's time per frame is the frame time of its second minus that of the
# neighbouring second with every pass. A benchmark: it prints figures, passes nothing.
# Usage: bash scripts/bench-scene.sh [CYCLES] [SCR] [BENCH_HELPER]
#   defaults: 6 cycles of 7 s, build/windows/Vastrel3D.scr and its bench helper (scripts/build.sh).
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
cycles=${1:-6}
scr=$(realpath "${2:-$repo/build/windows/Vastrel3D.scr}")
BENCH_HELPER=$(realpath "${3:-$(dirname "$scr")/tests/bench/bench-helper.exe}")
source "$repo/tests/bench/bench.sh"
bench_init "$repo/build/bench-scene" 1024x768x24

out=$BENCH_WORK/scene.out
( cd "$BENCH_RUN" && VASTREL_SAVER_LOG=1 VASTREL_BENCH_PASSES=1 exec wine "$scr" /s ) >"$out" 2>/dev/null &
saver=$!
BENCH_PIDS+=("$saver")
# The first cycle still holds the start-up; then CYCLES whole ones.
lines=$((7 * (cycles + 1)))
bench_wait_line "$out" "^fps=" 120 || { echo "the saver drew no frame"; exit 1; }
deadline=$((SECONDS + lines + 30))
while ((SECONDS < deadline)) && [ "$(tr -d '\r' <"$out" | grep -c '^fps=')" -lt "$lines" ]; do sleep 0.5; done
kill "$saver" 2>/dev/null || true
wait "$saver" 2>/dev/null || true
wineserver -w 2>/dev/null || true

loop=$(bench_helper d3dloop 1024 768 8 | grep '^average=' | cut -d= -f2)

tr -d '\r' <"$out" | grep '^fps=' | tail -n +8 | sed 's/^fps=\([0-9.]*\) skipped=\(.*\)/\1 \2/' |
  awk -v loop="$loop" '
    # A pass second is set against the mean of the full seconds that open and close its cycle.
    $2 == "none" { if (n) { ms = (1000 / full + 1000 / $1) / 2
                            for (i = 0; i < n; i++) { cost[pass[i]] += ms - 1000 / rate[i]; count[pass[i]]++ } }
                   full = $1; n = 0; fullSum += $1; fullCount++; next }
    { pass[n] = $2; rate[n] = $1; n++; without[$2] += $1; seen[$2]++ }
    END {
      if (!fullCount) { print "no full seconds"; exit }
      fps = fullSum / fullCount
      printf "scene 1024x768 (/s): %.1f fps (%.2f ms a frame); bare clear+present loop 1024x768: %s fps\n", fps, 1000 / fps, loop
      if (loop > 0) printf "ratio scene/bare = %.3f (goal 0.25 or more)\n", fps / loop
      split("reflection map water spray roads fade", order, " ")
      for (k = 1; k <= 6; k++) {
        p = order[k]
        if (count[p]) printf "  %-10s %6.2f ms a frame (%.1f fps without it)\n", p, cost[p] / count[p], without[p] / seen[p]
        else printf "  %-10s no reading\n", p
      }
    }'
