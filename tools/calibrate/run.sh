#!/usr/bin/env bash
# Builds the calibration optimised, plays every level at the four skills on all cores (or
# --jobs=N) and rewrites tools/datagen/LevelNumbers.txt; prints the table with the rules each
# level breaks, and what changed. Arguments go to the tool: --seeds=N (9), --jobs=N,
# --levels=S001,X015,C1,...
set -euo pipefail
cd "$(dirname "$0")/../.."
cmake -S . -B build/calibrate -G Ninja -DCMAKE_BUILD_TYPE=Release -DVORN_TESTS=OFF -DVORN_BENCH=OFF >/dev/null
cmake --build build/calibrate -j "$(nproc)" --target calibrate
build/calibrate/tools/calibrate/calibrate --table=tools/datagen/LevelNumbers.txt "$@"
echo "Rebuild to write the data set with the new numbers."
