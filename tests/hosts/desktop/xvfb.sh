# Sourced by the window tests: an X display for the window, a private Xvfb when DISPLAY is unset.
# `start_display WORK` sets DISPLAY (Xvfb's log and display number go into WORK); `stop_display`
# ends the Xvfb it started, if any.
xvfb_pid=

start_display() {
  local work=$1
  if [ -n "${DISPLAY:-}" ]; then
    return 0
  fi
  if ! command -v Xvfb >/dev/null; then
    echo "FAIL: no DISPLAY and no Xvfb to make one (scripts/setup installs xvfb)"
    return 1
  fi
  # Xvfb picks a free display number itself and writes it to fd 3.
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.1
  done
  if [ ! -s "$work/display" ]; then
    echo "FAIL: Xvfb did not start"
    cat "$work/xvfb.log"
    return 1
  fi
  export DISPLAY=":$(head -n1 "$work/display")"
}

stop_display() {
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
}
