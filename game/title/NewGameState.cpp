#include "game/title/NewGameState.h"

#include "game/data/EnemyArrangement.h"
#include "game/data/GameFlags.h"
#include "game/data/Inventory.h"
#include "game/data/MapData.h"
#include "game/data/PartyData.h"
#include "game/data/PlayerState.h"
#include "game/event/EventState.h"

namespace palvo::title {

void ResetNewGameState() {
    EventState::Instance().Reset();
    GameFlags::Instance().Reset();
    // The inventory first: the party's new game equips the starting members from the item database it loads.
    Inventory::Instance().NewGame();
    PartyData::Instance().Initialize();
    PartyData::Instance().NewGame();
    PlayerState::Instance().Reset();
    MapData::Instance().Reset();
    EnemyArrangement::Instance().Clear();
}

}  // namespace palvo::title
