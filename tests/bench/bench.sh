# The Wine test bench that the integration tests source (bash).
#
#   bench_init WORKDIR WxHxD    own Xvfb, a fresh WINEPREFIX copied from the template with one
#                               wineserver for the test's whole life, the EXIT trap
#   bench_start NAME EXE ARG..  runs EXE under Wine in WORKDIR/run; BENCH_PID is the PID of its run
#   bench_program_pid NAME      the Linux PID of NAME's program itself (for signals)
#   bench_wait_gone PID SECS    waits for a run to end; BENCH_EXIT is the exit code Windows gave
#   bench_call NAME EXE ARG..   runs EXE under Wine and waits for it; its stdout, CR LF made plain
#   bench_helper ARG..          bench_call of the helper program (find, post, parent, d3dloop)
#   bench_restart_wine          ends every program of the prefix and starts its server again
#   bench_wait_for NAME SECS COMMAND..      polls until COMMAND succeeds, while NAME runs
#   bench_wait_line NAME FILE PATTERN SECS  waits for a line NAME writes to FILE
#   bench_find_window NAME MS [--child-of HWND]  waits for the window of NAME; sets BENCH_HWND,
#                               BENCH_RECT and BENCH_CLIENT (l,t,r,b on the screen), BENCH_STYLE, BENCH_EXSTYLE
#   bench_screenshot FILE, bench_wait_screen NAME FILE SECS TEST.., bench_wait_drawn NAME FILE SECS WxH+X+Y,
#   bench_pixel FILE X Y, bench_mean FILE WxH+X+Y, bench_colours FILE WxH+X+Y
#   bench_key KEY, bench_click BUTTON X Y   real X input through xdotool
#   bench_reg_query KEY VALUE, bench_reg_add KEY VALUE TYPE DATA
#   bench_check DESCRIPTION COMMAND..       one reported check; bench_finish exits with the verdict
#   bench_report                what every program the bench ran did (a failing check prints it)
#
# Every Windows program runs through tests/wine/run-windows.py, so it is judged by the exit code
# Windows reports for it, not by how Wine's Linux process of it ended.
# Every process started here is ended by its PID, and the prefix's wineserver with -k, by the trap.
# Waits poll for a condition with a bound; nothing relies on a fixed sleep being long enough. A wait
# for what a program makes (a line, a window, a picture) names that program (- for none) and ends
# at once when it has ended: what it would have made can no longer come.

bench_here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$bench_here/xvfb.sh"
source "$bench_here/../wine/server.sh"
bench_runner=$bench_here/../wine/run-windows.py

BENCH_PIDS=()
BENCH_WATCHERS=()
BENCH_FAILURES=0
BENCH_REPORTED=0
# The latest start of each name: its PID, when it started (EPOCHREALTIME), its command line and
# where its marks are; and the marks of each start by its PID.
declare -gA BENCH_START_PID BENCH_START_TIME BENCH_START_COMMAND BENCH_START_MARKS BENCH_MARKS_OF
BENCH_START_NAMES=()
BENCH_STARTS=0
BENCH_POLL=0.05

# The template prefix lives beside the work folders of one build tree (or at BENCH_TEMPLATE),
# so it is booted once per build and copied for each test.
bench_init() {
  BENCH_WORK=$1
  local size=$2 template
  # A prefix inherited from the caller is shared with other tests: never touch it.
  unset WINEPREFIX
  BENCH_PREFIX=
  # A run killed outright (a ctest timeout) leaves its persistent server behind: end it first.
  if [ -d "$BENCH_WORK/prefix" ]; then
    WINE_SERVER_PREFIX=$BENCH_WORK/prefix
    wine_server_stop
  fi
  rm -rf "$BENCH_WORK"
  mkdir -p "$BENCH_WORK/run"
  BENCH_RUN=$BENCH_WORK/run
  trap bench_cleanup EXIT
  trap 'exit 130' INT TERM
  xvfb_start "$size" || return 1
  # Wine's own error messages stay on: they tell why a program gave no sign (the wine launcher
  # is only quiet about its 32-bit hint when the setting starts with -all).
  export WINEDEBUG=-all,err+all WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe,winedbg.exe=d"
  template=${BENCH_TEMPLATE:-$(dirname "$BENCH_WORK")/wine-template}
  "$bench_here/../wine/prefix.sh" "$template" || { echo "bench: the Wine prefix $template could not be made" >&2; return 1; }
  BENCH_PREFIX=$BENCH_WORK/prefix
  cp -a "$template" "$BENCH_PREFIX" || return 1
  export WINEPREFIX=$BENCH_PREFIX
  wine_server_start "$BENCH_WORK/wineserver.err"
}

bench_restart_wine() {
  wine_server_stop
  wine_server_start "$BENCH_WORK/wineserver.err"
}

bench_cleanup() {
  local status=$? pid mark
  # A script that fails outside bench_check still tells what its programs did.
  if [ "$status" -ne 0 ] && [ "$status" -ne 130 ] && [ "$BENCH_REPORTED" = 0 ] && [ -n "${BENCH_WORK:-}" ]; then
    echo "bench: exit status $status"
    bench_report
  fi
  for mark in "$BENCH_WORK"/starts/*.pid; do # a test may hold its saver stopped
    pid=$(cat "$mark" 2>/dev/null) && kill -CONT "$pid" 2>/dev/null || true
  done
  # A run hands the signal on to its program.
  for pid in "${BENCH_PIDS[@]}"; do
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  BENCH_PIDS=()
  for pid in "${BENCH_WATCHERS[@]}"; do wait "$pid" 2>/dev/null || true; done
  BENCH_WATCHERS=()
  if [ -n "${BENCH_PREFIX:-}" ]; then
    wine_server_stop
    # A prefix copy is 700 MB: it goes with its test; the logs stay in the work folder.
    rm -rf "$BENCH_PREFIX"
  fi
  xvfb_stop
}

# bench_start NAME EXE ARG...: stdout and stderr go to WORKDIR/NAME.out and NAME.err. Each start
# has marks of its own, WORKDIR/starts/NAME.N.*: the Linux PID of the program (.pid), the exit code
# Windows gave it (.code) and the moment its run ended (.ended), for the waits and the report. An
# earlier start of the name may still be ending, so it must not mark the new one.
bench_start() {
  local name=$1 marks
  shift
  BENCH_STARTS=$((BENCH_STARTS + 1))
  marks=$BENCH_WORK/starts/$name.$BENCH_STARTS
  mkdir -p "$BENCH_WORK/starts"
  ( cd "$BENCH_RUN" && exec "$bench_runner" --pid-file "$marks.pid" --code-file "$marks.code" "$@" ) \
    >"$BENCH_WORK/$name.out" 2>"$BENCH_WORK/$name.err" &
  BENCH_PID=$!
  BENCH_PIDS+=("$BENCH_PID")
  BENCH_START_MARKS[$name]=$marks
  BENCH_MARKS_OF[$BENCH_PID]=$marks
  [ -n "${BENCH_START_PID[$name]:-}" ] || BENCH_START_NAMES+=("$name")
  BENCH_START_PID[$name]=$BENCH_PID
  BENCH_START_TIME[$name]=$EPOCHREALTIME
  BENCH_START_COMMAND[$name]="$(basename "$1") ${*:2}"
  ( tail --pid="$BENCH_PID" -s 0.05 -f /dev/null; echo "$EPOCHREALTIME" >"$marks.ended" ) >/dev/null 2>&1 &
  BENCH_WATCHERS+=($!)
}

bench_running() { kill -0 "$1" 2>/dev/null; }

# bench_ended NAME: the latest run of NAME has ended (never for -).
bench_ended() { [ "$1" != - ] && ! bench_running "${BENCH_START_PID[$1]:?bench: no program named $1 was started}"; }

# The run sees the program's process within moments of its start; it writes nothing when the
# program never started.
bench_program_pid() {
  local name=$1 deadline=$((SECONDS + 60))
  while [ ! -s "${BENCH_START_MARKS[$name]}.pid" ]; do
    if bench_ended "$name" || ((SECONDS > deadline)); then
      echo "bench: the process of $name was not seen" >&2
      return 1
    fi
    sleep "$BENCH_POLL"
  done
  cat "${BENCH_START_MARKS[$name]}.pid"
}

# bench_code MARKS: the exit code Windows gave the run whose marks these are, or "none".
bench_code() { cat "$1.code" 2>/dev/null || echo none; }

# bench_stop_file NAME: for a Windows program run in the run folder, the path of the mark that
# NAME's latest run has ended, so that a wait of its own can stop there.
bench_stop_file() { echo "../${BENCH_START_MARKS[$1]#"$BENCH_WORK"/}.ended"; }

# bench_has_bits VALUE BITS: all the bits are set in the value (window styles).
bench_has_bits() { [ $(( ${1:-0} & $2 )) -eq $(( $2 )) ]; }

bench_wait_gone() {
  local pid=$1 deadline=$((SECONDS + $2))
  while ((SECONDS <= deadline)); do
    if ! bench_running "$pid"; then
      wait "$pid" 2>/dev/null || true
      BENCH_EXIT=$(bench_code "${BENCH_MARKS_OF[$pid]}")
      return 0
    fi
    sleep "$BENCH_POLL"
  done
  return 1
}

# bench_wait_for NAME SECS COMMAND...: polls until COMMAND succeeds, for at most SECS, and no
# longer than NAME runs. COMMAND is tried once more after its end was seen, so that what NAME
# made just before it ended still counts.
bench_wait_for() {
  local name=$1 deadline=$((SECONDS + $2)) ended
  shift 2
  while ((SECONDS <= deadline)); do
    ended=no
    bench_ended "$name" && ended=yes
    "$@" && return 0
    if [ "$ended" = yes ]; then
      echo "bench: the wait stopped: $name has ended, $(bench_seconds "${BENCH_START_TIME[$name]}" \
        "$(cat "${BENCH_START_MARKS[$name]}.ended" 2>/dev/null || echo "$EPOCHREALTIME")") s after its start"
      return 1
    fi
    sleep "$BENCH_POLL"
  done
  return 1
}

bench_file_has() { [ -f "$1" ] && tr -d '\r' <"$1" | grep -q -- "$2"; }
bench_wait_line() { bench_wait_for "$1" "$4" bench_file_has "$2" "$3"; }

# bench_call NAME EXE ARG...: runs EXE and hands on its stdout as plain lines (Windows programs
# write CR LF). Callers often run it in a command substitution, so what the report needs is kept in
# files: the latest call of each name in NAME.call (command, status, time), NAME.call.out and
# NAME.call.err; every call's stderr is appended to NAME.err.
bench_call() {
  local name=$1 started=$EPOCHREALTIME status
  shift
  # The status goes through a file, so that a caller's errexit and pipefail see only bench_call's.
  ( cd "$BENCH_RUN" && "$bench_runner" --code-file "$BENCH_WORK/$name.call.code" "$@"
    echo $? >"$BENCH_WORK/$name.call.status" ) 2>"$BENCH_WORK/$name.call.err" |
    tr -d '\r' | tee "$BENCH_WORK/$name.call.out"
  status=$(cat "$BENCH_WORK/$name.call.status")
  cat "$BENCH_WORK/$name.call.err" >>"$BENCH_WORK/$name.err"
  echo "$(basename "$1") ${*:2}: $(bench_describe_code "$(bench_code "$BENCH_WORK/$name.call")" "$status")" \
    "after $(bench_seconds "$started" "$EPOCHREALTIME") s" >"$BENCH_WORK/$name.call"
  return "$status"
}

# bench_describe_code CODE STATUS: the exit code Windows gave, or what the run said without one.
bench_describe_code() {
  if [ "$1" = none ]; then echo "no exit code from Windows (the run ended with status $2)"; else echo "exit code $1"; fi
}
bench_helper() { bench_call helper "$BENCH_HELPER" "$@"; }

# The helper gives up as soon as NAME's run has ended.
bench_find_window() {
  local line
  line=$(bench_helper find --wait "$2" --stop-file "$(bench_stop_file "$1")" "${@:3}") || { echo "$line" >&2; return 1; }
  BENCH_HWND=$(sed -n 's/.*hwnd=\([0-9]*\).*/\1/p' <<<"$line")
  BENCH_RECT=$(sed -n 's/.* rect=\([-0-9,]*\).*/\1/p' <<<"$line")
  BENCH_CLIENT=$(sed -n 's/.* client=\([-0-9,]*\).*/\1/p' <<<"$line")
  BENCH_STYLE=$(sed -n 's/.* style=\(0x[0-9a-f]*\).*/\1/p' <<<"$line")
  BENCH_EXSTYLE=$(sed -n 's/.* exstyle=\(0x[0-9a-f]*\).*/\1/p' <<<"$line")
  BENCH_WINDOW_LINE=$line
}

bench_screenshot() { import -display "$DISPLAY" -window root "$1"; }

# bench_wait_screen NAME FILE SECS TEST [ARG...]: takes screenshots into FILE until "TEST ARG... FILE"
# succeeds (a window paints some time after it is found).
bench_wait_screen() {
  local name=$1 file=$2 seconds=$3
  shift 3
  BENCH_POLL=0.2 bench_wait_for "$name" "$seconds" bench_screen_passes "$file" "$@"
}
bench_screen_passes() { local file=$1; shift; bench_screenshot "$file" && "$@" "$file"; }

# bench_wait_drawn NAME FILE SECS WxH+X+Y: once the log says loading is over, waits until the
# scene is being drawn in that area, and leaves that picture in FILE. The loading picture stands
# still and, when the message loop starts, gives way to the window's black background for a
# moment; the scene moves from frame to frame (its clock at least every second). So a picture is
# taken only once the area has changed twice since the first one taken here: a still picture, the
# loading picture among them, never passes, nor the black that follows it.
bench_wait_drawn() {
  BENCH_DRAWN_LAST= BENCH_DRAWN_CHANGES=-1
  BENCH_POLL=0.2 bench_wait_for "$1" "$3" bench_drawn_step "$2" "$4"
}
# One picture of the wait; the last picture's digest and the changes seen are kept between steps.
bench_drawn_step() {
  local now
  bench_screenshot "$1" || return 1
  now=$(convert "$1" -crop "$2" +repage -depth 8 rgb:- | md5sum)
  [ "$now" = "$BENCH_DRAWN_LAST" ] || BENCH_DRAWN_CHANGES=$((BENCH_DRAWN_CHANGES + 1))
  BENCH_DRAWN_LAST=$now
  [ "$BENCH_DRAWN_CHANGES" -ge 2 ]
}

# bench_pixel_near X Y "R G B" TOLERANCE FILE: the form bench_wait_screen calls.
bench_pixel_near() { bench_near "$(bench_pixel "$5" "$1" "$2")" "$3" "$4"; }

# Colours print as "R G B", 0 to 255.
bench_pixel() {
  convert "$1" -crop "1x1+$2+$3" +repage -depth 8 txt:- |
    sed -n 's/^0,0: *(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1 \2 \3/p'
}
bench_mean() {
  convert "$1" -crop "$2" +repage -scale '1x1!' -depth 8 txt:- |
    sed -n 's/^0,0: *(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1 \2 \3/p'
}
bench_colours() { convert "$1" -crop "$2" +repage -format '%k' info:; }

# bench_near "R G B" "R G B" TOLERANCE: every channel within the tolerance.
bench_near() {
  local a=($1) b=($2) tolerance=$3 i d
  for i in 0 1 2; do
    d=$((a[i] - b[i]))
    [ "${d#-}" -le "$tolerance" ] || return 1
  done
}

# Real input: XTEST events on the X server, delivered to the window under the pointer or with the focus.
bench_key() {
  local id
  id=$(xdotool search --name "Vastrel 3D Screensaver" 2>/dev/null | head -n 1)
  [ -n "$id" ] && xdotool windowfocus "$id" 2>/dev/null
  xdotool key "$1"
}
bench_click() { xdotool mousemove "$2" "$3" click "$1"; }

# Through bench_call, so that a registry step that gives no sign shows in the report too.
bench_reg_query() { bench_call reg reg query "$1" /v "$2" | awk -v name="$2" '$1 == name { print $3 }' | grep .; }
bench_reg_missing() { ! bench_reg_query "$1" "$2" >/dev/null; }
bench_reg_add() { bench_call reg reg add "$1" /v "$2" /t "$3" /d "$4" /f >/dev/null; }

bench_check() {
  local description=$1
  shift
  if "$@"; then
    echo "ok - $description"
  else
    echo "FAIL - $description"
    BENCH_FAILURES=$((BENCH_FAILURES + 1))
    bench_report
  fi
}

# bench_seconds START END: END - START (EPOCHREALTIME values) with two decimals.
bench_seconds() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", b - a }'; }

# bench_report_file LABEL FILE: the file's last lines, indented, or that it is empty.
bench_report_file() {
  local lines=0
  [ -f "$2" ] && lines=$(tr -d '\r' <"$2" | grep -c '' || true)
  if [ "${lines:-0}" -eq 0 ]; then
    echo "  |     $1: nothing"
  elif [ "$lines" -le 8 ]; then
    echo "  |     $1:"
    tr -d '\r' <"$2" | sed 's/^/  |       /'
  else
    echo "  |     $1, the last 8 of $lines lines:"
    tr -d '\r' <"$2" | tail -n 8 | sed 's/^/  |       /'
  fi
}

# What each program gave: whether it runs or when it ended and how, what it wrote (Wine's own
# error messages land in its stderr), then the helper-style calls and the prefix's wineserver.
bench_report() {
  local name pid now=$EPOCHREALTIME status ended call
  BENCH_REPORTED=1
  for name in "${BENCH_START_NAMES[@]}"; do
    pid=${BENCH_START_PID[$name]}
    echo "  | $name: ${BENCH_START_COMMAND[$name]}"
    if bench_running "$pid"; then
      echo "  |     still running, $(bench_seconds "${BENCH_START_TIME[$name]}" "$now") s after its start"
    else
      status=0
      wait "$pid" 2>/dev/null || status=$?
      ended=$(cat "${BENCH_START_MARKS[$name]}.ended" 2>/dev/null || true)
      echo "  |     ended ${ended:+$(bench_seconds "${BENCH_START_TIME[$name]}" "$ended") s after its start, }with" \
        "$(bench_describe_code "$(bench_code "${BENCH_START_MARKS[$name]}")" "$status")"
    fi
    bench_report_file stdout "$BENCH_WORK/$name.out"
    bench_report_file stderr "$BENCH_WORK/$name.err"
  done
  for call in "$BENCH_WORK"/*.call; do
    [ -f "$call" ] || continue
    name=${call##*/}
    echo "  | the last ${name%.call} call: $(cat "$call")"
    bench_report_file stdout "$call.out"
    bench_report_file stderr "$call.err"
  done
  if [ -n "${BENCH_PREFIX:-}" ]; then
    if wine_server_running; then echo "  | the prefix's wineserver runs"; else echo "  | the prefix's wineserver does not run"; fi
    bench_report_file "its messages" "$BENCH_WORK/wineserver.err"
  fi
}

bench_finish() {
  if [ "$BENCH_FAILURES" -gt 0 ]; then
    echo "$BENCH_FAILURES check(s) failed; files are in $BENCH_WORK"
    exit 1
  fi
  exit 0
}
