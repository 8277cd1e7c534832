#!/usr/bin/env bash
# Texture loading benchmark: decode + convert + mips + DXT of 512x512 JPEG and TGA
# textures (made by the benchmark), beside libjpeg's decode alone as the floor.
# Builds in the optimised native tree without sanitizers that the benchmarks share.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build/bench
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVASTREL_SANITIZE=OFF >/dev/null
cmake --build "$build" --target d3dx_texture_bench >/dev/null
"$build/bin/d3dx_texture_bench"
