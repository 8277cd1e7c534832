#!/usr/bin/env bash
# ctest's emulator for Windows test programs: runs one under Wine in the build's test prefix.
# Needs an X display (scripts/test.sh starts Xvfb and sets DISPLAY); makes the prefix if missing.
# Wine's own error messages stay on. The program is judged by the exit code Windows reports for
# it (run-windows.py), which names a program that failed with its code and how long it ran, and
# says so where Wine's Linux process of it ended otherwise after its end.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
if [ -z "${DISPLAY:-}" ]; then
  echo "run-under-wine: no DISPLAY; run the tests through scripts/test.sh" >&2
  exit 2
fi
: "${WINEPREFIX:=$here/../../build/wine/prefix}"
export WINEPREFIX
export WINEDEBUG=${WINEDEBUG:--all,err+all}
export WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe,winedbg.exe=d"
"$here/prefix.sh" "$WINEPREFIX"
exec "$here/run-windows.py" "$@"
