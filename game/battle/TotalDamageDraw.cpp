/*
 * Follows the battle's damage total, enlarging the number on updates where it rose, and fades out
 * once the attack phase is over.
 */
#include "game/battle/TotalDamageDraw.h"

#include "engine/scene/ObjectConstants.h"
#include "game/battle/BattleBoard.h"
#include "game/battle/BattleState.h"

namespace palvo::battle {

void TotalDamageDraw::Init() {
    lastTotal_ = 0;
    spellFlag_ = 0;
    life_ = 1.0f;
    scale_ = kScale;
    SetPosition(-13.0f, 180.0f, 0.0f);
    AddFlags(kovolib::kFlagPostPass);
}

void TotalDamageDraw::Update() {
    const int32_t total = BattleState::Instance().GetTotalDamage();
    scale_ = kScale;
    if (total > lastTotal_) {
        scale_ = kPulseScale;
        if (current::IsSpellRunning()) spellFlag_ = 1;
    }
    lastTotal_ = total;
    if (!current::IsAttackPhase()) {
        // From 1.0 this lasts about 20 updates, and a return of the attack phase pauses the fade
        // without refilling it.
        life_ -= 0.05f;
        if (life_ <= 0.0f) {
            Kill();
            return;
        }
    }
    if (current::IsSpellChoiceOrEnd()) spellFlag_ = 0;
}

void TotalDamageDraw::Kill() {
    BattleState& state = BattleState::Instance();
    state.SetTotalDamage(0);
    // Unregisters only itself, so another display registered since then stays in place.
    if (state.GetTotalDamageDraw() == this) state.SetTotalDamageDraw(nullptr);
    Object::Kill();
}

}  // namespace palvo::battle
