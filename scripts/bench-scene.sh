#!/usr/bin/env bash
# Frame rate of the whole town (/s, full screen at 1024x768) under Wine/llvmpipe beside the
# bare clear-and-present loop of the same size in the same run, what each pass costs, and the
# time from start to the first frame of both programs.
# The saver runs with its benchmark seam VASTREL_BENCH_PASSES: it prints its start-up time,
# then leaves out one pass at a time for a second, between seconds with every pass (a round:
# reflection, map, water, spray, roads, fade), and prints each second's rate. Rounds repeat
# until every pass has CYCLES readings and a settled spread, at most 3 x CYCLES rounds; each
# cost is printed with its median, quartiles and mean ± 2 standard errors, "within noise"
# where that range holds zero (scripts/bench-scene-costs.py). A benchmark: it prints figures,
# passes nothing.
# Usage: bash scripts/bench-scene.sh [CYCLES] [SCR] [BENCH_HELPER]
#   defaults: at least 6 rounds of 12 s (3 at the fewest), build/windows/Vastrel3D.scr and its
#   bench helper (scripts/build.sh).
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
[ -n "${FIXED_ADDRESS_LAYOUT:-}" ] || exec "$repo/tests/wine/fixed-layout.sh" bash "$0" "$@"
cycles=${1:-6}
((cycles >= 3)) || cycles=3
max_rounds=$((3 * cycles))
round_seconds=12
scr=$(realpath "${2:-$repo/build/windows/Vastrel3D.scr}")
BENCH_HELPER=$(realpath "${3:-$(dirname "$scr")/tests/bench/bench-helper.exe}")
costs=$repo/scripts/bench-scene-costs.py
source "$repo/tests/bench/bench.sh"
bench_init "$repo/build/bench-scene" 1024x768x24

first_frame() { grep '^first_frame_ms=' | head -n 1 | cut -d= -f2; }
seconds_seen() { tr -d '\r' <"$1" | grep -c '^fps=' || true; }

# The bare program's first start in this prefix pays Wine's own first-start costs, so the
# saver's start is set against its later start.
bare_cold=$(bench_helper d3dloop 1024 768 1 | first_frame)

out=$BENCH_WORK/scene.out
( cd "$BENCH_RUN" && VASTREL_SAVER_LOG=1 VASTREL_BENCH_PASSES=1 exec wine "$scr" /s ) >"$out" 2>/dev/null &
saver=$!
BENCH_PIDS+=("$saver")
bench_wait_line - "$out" "^first_frame_ms=" 120 || { echo "the saver drew no frame"; exit 1; }
# The first round still holds the start-up; then whole rounds until the costs settle.
rounds=0
while ((rounds < max_rounds)) && bench_running "$saver"; do
  want=$(((rounds + 2) * round_seconds + 1)) # the last pass of a round needs the second after it
  deadline=$((SECONDS + round_seconds + 30))
  while ((SECONDS < deadline)) && (($(seconds_seen "$out") < want)); do sleep 0.5; done
  (($(seconds_seen "$out") >= want)) || break
  rounds=$((rounds + 1))
  ((rounds >= cycles)) && python3 "$costs" settled "$out" "$cycles" && break
done
kill "$saver" 2>/dev/null || true
wait "$saver" 2>/dev/null || true
# The bare loop gets the prefix to itself: nothing of the saver's is left running.
bench_restart_wine

loop_out=$(bench_helper d3dloop 1024 768 8)
loop=$(grep '^average=' <<<"$loop_out" | cut -d= -f2)
saver_first=$(tr -d '\r' <"$out" | first_frame)
python3 "$costs" report "$out" "$loop" "$saver_first" "$(first_frame <<<"$loop_out")" "$bare_cold"
