#include "game/GameDataShutdown.h"

#include "game/data/Inventory.h"
#include "game/data/PartyData.h"

namespace palvo {

void ReleasePartyData() { PartyData::Instance().Release(); }
void ReleaseInventory() { Inventory::Instance().Release(); }

// The event interpreter and the map data are not part of the game yet; each body becomes the module's own
// release call when the module arrives.
void ClearEventState() {}
void ShutdownMapData() {}

}  // namespace palvo
