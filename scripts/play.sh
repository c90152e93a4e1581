#!/usr/bin/env bash
# Builds the game and its data tree, then starts the game from that folder.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
lv_install_packages
lv_build "$LV_ROOT/build-release" -DCMAKE_BUILD_TYPE=Release -DLUMIVANE_TESTS=OFF
GAME_DIR="$LV_ROOT/game-folder"
"$LV_ROOT/build-release/tools/lumivane-data" "$GAME_DIR"
cd "$GAME_DIR"
exec "$LV_ROOT/build-release/game/lumivane" "$@"
