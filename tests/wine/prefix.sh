#!/usr/bin/env bash
# Makes a Wine prefix for tests, once per template: quiet, no crash debugger, no 2 s window
# closes without a window manager, no audio driver, no menu builder. Usage: prefix.sh DIR
# Later callers copy the template instead of booting again (1 s instead of 7 s).
set -euo pipefail
dir=$1
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$(dirname "$dir")"
exec 9>"$dir.lock"
flock 9
if [ -f "$dir/.ready" ]; then exit 0; fi
rm -rf "$dir"
export WINEPREFIX="$dir" WINEDEBUG=-all,err+all WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe,winedbg.exe=d"
log=$dir.log
: >"$log"
fail() { echo "prefix: $1 failed for $dir; Wine said: $(tail -n 8 "$log")" >&2; exit 1; }
# The first start makes the prefix; its server ends on its own once the boot is done.
started=$EPOCHREALTIME
status=0
wineboot -i >>"$log" 2>&1 || status=$?
[ "$status" -eq 0 ] || fail "wineboot -i (exit status $status after $(awk -v a="$started" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.2f", b - a }') s)"
wineserver -w
# One server for all the settings, so that none starts while a server winds down.
source "$here/server.sh"
wine_server_start "$log" || fail "the server start"
trap wine_server_stop EXIT
reg() { "$here/run-windows.py" reg add "$@" /f >>"$log" 2>&1 || fail "reg add $*"; }
reg 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\AeDebug' /v Debugger /t REG_SZ /d ''
reg 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\AeDebug' /v Auto /t REG_SZ /d '1'
reg 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N
reg 'HKCU\Software\Wine\Drivers' /v Audio /t REG_SZ /d ''
reg 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0
# The menu builder is switched off (WINEDLLOVERRIDES): its start at each boot would only log an error.
"$here/run-windows.py" reg delete 'HKLM\Software\Microsoft\Windows\CurrentVersion\RunServices' /v winemenubuilder /f >>"$log" 2>&1 ||
  fail "reg delete of the menu builder's start"
# The registry files are written as the server ends.
wine_server_stop
trap - EXIT
touch "$dir/.ready"
