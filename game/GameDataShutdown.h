#pragma once
// What the game's shutdown asks of the game-data, field and event modules that outlive the scenes. Each call
// has its place in PalvoGame::Finalize; a module that keeps nothing yet has nothing to give back.
namespace palvo {

// The party's status icons, icon quad and character palettes.
void ReleasePartyData();
// The item database and the owned items.
void ReleaseInventory();
// The event interpreter's state and saved position.
void ClearEventState();
// The field's map data.
void ShutdownMapData();

}  // namespace palvo
