#!/usr/bin/env bash
# Builds static mingw-w64 x86_64 libraries of libjpeg-turbo and libpng from Debian's source
# packages into build/deps/mingw (headers, .a files). Skips what is already there.
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
deps="$repo/build/deps"
prefix="$deps/mingw"
src="$deps/src"
toolchain="$repo/cmake/mingw-w64-x86_64.cmake"
mkdir -p "$src" "$prefix"

if [ -f "$prefix/lib/libjpeg.a" ] && [ -f "$prefix/lib/libpng.a" ]; then
  exit 0
fi

# apt-get source needs deb-src entries: a copy of the binary sources with that one word changed.
srclist=/etc/apt/sources.list.d/debian-src.sources
if ! grep -rqs '^Types: deb-src' /etc/apt/sources.list.d/ /etc/apt/sources.list 2>/dev/null; then
  sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources > "$srclist"
  apt-get update -q
fi

fetch_source() { # name [version]
  local name=$1 version=${2:-}
  ( cd "$src"
    if ! ls -d "$src/$name"-*/ >/dev/null 2>&1; then
      apt-get source -q --download-only "$name${version:+=$version}" >/dev/null 2>&1 ||
        apt-get source -q --download-only "$name" >/dev/null 2>&1 || true
      local orig
      orig=$(ls "$src"/"$name"_*.orig.tar.* 2>/dev/null | head -n 1)
      if [ -z "$orig" ]; then
        echo "setup: the source package $name could not be fetched" >&2
        exit 1
      fi
      tar -xf "$orig"
    fi )
}

if [ ! -f "$prefix/lib/libjpeg.a" ]; then
  fetch_source libjpeg-turbo
  dir=$(ls -d "$src"/libjpeg-turbo-*/ | head -n 1)
  cmake -S "$dir" -B "$deps/build-jpeg" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DENABLE_SHARED=OFF -DWITH_SIMD=OFF -DWITH_TURBOJPEG=OFF >/dev/null
  cmake --build "$deps/build-jpeg" --target install >/dev/null
fi

if [ ! -f "$prefix/lib/libpng.a" ]; then
  # The newest security release's .dsc may be missing on the mirror: ask for the release first.
  fetch_source libpng1.6 1.6.39-2
  dir=$(ls -d "$src"/libpng-*/ | head -n 1)
  cmake -S "$dir" -B "$deps/build-png" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
    -DZLIB_LIBRARY=/usr/x86_64-w64-mingw32/lib/libz.a -DZLIB_INCLUDE_DIR=/usr/x86_64-w64-mingw32/include >/dev/null
  cmake --build "$deps/build-png" --target install >/dev/null
  [ -f "$prefix/lib/libpng.a" ] || cp "$prefix"/lib/libpng16*.a "$prefix/lib/libpng.a"
fi
echo "setup: mingw dependencies are in $prefix"
