#!/usr/bin/env bash
# Records the game's play-throughs afresh with the test build: the project's input scripts in
# tests/game/demos/ drive the game in a window under an X server of the test's own while it
# records its input. Leaves the demo files in build/test/demos/ and the pictures of every screen
# they pass through, with their contact sheet, in build/test/screenshots/gallery/. A demo plays
# back with:  build/test/bin/quorvane2 -fastplay -demofile=build/test/demos/<name>.dmo
# (or "-play" in its own time), printing each level's result with "-printresults".
# With a name (first-levels, challenge or relax) only that play-through is recorded.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ ! -f build/test/CMakeCache.txt ]; then
  echo "configure the test build first, as tools/run-tests.sh does" >&2
  exit 1
fi
cmake --build build/test -j "$(nproc)" --target tests_game_demos quorvane2 quorvane2_data
VORN_PLAYTHROUGH="${1:-}" ctest --test-dir build/test -R '^PlayThroughTest$' --output-on-failure
ls -l build/test/demos/
echo "contact sheet: build/test/screenshots/gallery/contact-sheet.png"
