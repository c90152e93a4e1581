// Vessa's class data, her set-up, the card her weapon picks and the numbers of her six steps.
#include "game/battle/chara/Vessa.h"

#include "effects/EffectPlayer.h"
#include "engine/scene/ObjectManager.h"
#include "game/battle/chara/CharaMotionSet.h"
#include "game/battle/chara/VessaOptionUnit.h"
#include "game/battle/chara/VessaShot1Bullet.h"
#include "game/battle/chara/VessaShot2Laser.h"

namespace palvo::battle {
namespace {

CharaMotionSet gMotions;

constexpr EFFECT_ID kShotHitEffect = 7;  // "eff_vessa_shot_hit"
constexpr int32_t kCardOfTheParty = 1;  // the weapon's spell-card index that gives the second card

enum Step { kAttackA, kAttackB, kAttackC, kShotA, kShotB, kShotC };
// Indexed by Step, so the rows must stay in the enum's order. The three shooter rows give only the
// first two numbers and leave the other fields at their defaults.
const StepNumbers kSteps[] = {
    {0.6f, 6, 4, 0, kShotHitEffect, 8, true, {-1.0f, 0.0f, 0.0f}, 10.0f},
    {0.5f, 3, 10, 1, kShotHitEffect, 9, true, {-1.5f, 6.0f, 0.0f}, 0.0f},
    {0.6f, 4, 3, 0, kShotHitEffect, 8, true, {-1.0f, 0.0f, 0.0f}, 50.0f},
    {0.3f, 3},
    {0.3f, 3},
    {0.23f, 2},
};

}  // namespace

Vessa::Vessa() { gMotions.Apply(*this); }

void Vessa::LoadResources() {
    gMotions.Load(chara::VESSA);
    kovolib::ObjectManager& objects = kovolib::ObjectManager::Instance();
    objects.Reserve<VessaShot1Bullet>(VessaShot1Bullet::kPoolSize);
    objects.Reserve<VessaOptionUnit>(1);
    objects.Reserve<VessaShot2Laser>(1);
    kovolib::EffectPlayer& effects = kovolib::EffectPlayer::Instance();
    // The effect of her ordinary shots is not in this list, because VessaShot1Bullet preloads it
    // itself.
    for (const char* name : {"eff_vessa_pre_shot", "eff_rvessa_a02_00", "eff_vessa_laser", "eff_vessa_spell_00",
                             "eff_vessa_msp_00", "eff_vessa_msp_hit_00"})
        effects.Preload(name);
}

void Vessa::ReleaseResources() { gMotions.Release(); }

void Vessa::InitCharacter() {
    hopCount_ = 0;
    counter_ = 0;
    laserDone_ = false;
    laser_.Reset();
    hopEffect_.Reset();
    laserEffect_.Reset();
    spellEffect_.Reset();
    savedPosition_.Clear();
    optionUnit_ = kovolib::ObjectManager::Instance().Create<VessaOptionUnit>(this);
}

// Both branches write fullPower_, so a change of weapon cannot leave the other card's setting
// behind. A negative index returns early and keeps the earlier runner and flag.
void Vessa::AfterSetData() {
    const int32_t card = GetSpellCardIndex();
    if (card < 0) return;  // no weapon: no card
    if (card == kCardOfTheParty) {
        spellRunner_.Set(&Vessa::Spell2Begin);
        fullPower_ = true;
    } else {
        spellRunner_.Set(&Vessa::Spell1Begin);
        fullPower_ = false;
    }
}

// Runs one phase per call. The phases install their own successor, and EndSpell puts the first one
// back so that the card can be played again.
void Vessa::StateSpellAttack() { spellRunner_.Invoke(this); }

// ---- the set-up steps ----

void Vessa::AttackBeginA() { ApplyStepNumbers(kSteps[kAttackA]); }
void Vessa::AttackBeginB() {
    ApplyStepNumbers(kSteps[kAttackB]);
    // AttackUpdateB measures the hop with this count, so a leftover value would shorten the next
    // rise. Dropping the effect handle keeps the old effect from being carried along.
    hopCount_ = 0;
    hopEffect_.Reset();
}
void Vessa::AttackBeginC() { ApplyStepNumbers(kSteps[kAttackC]); }
void Vessa::ShotBeginA() {
    ApplyStepNumbers(kSteps[kShotA]);
    // counter_ is shared by the three shots and the cards, with a different meaning in each. A
    // finished laser leaves it at 91, which would make the fan or the scatter count as already
    // fired.
    counter_ = 0;
}
void Vessa::ShotBeginB() {
    ApplyStepNumbers(kSteps[kShotB]);
    counter_ = 0;
    // The flag must be cleared with the counter, or ShotUpdateB would go straight to its closing
    // motion without firing.
    laserDone_ = false;
    laser_.Reset();
    laserEffect_.Reset();
}
void Vessa::ShotBeginC() {
    ApplyStepNumbers(kSteps[kShotC]);
    counter_ = 0;
}

void Vessa::FinishStep(bool melee) {
    ChangeState(&BattleUnit::StateAttackFinished, melee ? kMotionBack : kMotionIdle);
    if (melee) SetFacingLeft(!IsFacingLeft());
}

}  // namespace palvo::battle
