#include "game/title/NewGameState.h"

#include "game/data/GameFlags.h"
#include "game/data/Inventory.h"
#include "game/data/PartyData.h"
#include "game/data/PlayerState.h"

namespace palvo::title {

void ResetNewGameState() {
    GameFlags::Instance().Reset();
    // The inventory first: the party's new game equips the starting members from the item database it loads.
    Inventory::Instance().NewGame();
    PartyData::Instance().Initialize();
    PartyData::Instance().NewGame();
    PlayerState::Instance().Reset();
}

}  // namespace palvo::title
