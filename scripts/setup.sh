#!/usr/bin/env bash
# Installs, idempotently, everything the builds and tests need on a Debian machine (run as root),
# then builds the Windows (mingw-w64) static libraries of libjpeg-turbo and libpng into
# build/deps, where a second run finds them and returns at once.
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)

packages=(
  build-essential cmake ninja-build pkg-config clang libclang-rt-14-dev
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 mingw-w64-tools
  libz-mingw-w64-dev
  googletest libgtest-dev libjpeg-dev libpng-dev zlib1g-dev libstb-dev
  wine64 wine xvfb x11-utils xdotool imagemagick libgl1-mesa-dri mesa-utils
  unar libarchive-tools sox vorbis-tools dpkg-dev python3
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -q
  apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# mingw's posix-thread compilers are the ones std::thread needs.
update-alternatives --set x86_64-w64-mingw32-gcc /usr/bin/x86_64-w64-mingw32-gcc-posix >/dev/null 2>&1 || true
update-alternatives --set x86_64-w64-mingw32-g++ /usr/bin/x86_64-w64-mingw32-g++-posix >/dev/null 2>&1 || true

"$repo/scripts/build-mingw-deps.sh"
