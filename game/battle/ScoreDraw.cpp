#include "game/battle/ScoreDraw.h"

#include "engine/scene/ObjectConstants.h"
#include "game/battle/BattleState.h"

namespace palvo::battle {

void ScoreDraw::Init() {
    shown_ = 0;
    SetPosition(-260.0f, 250.0f, 0.0f);
    AddFlags(kovolib::kFlagPostPass);
}

void ScoreDraw::Update() {
    // In 64 bits: a score near the int32 limit must not overflow the comparisons.
    const int64_t score = BattleState::Instance().GetScore();
    const int64_t v = shown_;
    if (v >= score) return;
    shown_ += v + 1000 < score ? 100 : v + 100 < score ? 10 : 1;
}

}  // namespace palvo::battle
