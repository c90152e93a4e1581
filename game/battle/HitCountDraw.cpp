/*
 * Compares the battle's hit count with the last one seen on each update; a rise restarts the
 * countdown that holds the larger scale.
 */
#include "game/battle/HitCountDraw.h"

#include "engine/scene/ObjectConstants.h"
#include "game/battle/BattleState.h"

namespace palvo::battle {

void HitCountDraw::Init() {
    pulseTimer_ = 0;
    shown_ = 0;
    scale_ = kScale;
    offset_ = 0.0f;
    SetPosition(-290.0f, -130.0f, 0.0f);
    AddFlags(kovolib::kFlagPostPass);
}

void HitCountDraw::Update() {
    const int32_t count = BattleState::Instance().GetHitCount();
    if (count > shown_) {
        pulseTimer_ = kPulseFrames;
        scale_ = kPulseScale;
    } else if (pulseTimer_ > 0 && --pulseTimer_ == 0) {
        scale_ = kScale;
    }
    // Stored after a fall too, so the next hit counts as a rise again.
    shown_ = count;
}

}  // namespace palvo::battle
