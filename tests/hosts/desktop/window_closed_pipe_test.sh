#!/usr/bin/env bash
# The window's outputs on a pipe whose reader has gone: its standard output piped into head, and
# the recording and the frame log on FIFOs whose reader leaves at once. Each run ends with status 1
# and one line naming the write that failed, not by SIGPIPE (status 141, nothing said).
# Usage: window_closed_pipe_test.sh SALON ASSET_DIR
set -uo pipefail

salon=$1
assets=$2
work=$(mktemp -d)
# shellcheck source=xvfb.sh
. "$(dirname "$0")/xvfb.sh"
cleanup() {
  stop_display
  rm -rf "$work"
}
trap cleanup EXIT
start_display "$work" || exit 1
export SDL_VIDEODRIVER=x11
export SDL_AUDIODRIVER=dummy
# As in the window test: SDL_Quit unloads the X11 client libraries, whose blocks then read as leaks.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

# Taps on the loading screen: each logs a line on standard output and one in the recording; the
# frame log gets a line a frame. Long enough that every output writes well after its reader left.
for _ in $(seq 300); do echo "tap 100 100"; done >"$work/taps.txt"

failed=0
check() {
  local what=$1 status=$2 expected=$3
  if [ "$status" -ne 1 ]; then
    echo "FAIL: $what: status $status, not 1"
    cat "$work/err"
    failed=1
  elif ! grep -qxF "$expected" "$work/err"; then
    echo "FAIL: $what: no line \"$expected\":"
    cat "$work/err"
    failed=1
  else
    echo "$what: status 1, \"$expected\""
  fi
}

"$salon" --assets "$assets" --script "$work/taps.txt" 2>"$work/err" | head -c 20 >/dev/null
check "standard output" "${PIPESTATUS[0]}" "salon: cannot write to standard output: Broken pipe"

for row in "--record:recording" "--frame-log:frame log"; do
  option=${row%%:*}
  name=${row#*:}
  fifo="$work/fifo"
  rm -f "$fifo"
  mkfifo "$fifo"
  head -c 0 "$fifo" &
  reader=$!
  "$salon" --assets "$assets" --script "$work/taps.txt" "$option" "$fifo" >/dev/null 2>"$work/err"
  status=$?
  wait "$reader"
  check "the $name" "$status" "salon: cannot write the $name $fifo: Broken pipe"
done
exit "$failed"
