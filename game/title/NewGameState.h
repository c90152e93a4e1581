#pragma once
// The game state a new game starts from, made afresh each time the title screen opens: the event interpreter,
// the game flags, the inventory's new-game contents, the party data (every character's .cfg with its portrait
// tables, the palettes and the status icons) with the new-game party, the player state, the per-place field
// data and the field enemies. A loaded save then replaces what it holds. Main thread, with the start-up
// archives loaded and the device made.
namespace palvo::title {

void ResetNewGameState();

}  // namespace palvo::title
