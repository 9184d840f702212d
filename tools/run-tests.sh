#!/usr/bin/env bash
# Installs what is missing, builds everything once with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer (the tests and the fuzz targets link the same instrumented libraries),
# runs each fuzz target briefly on its seeds, then runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh

jobs=$(nproc)
fuzzSeconds=${VORN_FUZZ_SECONDS:-2}

# A compiler cache, where there is one, makes a second run build only what changed, and serves a
# checkout in any folder: paths under the source root are hashed relative to it, and the working
# folder is left out of the hash (the tests learn the source root at run time, not from a path
# compiled in).
# Not the cache's depend mode: it saves the preprocessing of a new source, but a second checkout
# then found about a third of its sources in the cache.
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
  export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
fi

# Touching a fresh page of memory is slow on virtual machines; the compilers and tools take their
# heap in large pages instead (a tenth less time for a compile).
export GLIBC_TUNABLES="${GLIBC_TUNABLES:+$GLIBC_TUNABLES:}glibc.malloc.hugetlb=1"

# The libraries are shared, so each test program links only its own code; lld links them fastest.
# A folder configured with another compiler is configured afresh.
fresh=()
if [ -f build/test/CMakeCache.txt ] && ! grep -q '^CMAKE_CXX_COMPILER:FILEPATH=.*clang++' build/test/CMakeCache.txt; then
  fresh=(--fresh)
fi
CC=clang CXX=clang++ cmake "${fresh[@]}" -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DVORN_SANITIZE=ON -DVORN_FUZZ=ON -DBUILD_SHARED_LIBS=ON \
  -DCMAKE_EXE_LINKER_FLAGS=-fuse-ld=lld -DCMAKE_SHARED_LINKER_FLAGS=-fuse-ld=lld "${launcher[@]}"
cmake --build build/test -j "$jobs"

# Each target fuzzes for a fixed time on one core, so they run side by side, one per core.
fuzzOne() {
  local fuzzer=$1 name work seeds
  name=$(basename "$fuzzer")
  work=$(mktemp -d)
  seeds=tests/fuzz/corpus/$name
  echo "== fuzzing $name for ${fuzzSeconds}s"
  [ -d "$seeds" ] || seeds=
  if ! "$fuzzer" -max_total_time="$fuzzSeconds" -rss_limit_mb=2048 -print_final_stats=0 "$work" $seeds \
      2>"$work.log"; then
    echo "== $name failed"
    tail -n 60 "$work.log"
    return 1
  fi
  rm -rf "$work" "$work.log"
}
export -f fuzzOne
export fuzzSeconds
ls build/test/tests/fuzz/*Fuzz | xargs -P "$jobs" -I{} bash -c 'fuzzOne "$1"' _ {}

# Window tests also run against a real X server; without a display one is started for the run.
if [ -z "${DISPLAY:-}" ] && command -v Xvfb >/dev/null; then
  # The first display number no other server holds, so a run beside another one still starts.
  display=97
  while [ -e "/tmp/.X$display-lock" ] || [ -e "/tmp/.X11-unix/X$display" ]; do display=$((display + 1)); done
  # -noreset: the server would reset whenever its last client left, dropping the connections that
  # arrive meanwhile, and a test opening its window just then would find no display.
  Xvfb ":$display" -screen 0 1280x1024x24 -nolisten tcp -noreset >/dev/null 2>&1 &
  xvfbPid=$!
  trap 'kill "$xvfbPid" 2>/dev/null || true' EXIT
  export DISPLAY=":$display"
  for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$display" ] && break; sleep 0.1; done
fi

# A test that hangs fails after a bound instead of holding the run until CI gives up.
# Twice as many tests as cores: the window tests spend much of their time waiting on the game they
# started, its X server and its clock, and one per core left the cores idle a third of the time.
ctest --test-dir build/test --output-on-failure -j "$((jobs * 2))" --timeout 900
