#!/usr/bin/env bash
# Opens the real desktop window on an X display (a private Xvfb when DISPLAY is unset), plays it
# into the title screen with desktop_play and checks what it printed and photographed.
# Usage: desktop_window_test.sh DESKTOP_PLAY ASSET_DIR [KEEP_DIR]; KEEP_DIR receives the photo.
set -euo pipefail

player=$1
assets=$2
keep=${3:-}
work=$(mktemp -d)
xvfb_pid=

cleanup() {
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

if [ -z "${DISPLAY:-}" ]; then
  if ! command -v Xvfb >/dev/null; then
    echo "FAIL: no DISPLAY and no Xvfb to make one (scripts/setup installs xvfb)"
    exit 1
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
    exit 1
  fi
  export DISPLAY=":$(head -n1 "$work/display")"
fi
export SDL_VIDEODRIVER=x11
# A mixer that plays into nothing: the sound code runs without a sound card.
export SDL_AUDIODRIVER=dummy
# SDL_Quit unloads the X11 client libraries, and what they still held then reads as leaked with no
# module to name it by. The backend's own leaks are checked by sdl_tests, which need no X.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

cd "$work"
status=0
"$player" "$assets" >out.txt 2>err.txt || status=$?
cat out.txt
cat err.txt >&2
if [ -n "$keep" ] && [ -f salon-photo-001.png ]; then
  cp salon-photo-001.png "$keep/desktop-title-photo.png"
fi
if [ "$status" -ne 0 ]; then
  echo "FAIL: desktop_play exited with $status"
  exit 1
fi
for screen in lodingscreen HelloWorld; do
  if ! grep -qx "scene: $screen" out.txt; then
    echo "FAIL: the window never showed $screen"
    exit 1
  fi
done
if ! grep -q '^photo: .*salon-photo-001.png$' out.txt; then
  echo "FAIL: P did not report the photo it saved"
  exit 1
fi
echo "the window played into the title screen, photographed it and ended on the back key"
