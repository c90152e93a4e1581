// Fenna's spell card: both fighters fade out and reappear at their formation centres while the camera pulls
// back, the long effect plays (she fades out again at 180), and eight strikes land three frames apart.
#include "game/battle/BattleCamera.h"
#include "game/battle/BattleState.h"
#include "game/battle/chara/Fenna.h"

namespace palvo::battle {
namespace {

constexpr int32_t kGatherFrames = 30;
constexpr int32_t kFadeOutAt = 180;
constexpr int32_t kFirstHitFrom = 355;
constexpr int32_t kHitEvery = 3;
constexpr float kCameraDepth = -1000.0f;

}  // namespace

void Fenna::SpellGather() {
    spellRunner_.Set(&Fenna::SpellShow);
    stateFrames_ = 0;
    spellHits_ = 0;
    damageMultiplier_ = 0.5f;
    GatherForCard(true, kCameraDepth);
}

void Fenna::SpellShow() {
    StepMotion(true);
    if (stateFrames_ <= kGatherFrames) return;
    spellRunner_.Set(&Fenna::SpellBarrage);
    stateFrames_ = 0;
    spellEffect_ = StageAtCentres("eff_fena_spell_00");
}

void Fenna::SpellBarrage() {
    StepMotion(true);
    if (stateFrames_ == kFadeOutAt) Hide();
    if (stateFrames_ >= kFirstHitFrom && stateFrames_ % kHitEvery == 0 && spellHits_ < kSpellHits) {
        HitTarget(false);
        ++spellHits_;
        if (BattleCamera* camera = BattleState::Instance().GetCamera()) camera->Shake(10.0f, 0.8f, 10);
    }
    if (!spellEffect_.IsFinished()) return;
    EndCard();
    spellRunner_.Set(&Fenna::SpellGather);
    spellEffect_.Reset();
    Reveal();
}

}  // namespace palvo::battle
