#!/usr/bin/env bash
# Builds and starts the game.
set -euo pipefail
echo "The game cannot start yet: its game application and screens are still being built." >&2
exit 1
