#!/usr/bin/env bash
# Soak run (not a test): the saver full screen (/s, 1024x768) under Wine for MINUTES minutes
# with a cut every SHOT_MS (the scene's short-shot seam VASTREL_TEST_SHOT_MS), its handle count
# and memory sampled once a minute; prints each sample and the growth from the first to the
# last. The goal is no growth.
# Usage: bash scripts/soak-scene.sh [MINUTES] [SHOT_MS] [SCR]
#   defaults: 10 minutes, 3000 ms shots, build/windows/Vastrel3D.scr (scripts/build.sh).
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
[ -n "${FIXED_ADDRESS_LAYOUT:-}" ] || exec "$repo/tests/wine/fixed-layout.sh" bash "$0" "$@"
minutes=${1:-10}
shot_ms=${2:-3000}
scr=$(realpath "${3:-$repo/build/windows/Vastrel3D.scr}")
counters=$(dirname "$scr")/tests/soak/soak-counters.exe
source "$repo/tests/bench/bench.sh"
bench_init "$repo/build/soak-scene" 1024x768x24

( cd "$BENCH_RUN" && VASTREL_SAVER_LOG=1 VASTREL_TEST_SHOT_MS=$shot_ms exec wine "$scr" /s ) \
  >"$BENCH_WORK/saver.out" 2>"$BENCH_WORK/saver.err" &
saver=$!
BENCH_PIDS+=("$saver")
bench_wait_line - "$BENCH_RUN/Saver_Log.txt" "All Data Was Loaded." 120 || { echo "the saver did not load"; exit 1; }

# One sample: minute, the Windows handle count and memory, the Linux resident size.
sample() {
  local line rss
  line=$( (cd "$BENCH_RUN" && wine "$counters") 2>/dev/null | tr -d '\r')
  rss=$(awk '/^VmRSS/ {print $2}' "/proc/$saver/status" 2>/dev/null || echo 0)
  echo "minute=$1 $line rss=$rss"
}

samples=$BENCH_WORK/samples.txt
: >"$samples"
for minute in $(seq 0 "$minutes"); do
  ((minute == 0)) || sleep 60
  bench_running "$saver" || { echo "the saver ended after $minute minute(s)"; exit 1; }
  sample "$minute" | tee -a "$samples"
done
bench_screenshot "$BENCH_WORK/last.png"
echo "the last picture: $BENCH_WORK/last.png"

field() { sed -n "s/.* $1=\([0-9]*\).*/\1/p"; }
for name in handles workingset private rss; do
  first=$(head -n 1 "$samples" | field "$name")
  last=$(tail -n 1 "$samples" | field "$name")
  second=$(sed -n 2p "$samples" | field "$name")
  echo "$name: first ${first:-?}, after one minute ${second:-?}, last ${last:-?}," \
    "growth $(( ${last:-0} - ${first:-0} )) (since minute one $(( ${last:-0} - ${second:-0} )))"
done
