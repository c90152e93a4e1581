/*
 * Binds a status panel to its unit and place; Init clears both, so Attach has to come after Init
 * for the binding to last.
 */
#include "game/battle/PlayerStatus.h"

#include "engine/scene/ObjectConstants.h"
#include "game/battle/BattleUnit.h"

namespace palvo::battle {

void PlayerStatus::Init() {
    AddFlags(kovolib::kFlagPostPass);
    unit_.Reset();
    panelPosition_.Clear();
}

void PlayerStatus::Attach(BattleUnit* unit, const kovolib::Vec3& panelPosition) {
    unit_ = unit;
    panelPosition_ = panelPosition;
}

BattleUnit* PlayerStatus::GetUnit() const { return unit_.Get(); }

}  // namespace palvo::battle
