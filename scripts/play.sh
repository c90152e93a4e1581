#!/usr/bin/env bash
# Builds the game and the data tool (no tests, no benchmarks), writes the data tree, then starts the game from
# that folder.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
lv_install_packages
BUILD="$LV_ROOT/build-release"
cmake -S "$LV_ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DLUMIVANE_TESTS=OFF -DLUMIVANE_BENCH=OFF
cmake --build "$BUILD" --target lumivane lumivane-data
GAME_DIR="$LV_ROOT/game-folder"
"$BUILD/tools/lumivane-data" "$GAME_DIR"
cd "$GAME_DIR"
exec "$BUILD/game/lumivane" "$@"
