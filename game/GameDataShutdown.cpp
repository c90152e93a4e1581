#include "game/GameDataShutdown.h"

namespace palvo {

// The party data, the inventory, the event interpreter and the map data are not part of the game yet; each
// body becomes the module's own release call when the module arrives.
void ReleasePartyData() {}
void ReleaseInventory() {}
void ClearEventState() {}
void ShutdownMapData() {}

}  // namespace palvo
