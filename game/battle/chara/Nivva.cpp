// Nivva's class data, her set-up, her three counted steps and her spell card.
#include "game/battle/chara/Nivva.h"

#include "effects/EffectPlayer.h"
#include "engine/scene/ObjectManager.h"
#include "game/battle/BattleCamera.h"
#include "game/battle/BattleState.h"
#include "game/battle/chara/CharaFrames.h"
#include "game/battle/chara/CharaMotionSet.h"
#include "game/battle/chara/NivvaOptionUnit.h"
#include "game/battle/chara/NivvaShot1Bullet.h"

namespace palvo::battle {
namespace {

CharaMotionSet gMotions;

constexpr const char* kSpellEffect = "eff_nivva_spell_00";
constexpr int32_t kMotionShot = 7;  // SHOT01, held through the card
constexpr float kStreamSpeed = 8.0f;
constexpr float kFanSpeed = 1.0f;
constexpr int32_t kGatherFrames = 30;

// Indexed by the step number given to BeginShotStep: A, B, C.
const StepNumbers kSteps[] = {{0.15f, 2}, {0.15f, 2}, {0.25f, 2}};

BattleCamera* Camera() { return BattleState::Instance().GetCamera(); }

}  // namespace

Nivva::Nivva() { gMotions.Apply(*this); }

void Nivva::LoadResources() {
    gMotions.Load(chara::NIVVA);
    kovolib::ObjectManager& objects = kovolib::ObjectManager::Instance();
    objects.Reserve<NivvaShot1Bullet>(NivvaShot1Bullet::kPoolSize);
    objects.Reserve<NivvaOptionUnit>(1);
    kovolib::EffectPlayer::Instance().Preload(kSpellEffect);
}

void Nivva::ReleaseResources() { gMotions.Release(); }

void Nivva::InitCharacter() {
    aim_.Clear();
    side_.Clear();
    shotCount_ = 0;
    spellEffect_.Reset();
    // Set back to the first phase, so a card that was cut short can't resume in a later one.
    spellRunner_.Set(&Nivva::SpellGather);
    optionUnit_ = kovolib::ObjectManager::Instance().Create<NivvaOptionUnit>(this);
}

void Nivva::StateSpellAttack() { spellRunner_.Invoke(this); }

// ---- the steps ----

void Nivva::BeginShotStep(int32_t step) {
    ApplyStepNumbers(kSteps[step]);
    // The zero count makes the next volley the step's first, which is the one that takes the aim.
    // The cleared aim is what the shots get if there is no target at that moment.
    shotCount_ = 0;
    aim_.Clear();
}

void Nivva::ShotBeginA() { BeginShotStep(0); }
void Nivva::ShotBeginB() {
    BeginShotStep(1);
    side_.Clear();
}
void Nivva::ShotBeginC() { BeginShotStep(2); }

void Nivva::FinishStep() { ChangeState(&BattleUnit::StateAttackFinished, kMotionIdle); }

void Nivva::StepSingleShots(int32_t limit) {
    const bool done = StepCountedVolleys(*this, shotCount_, limit, [this](const kovolib::Vec3& p) {
        const BattleUnit* target = GetTarget();
        // The aim is taken from the firing point at the first shot only, so the later shots of the
        // step keep its direction even if the target moves.
        if (shotCount_ == 0 && target) {
            target->GetCenter(aim_);
            aim_ -= p;
        }
        NivvaShot1Bullet* shot = kovolib::ObjectManager::Instance().Create<NivvaShot1Bullet>(this);
        if (!shot) return;
        shot->SetVelocity(aim_);
        shot->SetSpeed(kStreamSpeed);
        shot->SetPosition(p);
    });
    if (done) FinishStep();
}

void Nivva::ShotUpdateA() { StepSingleShots(kStreamShots); }
void Nivva::ShotUpdateC() { StepSingleShots(kPairShots); }

void Nivva::ShotUpdateB() {
    const bool done = StepCountedVolleys(*this, shotCount_, kFanVolleys, [this](const kovolib::Vec3& p) {
        const BattleUnit* target = GetTarget();
        if (shotCount_ == 0 && target) {
            kovolib::Vec3 centre;
            target->GetCenter(centre);
            aim_ = (centre - p).Normalized();
            // For an aim of (-1, 0, 0) the side is (0, -1, 0), so the fan spreads up and down
            // across the line of fire.
            side_.Set(-aim_.y, aim_.x, aim_.z);  // a quarter turn about z
        }
        // One more shot on the negative side than on the positive one: k runs from -(n/2) to n/2 - 1.
        const int32_t n = shotCount_ + 3;
        // For counts 0 to 4, n is 3 to 7 and n / 2 is 1, 2, 2, 3, 3, which gives 2, 4, 4, 6 and 6
        // shots. At count 2, k runs from -2 to 1, so one shot flies without drift.
        for (int32_t k = -(n / 2); k <= n / 2 - 1; ++k) {
            NivvaShot1Bullet* shot = kovolib::ObjectManager::Instance().Create<NivvaShot1Bullet>(this);
            // If a shot can't be made, only that one is left out and the rest of the fan is still
            // tried.
            if (!shot) continue;
            shot->SetVelocity(aim_);
            shot->SetDrift(side_ * static_cast<float>(k));
            shot->SetSpeed(kFanSpeed);
            shot->SetPosition(p);
        }
    });
    if (done) FinishStep();
}

// ---- the spell card ----

void Nivva::SpellGather() {
    // The phases run from SpellGather to SpellShow to SpellStrike, which sets the runner back here
    // for the next card.
    spellRunner_.Set(&Nivva::SpellShow);
    SetMotion(kMotionShot);
    stateFrames_ = 0;
    shotCount_ = 0;
    damageMultiplier_ = 0.5f;
    GatherForCard(false, 0.0f);
}

void Nivva::SpellShow() {
    if (stateFrames_ <= kGatherFrames) return;
    spellRunner_.Set(&Nivva::SpellStrike);
    // Restarted together with the effect, so kSpellHitAt is a frame of the effect and not of the
    // whole card.
    stateFrames_ = 0;
    spellEffect_ = StageAtCentres(kSpellEffect);
    SetMotion(kMotionShot);
}

void Nivva::SpellStrike() {
    StepMotion(true);
    if (stateFrames_ == kSpellHitAt) {
        if (BattleCamera* camera = Camera()) camera->Shake(30.0f, 0.9f, 60);
        // The multiplier and the knockback are written before HitTarget so that they apply to this
        // blow; until here the card stood at 0.5.
        damageMultiplier_ = 5.0f;
        knockback_.Set(0.0f, 5.0f, 0.0f);
        HitTarget(true);
    }
    // An effect that could not be made counts as finished: the card ends.
    if (!spellEffect_.IsFinished()) return;
    EndCard();
    spellRunner_.Set(&Nivva::SpellGather);
    spellEffect_.Reset();
}

}  // namespace palvo::battle
