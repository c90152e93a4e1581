/*
 * Takes the member's record and data into the figure, then sets motion 3.
 */
#include "game/menu/FormationUnit.h"

namespace palvo::menu {

void FormationUnit::SetMember(const StatusRecord& record, const CharacterData& data) {
    TakeMember(record, data);
    SetMotion(3);
}

}  // namespace palvo::menu
