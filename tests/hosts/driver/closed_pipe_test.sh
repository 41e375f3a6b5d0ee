#!/usr/bin/env bash
# The driver's trace on a pipe whose reader goes away: the run ends with status 1 and one line that
# names the trace and the reason, not by SIGPIPE (status 141, no word).
set -uo pipefail
salon=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
# Enough taps that their log lines overflow the pipe's buffer long after the reader left.
for _ in $(seq 3000); do echo "tap 100 100"; done >"$dir/taps.txt"
"$salon" --headless --assets "$dir" --script "$dir/taps.txt" 2>"$dir/err" | head -c 1 >/dev/null
status=${PIPESTATUS[0]}
if [ "$status" -ne 1 ]; then
  echo "status $status, not 1"; cat "$dir/err"; exit 1
fi
if ! grep -qx "salon: cannot write the trace to standard output: Broken pipe" "$dir/err"; then
  echo "no line naming the trace and the reason:"; cat "$dir/err"; exit 1
fi
echo "closed pipe: status 1, reason given"
