// Orlen's class data, her set-up, the numbers of her six steps and her walk home.
#include "game/battle/chara/Orlen.h"

#include "effects/EffectPlayer.h"
#include "engine/scene/ObjectManager.h"
#include "game/battle/chara/CharaMotionSet.h"
#include "game/battle/chara/OrlenOptionUnit.h"
#include "game/battle/chara/OrlenShot1Bullet.h"
#include "game/battle/chara/OrlenShot2Bullet.h"
#include "game/battle/chara/OrlenShot3Bullet.h"

namespace palvo::battle {
namespace {

CharaMotionSet gMotions;

constexpr float kReturnDivisions = 40.0f;
constexpr float kReturnMinStep = 6.0f;

enum Step { kAttackA, kAttackB, kAttackC, kShotA, kShotB, kShotC };
const StepNumbers kSteps[] = {
    {0.6f, 7, 10, 0, -1, 6, true, {-1.0f, 0.0f, 0.0f}, 20.0f},
    {0.7f, 5, 10, 1, -1, 5, true, {-1.0f, 6.0f, 0.0f}, 20.0f},
    {0.6f, 4, 3, 0, -1, 8, true, {-3.0f, 0.0f, 0.0f}, 80.0f},
    {0.4f, 3},
    {0.55f, 4},
    {0.15f, 1},
};

}  // namespace

Orlen::Orlen() { gMotions.Apply(*this); }

void Orlen::LoadResources() {
    gMotions.Load(chara::ORLEN);
    kovolib::ObjectManager& objects = kovolib::ObjectManager::Instance();
    objects.Reserve<OrlenShot1Bullet>(OrlenShot1Bullet::kPoolSize);
    objects.Reserve<OrlenShot2Bullet>(OrlenShot2Bullet::kPoolSize);
    objects.Reserve<OrlenShot3Bullet>(OrlenShot3Bullet::kPoolSize);
    objects.Reserve<OrlenOptionUnit>(1);
    kovolib::EffectPlayer& effects = kovolib::EffectPlayer::Instance();
    for (const char* name : {"eff_orlen_a02_00", "eff_orlen_spell_00", "eff_orlen_spell_hit_00"}) effects.Preload(name);
}

void Orlen::ReleaseResources() { gMotions.Release(); }

void Orlen::InitCharacter() {
    hopCount_ = 0;
    hopEffect_.Reset();
    spellCurve_.reset();
    spellHits_ = 0;
    spellEffect_.Reset();
    spellRunner_.Set(&Orlen::SpellBegin);
    optionUnit_ = kovolib::ObjectManager::Instance().Create<OrlenOptionUnit>(this);
}

void Orlen::StateSpellAttack() {
    CountHitPause();
    spellRunner_.Invoke(this);
}

// ---- the set-up steps ----

void Orlen::AttackBeginA() { ApplyStepNumbers(kSteps[kAttackA]); }
void Orlen::AttackBeginB() {
    ApplyStepNumbers(kSteps[kAttackB]);
    hopCount_ = 0;
    hopEffect_.Reset();
}
void Orlen::AttackBeginC() { ApplyStepNumbers(kSteps[kAttackC]); }
void Orlen::ShotBeginA() { ApplyStepNumbers(kSteps[kShotA]); }
void Orlen::ShotBeginB() { ApplyStepNumbers(kSteps[kShotB]); }
void Orlen::ShotBeginC() { ApplyStepNumbers(kSteps[kShotC]); }

void Orlen::FinishStep(bool melee) {
    ChangeState(&BattleUnit::StateAttackFinished, melee ? kMotionBack : kMotionIdle);
    if (melee) SetFacingLeft(!IsFacingLeft());
}

// ---- the walk home ----

void Orlen::StateBeginReturn() {
    const int32_t r = StepMotion(true);
    if (r < 2) return;  // still in the wind-up (or inside a frame)
    SetState(&BattleUnit::StateReturnMove);
    stateFrames_ = 0;
    returnStep_.Set((GetHome().x - position_.x) / kReturnDivisions, (GetHome().z - position_.z) / kReturnDivisions);
    // Never slower than 6 a frame; a unit over its home has no way to go (no direction to scale).
    if (returnStep_.Length() <= kReturnMinStep) {
        returnStep_ = returnStep_.Normalized();
        returnStep_.Scale(kReturnMinStep);
    }
}

void Orlen::StateReturnMove() {
    StepMotion(true);
    position_.x += returnStep_.x;
    position_.z += returnStep_.y;
    // Home is only checked within 3 on every axis; with no step left to take (already over home in x and z) the
    // walk would never get there, so it lands at once.
    if (IsNearHome() || (returnStep_.x == 0.0f && returnStep_.y == 0.0f)) {
        SetState(&BattleUnit::StateReturnLand);
        SkipToActiveFrame();
    }
}

void Orlen::StateReturnLand() {
    if (StepMotion(false) != kStepMotionEnd) return;
    ChangeState(&BattleUnit::StateIdle, kMotionIdle);
    position_ = GetHome();
    SetFacingLeft(true);
}

}  // namespace palvo::battle
