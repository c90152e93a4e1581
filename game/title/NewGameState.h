#pragma once
// The game state a new game starts from, made afresh each time the title screen opens: the game flags, the
// inventory's new-game contents, the party data (every character's .cfg with its portrait tables, the
// palettes and the status icons) with the new-game party, and the player state. A loaded save then replaces
// what it holds. Main thread, with the start-up archives loaded and the device made.
namespace palvo::title {

void ResetNewGameState();

}  // namespace palvo::title
