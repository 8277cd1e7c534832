#!/usr/bin/env bash
# A Windows program of the tests is judged by the exit code Windows reports for it, on each path
# that runs one: the ctest emulator (run-under-wine.sh), bench_call and bench_start. A non-zero
# code fails, a code whose low byte is 0 too, and so does a fault in the program's own code at its
# exit, a program that cannot be started, and a run from which no code came back; a program whose
# Linux exit outlasts the moment Wine kills it after its Windows end passes, and so it does when
# its waiter is killed the same way.
# Usage: exit-codes.sh FIXTURE SLOW_EXIT_LIBRARY WORKROOT
set -uo pipefail
fixture=$1
slow=$2
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../bench/bench.sh"
bench_init "$3/exit-codes" 640x480x24 || exit 1
said=$BENCH_WORK/said

# Each path runs the command, leaves what it printed in $said and succeeds when the run passed.
through_emulator() { "$here/run-under-wine.sh" "$@" >"$said" 2>&1; }
through_call() {
  local status=0
  bench_call case "$@" >"$said" || status=$?
  cat "$BENCH_WORK/case.call.err" >>"$said"
  return "$status"
}
through_start() {
  bench_start case "$@"
  bench_wait_gone "$BENCH_PID" 60
  cat "$BENCH_WORK/case.out" "$BENCH_WORK/case.err" >"$said"
  [ "${BENCH_EXIT:-}" = 0 ]
}

# said_all PATTERN~PATTERN...: every pattern matches a line of what the run printed.
said_all() {
  local pattern
  IFS='~' read -ra patterns <<<"$1"
  for pattern in "${patterns[@]}"; do grep -qE -- "$pattern" "$said" || return 1; done
}

# with_environment "NAME=VALUE ..." COMMAND...: COMMAND with those variables exported, - for none.
# They are the function's own, so the launcher's EXIT_CODE_WAITER comes back after the case.
with_environment() {
  local assignments=$1 assignment
  shift
  [ "$assignments" = - ] && assignments=
  for assignment in $assignments; do local -x "$assignment"; done
  "$@"
}

slowed="SLOW_LINUX_EXIT_MS=700 LD_PRELOAD=$slow"
while IFS='|' read -r description environment command verdict patterns; do
  environment=${environment//SLOWED/$slowed}
  environment=${environment//FIXTURE/$fixture}
  read -ra words <<<"${command//FIXTURE/$fixture}"
  for path in emulator call start; do
    outcome=fails
    with_environment "$environment" "through_$path" "${words[@]}" && outcome=passes
    bench_check "$description: through the $path it $verdict" test "$outcome" = "$verdict"
    bench_check "  ... and the run says so" said_all "$patterns"
  done
done <<'CASES'
a program that returns 0|-|FIXTURE return 0|passes|^fixture: returning 0 \(stdout\)~^fixture: returning 0 \(stderr\)
a program that returns 3|-|FIXTURE return 3|fails|^run-windows: exit-code-fixture\.exe ended with exit code 3 after [0-9.]+ s$
a code whose low byte is 0|-|FIXTURE return 256|fails|ended with exit code 256 after
a fault in its own code at its exit|-|FIXTURE crash-at-exit|fails|ended with exit code 0xC0000005 \(an access violation\) after
a Linux exit slowed past Wine's kill after its Windows end|SLOWED|FIXTURE return 0|passes|^fixture: returning 0 \(stdout\)~exit-code-fixture\.exe: Windows reports exit code 0; its Linux process was killed by SIGKILL \(status 137\) [0-9.]+ s after that~its waiter's Linux process was killed by SIGKILL \(status 137\) after it had reported exit code 0
a slowed program that returns 3|SLOWED|FIXTURE return 3|fails|ended with exit code 3 after~Windows reports exit code 3; its Linux process was killed by SIGKILL
a program that does not exist|-|/nonexistent/none.exe|fails|^run-windows: none\.exe could not be started: Windows error [0-9]+$
a run from which no exit code comes back|EXIT_CODE_WAITER=FIXTURE|FIXTURE return 0|fails|^run-windows: exit-code-fixture\.exe: no exit code came back from Windows: its waiter ended with status 2 after
CASES
bench_finish
