#!/usr/bin/env bash
# fixed-layout.sh COMMAND [ARG...]: runs COMMAND, and every Wine program it starts, with address
# randomization off.
#
# Debian's Wine has no preloader, so nothing holds the addresses Windows programs need before
# the Linux loader has placed Wine's heap. The kernel starts a program's heap anywhere in the
# 1 GB after its image, and Wine's loader sits at 0x7d000000: about one start in 7700, its heap
# covers 0x7ffe0000, where every Windows process keeps its shared user data, and the program
# ends at once with exit status 1 ("failed to map the shared user data: c0000018", and nothing
# at all with Wine's errors off). Without randomization the heap starts right after the loader.
#
# Where the personality cannot be set (a container's seccomp filter may forbid it), COMMAND
# runs as it is, this says so once, and FIXED_ADDRESS_LAYOUT tells it to the tests.
set -euo pipefail
if [ -z "${FIXED_ADDRESS_LAYOUT:-}" ]; then
  if setarch -R true 2>/dev/null; then
    export FIXED_ADDRESS_LAYOUT=1
    exec setarch -R "$@"
  fi
  export FIXED_ADDRESS_LAYOUT=unavailable
  echo "fixed-layout: address randomization cannot be switched off here (setarch -R failed);" \
    "about one Wine start in 7700 may end at once with 'failed to map the shared user data'" >&2
fi
exec "$@"
