#!/usr/bin/env bash
# ctest's emulator for Windows test programs: runs one under Wine in the build's test prefix.
# Needs an X display (scripts/test.sh starts Xvfb and sets DISPLAY); makes the prefix if missing.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
if [ -z "${DISPLAY:-}" ]; then
  echo "run-under-wine: no DISPLAY; run the tests through scripts/test.sh" >&2
  exit 2
fi
: "${WINEPREFIX:=$here/../../build/wine/prefix}"
export WINEPREFIX
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe,winedbg.exe=d"
"$here/prefix.sh" "$WINEPREFIX"
exec wine "$@"
