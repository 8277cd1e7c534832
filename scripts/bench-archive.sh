#!/usr/bin/env bash
# Benchmark of the media archive decoder (prints figures; not a test): a release native build
# in build/bench decodes every compressed member of the test archives many times, and unar
# decodes the same members in the same run. scripts/bench-archive.sh [iterations] (default 200)
# unar runs as one process per archive per pass, each writing the members to stdout; the same
# figure with its start-up and archive parsing taken off is shown beside it.
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
iterations=${1:-200}
build="$repo/build/bench"
testdata="$repo/../shared/testdata/rar"

cmake -S "$repo" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVASTREL_SANITIZE=OFF >/dev/null
cmake --build "$build" --target archive_bench >/dev/null

"$build/bin/archive_bench" "$testdata" "$iterations"

if ! command -v unar >/dev/null; then
  echo "unar: not installed (Debian package unar); no comparison"
  exit 0
fi
members=$("$build/bin/archive_bench" --list "$testdata")
archives=$(cut -f1 <<<"$members" | sort -u)
bytes=$(awk -F'\t' '{s += $3} END {print s}' <<<"$members")
passes=$(( iterations / 5 > 10 ? iterations / 5 : 10 ))

# Each pass runs, per archive, unar on its compressed members and unar on an index that is not
# there (start-up and parsing only); the difference is unar's decoding of those members.
declare -A run idle
for ((i = 0; i < passes; i++)); do
  for a in $archives; do
    indexes=$(awk -F'\t' -v a="$a" '$1 == a {print $2}' <<<"$members")
    t0=$(date +%s%N)
    # shellcheck disable=SC2086
    unar -q -p password -o - -i "$testdata/$a" $indexes >/dev/null
    t1=$(date +%s%N)
    unar -q -p password -o - -i "$testdata/$a" 9999 >/dev/null
    t2=$(date +%s%N)
    run[$a]=$(( ${run[$a]:-0} + t1 - t0 ))
    idle[$a]=$(( ${idle[$a]:-0} + t2 - t1 ))
  done
done
echo "unar, ${passes} passes (one process per archive; MB/s with its start-up and parsing taken off):"
for a in $archives; do
  b=$(awk -F'\t' -v a="$a" '$1 == a {s += $3} END {print s}' <<<"$members")
  awk -v a="$a" -v b="$b" -v p="$passes" -v t="${run[$a]}" -v s="${idle[$a]}" 'BEGIN {
    d = (t - s) / 1e9
    if (d > 0) printf "  %-46s %9d bytes %9.1f MB/s\n", a, b, b * p / d / 1e6
    else printf "  %-46s %9d bytes  (decoding below the noise of start-up)\n", a, b }'
done
t=0; s=0
for a in $archives; do t=$((t + ${run[$a]})); s=$((s + ${idle[$a]})); done
awk -v b="$bytes" -v p="$passes" -v t="$t" -v s="$s" 'BEGIN {
  t /= 1e9; s /= 1e9
  printf "unar:   the same %d bytes x %d passes: %.3f s = %.1f MB/s; start-up and parsing taken off: %.3f s = %.1f MB/s\n",
    b, p, t, b * p / t / 1e6, t - s, (t - s > 0 ? b * p / (t - s) / 1e6 : 0) }'
