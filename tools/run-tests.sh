#!/usr/bin/env bash
# Installs what is missing, builds everything with AddressSanitizer and UndefinedBehaviorSanitizer,
# builds the fuzz targets with clang and runs each briefly on its seeds, then runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh

jobs=$(nproc)
fuzzSeconds=${VORN_FUZZ_SECONDS:-5}

cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVORN_SANITIZE=ON
cmake --build build/test -j "$jobs"

CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DVORN_FUZZ=ON -DVORN_TESTS=OFF -DVORN_BENCH=OFF
cmake --build build/fuzz -j "$jobs" --target fuzz_all

for fuzzer in build/fuzz/tests/fuzz/*Fuzz; do
  name=$(basename "$fuzzer")
  work=$(mktemp -d)
  seeds=tests/fuzz/corpus/$name
  echo "== fuzzing $name for ${fuzzSeconds}s"
  if [ -d "$seeds" ]; then
    "$fuzzer" -max_total_time="$fuzzSeconds" -rss_limit_mb=2048 -print_final_stats=0 "$work" "$seeds" 2>"$work.log" \
      || { tail -n 60 "$work.log"; exit 1; }
  else
    "$fuzzer" -max_total_time="$fuzzSeconds" -rss_limit_mb=2048 "$work" 2>"$work.log" \
      || { tail -n 60 "$work.log"; exit 1; }
  fi
  rm -rf "$work" "$work.log"
done

# Window tests also run against a real X server; without a display one is started for the run.
if [ -z "${DISPLAY:-}" ] && command -v Xvfb >/dev/null; then
  Xvfb :97 -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
  xvfbPid=$!
  trap 'kill "$xvfbPid" 2>/dev/null || true' EXIT
  export DISPLAY=:97
  for _ in $(seq 50); do [ -e /tmp/.X11-unix/X97 ] && break; sleep 0.1; done
fi

ctest --test-dir build/test --output-on-failure -j "$jobs"
