#!/usr/bin/env bash
# check.sh format|tidy TOOL BUILD_DIR: runs clang-format or clang-tidy over the tracked C++ sources;
# any finding fails. Run from the top of the repo.
set -euo pipefail
mode=$1 tool=$2 build=$3
if ! git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  echo "not a git checkout: nothing to check"
  exit 0
fi
case "$mode" in
  format)
    git ls-files -z '*.cpp' '*.h' '*.hpp' | xargs -0 "$tool" --dry-run -Werror
    ;;
  tidy)
    # Translation units the build compiles; headers are checked through them. One file a run: the
    # static analyzer carries state from one file to the next within a run, and then reports
    # faults (an uninitialised va_list in engine/src/scene/format.cpp after director.cpp) that neither
    # file has on its own.
    # The web build's sources compile only with emscripten, outside this build's database.
    git ls-files -z 'engine/*.cpp' 'game/*.cpp' 'hosts/*.cpp' 'tools/*.cpp' ':!engine/backends/web/*' ':!hosts/web/*' |
      xargs -0 -n 1 -P "$(nproc)" "$tool" -p "$build" --quiet 2>/dev/null
    # They are checked through the web build's database, with the flags emscripten's compiler
    # adds itself, when that build is there.
    web=build/web
    if [ -f "$web/compile_commands.json" ] && command -v em-config >/dev/null; then
      sysroot="$(NODE_PATH=${NODE_PATH:-/usr/share/nodejs} em-config CACHE)/sysroot"
      git ls-files -z 'engine/backends/web/*.cpp' 'hosts/web/*.cpp' |
        xargs -0 -n 1 -P "$(nproc)" "$tool" -p "$web" --quiet --extra-arg=--target=wasm32-unknown-emscripten \
          --extra-arg=--sysroot="$sysroot" --extra-arg=-D__EMSCRIPTEN__ --extra-arg=-D_LIBCPP_ABI_VERSION=2 \
          --extra-arg=-isystem"$sysroot/include/compat" --extra-arg=-isystem"$sysroot/include/c++/v1" 2>/dev/null
    fi
    ;;
  *)
    echo "usage: check.sh format|tidy TOOL BUILD_DIR" >&2
    exit 2
    ;;
esac
echo "$mode: clean"
