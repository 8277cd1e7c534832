# Starts and stops an Xvfb of our own on a free display (sourced by scripts and tests).
# xvfb_start WxHxD sets DISPLAY and XVFB_PID; xvfb_stop ends that Xvfb by its PID.
# Xvfb picks the display itself (-displayfd), so parallel starts never share one.
xvfb_start() {
  local size=$1 numberfile n i
  numberfile=$(mktemp)
  Xvfb -displayfd 3 -screen 0 "$size" +extension GLX -nolisten tcp 3>"$numberfile" >/dev/null 2>&1 &
  XVFB_PID=$!
  for i in $(seq 1 200); do
    n=$(head -n 1 "$numberfile" 2>/dev/null)
    if [ -n "$n" ] && [ -e "/tmp/.X11-unix/X$n" ]; then
      rm -f "$numberfile"
      export DISPLAY=":$n"
      return 0
    fi
    kill -0 "$XVFB_PID" 2>/dev/null || break
    sleep 0.05
  done
  rm -f "$numberfile"
  kill "$XVFB_PID" 2>/dev/null || true
  XVFB_PID=
  echo "xvfb: no display could be started" >&2
  return 1
}
xvfb_stop() {
  if [ -n "${XVFB_PID:-}" ]; then kill "$XVFB_PID" 2>/dev/null || true; wait "$XVFB_PID" 2>/dev/null || true; XVFB_PID=; fi
}
