#!/usr/bin/env bash
# Builds the locales the JVM host test runs under into DIR (for LOCPATH), from the sources of
# Debian's `locales` package, and checks that each one loads and writes a decimal comma, so that
# a test under it cannot pass on a C locale taken by mistake.
set -euo pipefail
dir=$1
shift
mkdir -p "$dir"
for name in "$@"; do  # de_DE.UTF-8 ...
  if [ ! -d "$dir/$name" ]; then
    localedef --no-archive -i "${name%%.*}" -f UTF-8 "$dir/$name" 2>"$dir/$name.log" || true
  fi
  point=$(LOCPATH=$dir LC_ALL=$name locale decimal_point 2>/dev/null || true)
  if [ "$point" != "," ]; then
    echo "locale $name does not load from $dir (decimal point \"$point\"):"; cat "$dir/$name.log" 2>/dev/null
    exit 1
  fi
done
echo "locales ready in $dir: $*"
