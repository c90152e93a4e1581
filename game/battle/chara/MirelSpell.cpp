// Mirel's spell card: both fighters fade out and reappear at their formation centres, the performance plays,
// then six strikes fifteen frames apart and a launching blow, and the card ends with its effect.
#include "game/battle/BattleCamera.h"
#include "game/battle/BattleState.h"
#include "game/battle/chara/Mirel.h"

namespace palvo::battle {
namespace {

constexpr int32_t kMotionShot = 7;
constexpr int32_t kStageFrames = 30;
constexpr int32_t kSpellOnLoopUntil = 114;
constexpr int32_t kShotMotionAt = 238;
constexpr int32_t kFirstHitFrom = 370;
constexpr int32_t kHitEvery = 15;
constexpr int32_t kFinalBlowAt = 500;

void Shake(float amplitude, float decay, int32_t frames) {
    if (BattleCamera* camera = BattleState::Instance().GetCamera()) camera->Shake(amplitude, decay, frames);
}

}  // namespace

void Mirel::MirelSpellBegin() {
    // The runner goes from Begin to Stage to Hits, and Hits sets it back to Begin for the next
    // card.
    spellRunner_.Set(&Mirel::MirelSpellStage);
    stateFrames_ = 0;
    spellHits_ = 0;
    // Half damage holds for the six strikes; the final blow raises it to 1.8.
    damageMultiplier_ = 0.5f;
    GatherForCard(false, 0.0f);
}

void Mirel::MirelSpellStage() {
    StepMotion(true);
    if (stateFrames_ <= kStageFrames) return;
    spellRunner_.Set(&Mirel::MirelSpellHits);
    // Restarted so that the frame numbers in MirelSpellHits count from the start of the effect.
    stateFrames_ = 0;
    spellEffect_ = StageAtCentres("eff_mirel_spell_00");
}

void Mirel::MirelSpellHits() {
    if (GetMotion() == kMotionSpellOn) {
        if (stateFrames_ <= kSpellOnLoopUntil) {
            StepMotion(true);
        } else if (StepMotion(false) == kStepMotionEnd) {
            SetMotion(kMotionIdle);
        }
    } else if (GetMotion() == kMotionIdle) {
        StepMotion(true);
        if (stateFrames_ == kShotMotionAt) SetMotion(kMotionShot);
    } else if (StepMotion(false) == kStepMotionEnd) {
        SetMotion(kMotionIdle);
    }
    // The first multiple of 15 from 370 on is 375, so the strikes fall on frames 375, 390, 405,
    // 420, 435 and 450, and the counter stops a seventh.
    if (stateFrames_ >= kFirstHitFrom && stateFrames_ % kHitEvery == 0 && spellHits_ < kSpellHits) {
        HitTarget(false);
        ++spellHits_;
        Shake(30.0f, 0.8f, 15);
    }
    if (stateFrames_ == kFinalBlowAt) {
        Shake(50.0f, 0.9f, 60);
        damageMultiplier_ = 1.8f;
        knockback_.Set(0.0f, 2.0f, 0.0f);
        HitTarget(true);
    }
    // The effect's end closes the card, even if strikes are still due.
    if (!spellEffect_.IsFinished()) return;
    EndCard();
    spellRunner_.Set(&Mirel::MirelSpellBegin);
    spellEffect_.Reset();
}

}  // namespace palvo::battle
