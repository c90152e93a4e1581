#!/usr/bin/env bash
# Builds every test with AddressSanitizer and UndefinedBehaviorSanitizer and runs them headless; then builds the
# test programs that run threads (the loading screen's worker, the audio device, the sound thread) with
# ThreadSanitizer in a second folder and runs them again.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
lv_install_packages
lv_build "$LV_ROOT/build-test" -DCMAKE_BUILD_TYPE=Debug -DLUMIVANE_SANITIZE=ON -DLUMIVANE_BENCH=OFF
(cd "$LV_ROOT/build-test" && ctest --output-on-failure -j "$(nproc)")
lv_build "$LV_ROOT/build-tsan" -DCMAKE_BUILD_TYPE=Debug -DLUMIVANE_SANITIZE_THREAD=ON -DLUMIVANE_BENCH=OFF
# The whole-battle runs (every general enemy's, the characters' real-scene fights, the battle replays) add no
# thread of their own and take minutes under ThreadSanitizer; the AddressSanitizer run above covers them, and so
# the replays of the story and of the side of the game.
(cd "$LV_ROOT/build-tsan" && ctest --output-on-failure -j "$(nproc)" -E '^(GeneralEnemyBattle|GeneralEnemyInController|CharaFight|Parties/PartyCardFight|Replays/BattleReplay|BattleReplayDrawing|Story/StoryReplay|Sides/SideReplay)\.')
