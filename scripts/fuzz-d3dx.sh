#!/usr/bin/env bash
# Fuzzes the D3DX layer's readers of outside bytes with libFuzzer, ASan and UBSan for a
# bounded time: the image readers with the texture path behind them, then the vertex
# shader assembler. scripts/fuzz-d3dx.sh [seconds per target] (default 30). Corpora in
# build/fuzz-d3dx/corpus-* grow across runs. Exits non-zero on a crash, a leak or a hang
# (the input is left in build/fuzz-d3dx/artifacts).
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-30}
build="$repo/build/fuzz-d3dx"

CC=clang CXX=clang++ cmake -S "$repo" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVASTREL_FUZZ=ON -DVASTREL_SANITIZE=ON >/dev/null
cmake --build "$build" --target d3dx_image_fuzz d3dx_shader_fuzz d3dx_fuzz_seeds >/dev/null

mkdir -p "$build/seeds-image" "$build/seeds-shader" "$build/corpus-image" "$build/corpus-shader" "$build/artifacts"
"$build/bin/d3dx_fuzz_seeds" "$build/seeds-image" "$build/seeds-shader"

run() {
  local name=$1 maxlen=$2
  echo "fuzz-d3dx: ${seconds}s of libFuzzer over the $name"
  "$build/bin/d3dx_${name}_fuzz" "$build/corpus-$name" "$build/seeds-$name" -max_total_time="$seconds" \
    -timeout=10 -rss_limit_mb=2048 -max_len="$maxlen" -print_final_stats=1 \
    -artifact_prefix="$build/artifacts/" 2>"$build/fuzz-$name.log" || {
    tail -n 60 "$build/fuzz-$name.log" >&2
    echo "fuzz-d3dx: FAILED on the $name (see $build/fuzz-$name.log and $build/artifacts)" >&2
    exit 1
  }
  grep -E '^stat::number_of_executed_units|^stat::peak_rss_mb' "$build/fuzz-$name.log" || true
}
run image 65536
run shader 4096
echo "fuzz-d3dx: no crash, leak or hang in ${seconds}s per target"
