#!/usr/bin/env bash
# The Windows 9x password check: with the prefix reporting Windows 98, "ScreenSaveUsePassword"
# set and a test double of PASSWORD.CPL beside the program, ending the saver asks the password;
# a refused one keeps it running (the suspend notice no longer ends it, the next mouse move asks
# again), a right one ends it.
set -uo pipefail
source "$(dirname "$0")/integration.sh"
bench_init "$WORKROOT/password" 1024x768x24 || exit 1

app=$BENCH_WORK/app
mkdir -p "$app"
cp "$SCR" "$app/Vastrel3D.scr"
cp "$PASSWORD_CPL" "$app/PASSWORD.CPL"
SCR=$app/Vastrel3D.scr
calls() { if [ -f "$app/password-calls.txt" ]; then grep -c asked "$app/password-calls.txt"; else echo 0; fi; }
answer() { printf '%s' "$1" >"$app/password-answer.txt"; }

bench_reg_add 'HKCU\Control Panel\Desktop' ScreenSaveUsePassword REG_DWORD 1

# On the prefix's own Windows version the check is not loaded: a key ends the saver unasked.
start_saver /s
bench_check "not on Windows 9x: the saver starts" wait_loaded
bench_helper post key 32 >/dev/null
bench_check "  ... a key ends it" saver_closed
bench_check "  ... without asking the password" test "$(calls)" = 0

bench_reg_add 'HKCU\Software\Wine' Version REG_SZ win98
bench_reg_add "$SETTINGS_KEY" ExitOnMouseMove REG_DWORD 2
answer 0
start_saver /s
bench_check "on Windows 98: the saver starts" wait_loaded
bench_check "a key is handled" bench_helper post --send key 32
bench_check "  ... the password was asked once" test "$(calls)" = 1
bench_check "  ... refused, the saver keeps running" saver_alive
bench_check "the suspend notice is handled" bench_helper post --send suspend
bench_check "  ... it does not end the saver while the check is loaded" saver_alive
bench_check "  ... nor does it ask" test "$(calls)" = 1
# A refused password leaves no mouse moves to spare: the very next one asks again.
bench_check "one mouse move is handled" bench_helper post --send mousemove 1
bench_check "  ... it asks the password again" test "$(calls)" = 2
bench_check "  ... refused, the saver keeps running" saver_alive
answer 1
bench_check "a click is posted" bench_helper post click left
bench_check "  ... the right password ends the saver" saver_closed
bench_check "  ... after one more question" test "$(calls)" = 3

# The password change finds no MPR.DLL entry under Wine and must end quietly.
bench_start change "$SCR" /a 1234
bench_check "/a ends by itself" bench_wait_gone "$BENCH_PID" "$END_SECONDS"
bench_finish
