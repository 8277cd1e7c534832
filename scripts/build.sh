#!/usr/bin/env bash
# Builds everything: the native tree (tools, unit tests, sanitizers) in build/native, then the
# Windows tree (the .scr and Windows-side tests) in build/windows. Run scripts/setup.sh first.
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)
# The Windows tree links the mingw builds of libjpeg and libpng that the setup step makes.
deps=$repo/build/deps/mingw
if [ ! -f "$deps/lib/libjpeg.a" ] || [ ! -f "$deps/lib/libpng.a" ]; then
  echo "build: the Windows builds of libjpeg and libpng are not in $deps; run bash scripts/setup.sh first" >&2
  exit 1
fi
cmake -S "$repo" -B "$repo/build/native" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$repo/build/native" -j "$jobs"
cmake -S "$repo" -B "$repo/build/windows" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$repo/cmake/mingw-w64-x86_64.cmake" >/dev/null
cmake --build "$repo/build/windows" -j "$jobs"
echo "build: the screensaver is $repo/build/windows/Vastrel3D.scr"
