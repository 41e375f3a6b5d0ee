#!/usr/bin/env bash
# run.sh BUILD_DIR SECONDS: configures and builds the fuzzers with clang in BUILD_DIR, then runs
# each for SECONDS on the seed corpus in tests/fuzz/corpus (new inputs go to BUILD_DIR/corpus, so
# the repository's corpus stays as it is). A crash, a sanitizer report or a failed check stops it
# with the input kept in BUILD_DIR/artifacts and a non-zero status.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$1 seconds=$2
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build "$build" -j "${FUZZ_BUILD_JOBS:-4}" --target fuzz_script fuzz_particles fuzz_png
mkdir -p "$build/artifacts"
status=0
for target in script particles png; do
  work="$build/corpus/$target"
  mkdir -p "$work"
  dict=()
  [ -f "$here/$target.dict" ] && dict=("-dict=$here/$target.dict")
  echo "fuzz_$target: $seconds s"
  if ! "$build/fuzz_$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$build/artifacts/$target-" "${dict[@]}" "$work" "$here/corpus/$target" \
    2>"$build/fuzz_$target.log"; then
    tail -n 60 "$build/fuzz_$target.log"
    echo "fuzz_$target found a fault; the input is in $build/artifacts" >&2
    status=1
  else
    grep -E '^stat::number_of_executed_units|^stat::peak_rss_mb' "$build/fuzz_$target.log" || true
  fi
done
exit $status
