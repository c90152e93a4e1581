/*
 * Makes a shown gauge follow the battle's spell gauge, capped at full: it climbs by one per
 * update.
 */
#include "game/battle/SpellMeter.h"

#include "engine/scene/ObjectConstants.h"
#include "game/battle/BattleKeys.h"
#include "game/battle/BattleState.h"

namespace palvo::battle {

void SpellMeter::Init() {
    target_ = 0;
    shown_ = 0;
    AddFlags(kovolib::kFlagPostPass);
}

void SpellMeter::Update() {
    const int32_t gauge = BattleState::Instance().GetSpellGauge();
    target_ = gauge < kSpellGaugeFull ? gauge : kSpellGaugeFull;
    // Any fall restarts the climb: going from 5 to 4 shows 0, then 1, 2, 3, 4.
    if (shown_ < target_) {
        ++shown_;
    } else if (target_ < shown_) {
        shown_ = 0;  // a reset gauge drops at once and climbs again
    }
}

}  // namespace palvo::battle
