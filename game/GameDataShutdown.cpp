/*
 * Forwards each shutdown call to the singleton that holds the data; PalvoGame::Finalize sets the
 * order of the calls.
 */
#include "game/GameDataShutdown.h"

#include "game/data/Inventory.h"
#include "game/data/MapData.h"
#include "game/data/PartyData.h"
#include "game/event/EventState.h"

namespace palvo {

void ReleasePartyData() { PartyData::Instance().Release(); }
void ReleaseInventory() { Inventory::Instance().Release(); }

void ClearEventState() { EventState::Instance().Clear(); }
void ShutdownMapData() { MapData::Instance().Shutdown(); }

}  // namespace palvo
