#!/usr/bin/env bash
# ctest's emulator for Windows test programs: runs one under Wine in the build's test prefix.
# Needs an X display (scripts/test.sh starts Xvfb and sets DISPLAY); makes the prefix if missing.
# Wine's own error messages stay on, and a program that fails is named with its exit status and
# how long it ran, so a start that Wine lost is told apart from a test that failed.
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
started=$EPOCHREALTIME
status=0
wine "$@" || status=$?
if [ "$status" -ne 0 ]; then
  echo "run-under-wine: $(basename "$1") ended with exit status $status after" \
    "$(awk -v a="$started" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.2f", b - a }') s" >&2
fi
exit "$status"
