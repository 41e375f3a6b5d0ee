#!/usr/bin/env bash
# Opens the real desktop window on an X display (a private Xvfb when DISPLAY is unset), plays it
# with desktop_play through the title into the hub and out, and checks what it printed and
# photographed. Then replays what the window recorded with the headless driver and compares the
# two traces, line for line.
# Usage: desktop_window_test.sh DESKTOP_PLAY SALON ASSET_DIR [KEEP_DIR]; KEEP_DIR receives the
# photo, the recording and both traces.
set -euo pipefail

player=$1
salon=$2
assets=$3
keep=${4:-}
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
# A mixer that plays into nothing: the sound code runs without a sound card.
export SDL_AUDIODRIVER=dummy
# SDL_Quit unloads the X11 client libraries, and what they still held then reads as leaked with no
# module to name it by. The backend's own leaks are checked by sdl_tests, which need no X.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

cd "$work"
# The second photo cannot be written: its name leads into a folder that does not exist.
ln -s "$work/no-such-folder/photo.png" salon-photo-002.png
status=0
"$player" "$assets" >out.txt 2>err.txt || status=$?
cat out.txt
cat err.txt >&2
if [ -n "$keep" ]; then
  [ -f salon-photo-001.png ] && cp salon-photo-001.png "$keep/desktop-title-photo.png"
  for f in play.txt window-trace.jsonl; do
    [ -f "$f" ] && cp "$f" "$keep/desktop-$f"
  done
fi
if [ "$status" -ne 0 ]; then
  echo "FAIL: desktop_play exited with $status"
  exit 1
fi
for screen in lodingscreen HelloWorld level_screen; do
  if ! grep -qx "scene: $screen" out.txt; then
    echo "FAIL: the window never showed $screen"
    exit 1
  fi
done
if ! grep -q '^photo: .*salon-photo-001.png$' out.txt; then
  echo "FAIL: P did not report the photo it saved"
  exit 1
fi
if ! grep -q "^warning: no photo at $work/salon-photo-002.png: ." err.txt; then
  echo "FAIL: the photo that could not be written was not reported with its path and the reason"
  exit 1
fi
echo "the window played into the hub and out, photographed the title and ended on the back key"

# The recording replayed headless on the launch surface gives the window's trace.
frame=$(sed -n '1s/.*--frame \([0-9]*x[0-9]*\).*/\1/p' play.txt)
if [ -z "$frame" ]; then
  echo "FAIL: the recording does not say its launch surface"
  head -n3 play.txt
  exit 1
fi
"$salon" --headless --frame "$frame" --assets "$assets" --script play.txt --trace replay-trace.jsonl
[ -n "$keep" ] && cp replay-trace.jsonl "$keep/desktop-replay-trace.jsonl"
if ! grep -q '"ev": *"end"' window-trace.jsonl; then
  echo "FAIL: the window's trace does not end with the game"
  exit 1
fi
if ! diff -u window-trace.jsonl replay-trace.jsonl; then
  echo "FAIL: the headless replay of the recording traced otherwise than the window"
  exit 1
fi
echo "the recording ($(grep -c . play.txt) lines) replayed headless gives the window's trace ($(grep -c . window-trace.jsonl) events)"
