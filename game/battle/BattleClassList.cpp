// Every battle class of the game in the class table: one line per class, added by the issue that builds it.
// Party and enemy characters: SetRow(id, {&CreateUnitOf<Class>, nullptr}); the placeholders and the general
// enemy add their hooks beside their rows.
#include "game/battle/BattleClassTable.h"

namespace palvo::battle {

void RegisterBattleClasses() {
    BattleClassTable& table = BattleClassTable::Instance();
    table.Clear();
}

}  // namespace palvo::battle
