#!/usr/bin/env bash
# Installs what is missing, builds the game optimised in build/rel (the build also generates the
# game's data and packs it beside the program) and starts it in a window with sound. Arguments go
# to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
cmake -S . -B build/rel -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORN_TESTS=OFF -DVORN_BENCH=OFF
cmake --build build/rel -j "$(nproc)" --target quorvane2 quorvane2_data
exec build/rel/bin/quorvane2 "$@"
