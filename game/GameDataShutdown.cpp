#include "game/GameDataShutdown.h"

#include "game/data/Inventory.h"
#include "game/data/MapData.h"
#include "game/data/PartyData.h"

namespace palvo {

void ReleasePartyData() { PartyData::Instance().Release(); }
void ReleaseInventory() { Inventory::Instance().Release(); }

// The event interpreter is not part of the game yet; the body becomes its release call when it arrives.
void ClearEventState() {}
void ShutdownMapData() { MapData::Instance().Shutdown(); }

}  // namespace palvo
