#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: the native unit tests
# (ASan + UBSan), the Windows-side tests and the integration tests under Wine on a virtual
# display of its own, and the bounded fuzz runs.
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
[ -n "${FIXED_ADDRESS_LAYOUT:-}" ] || exec "$repo/tests/wine/fixed-layout.sh" bash "$0" "$@"
"$repo/scripts/setup.sh"
"$repo/scripts/build.sh"

status=0
# Right after a full build, building again must find nothing to do in either tree.
rebuild=$("$repo/scripts/build.sh" 2>&1) || true
if [ "$(grep -c '^ninja: no work to do\.$' <<<"$rebuild")" -eq 2 ]; then
  echo "test: ok - a second build does no work"
else
  echo "test: FAIL - a second build did work:" >&2
  echo "$rebuild" >&2
  status=1
fi

ctest --test-dir "$repo/build/native" -j "$(nproc)" --output-on-failure || status=1

# Bounded fuzz runs of every reader of outside bytes.
"$repo/scripts/fuzz.sh" 60 || status=1

# One virtual display and one prefix for the Windows-side tests (integration tests start their
# own), with one wineserver for the whole run: a test program that started while the server wound
# down between two tests would end with it, unseen.
source "$repo/tests/bench/xvfb.sh"
source "$repo/tests/wine/server.sh"
xvfb_start 1024x768x24
export WINEPREFIX="$repo/build/wine/prefix"
"$repo/tests/wine/prefix.sh" "$WINEPREFIX"
trap 'wine_server_stop; xvfb_stop' EXIT
wine_server_start "$WINEPREFIX.log"
ctest --test-dir "$repo/build/windows" -j 6 --output-on-failure || status=1
exit $status
