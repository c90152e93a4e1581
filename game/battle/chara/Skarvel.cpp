// Skarvel's class data, its bits, attack table, set-ups, the two bursts and the empty card.
#include "game/battle/chara/Skarvel.h"

#include "engine/scene/ObjectManager.h"
#include "game/battle/chara/CharaFrames.h"
#include "game/battle/chara/CharaMotionSet.h"
#include "game/battle/chara/SkarvelBit.h"

namespace palvo::battle {
namespace {

// One motion set shared by the class: LoadResources fills it, and the constructor applies it to
// each unit.
CharaMotionSet gMotions;

constexpr int32_t kMotionShot = 7;  // SHOT01
constexpr int32_t kHoldFrames = 60;
constexpr float kQuarterTurn = 1.5707964f;

}  // namespace

Skarvel::Skarvel() { gMotions.Apply(*this); }

void Skarvel::LoadResources() {
    gMotions.Load(chara::SKARVEL);
    kovolib::ObjectManager::Instance().Reserve<SkarvelBit>(SkarvelBit::kPoolSize);
}

void Skarvel::ReleaseResources() { gMotions.Release(); }

void Skarvel::InitCharacter() {
    for (int32_t i = 0; i < kBits; ++i) {
        // The old bit goes before its replacement is requested, so a repeated set-up does not
        // leave two bits on one place. If creation fails the handle stays null, which the loops
        // over bits_ allow for.
        if (SkarvelBit* old = bits_[i].Get()) old->Kill();
        auto* bit = kovolib::ObjectManager::Instance().Create<SkarvelBit>(this);
        bits_[i] = bit;
        if (bit) bit->SetUp(i, static_cast<float>(i) * kQuarterTurn);
    }
}

void Skarvel::Kill() {
    for (auto& handle : bits_) {
        // Bits would also remove themselves on their next update once their owner is gone; killing
        // them here makes them leave with the boss. The reset handles make a second call harmless
        // to them.
        if (SkarvelBit* bit = handle.Get()) bit->Kill();
        handle.Reset();
    }
    Enemy::Kill();
}

void Skarvel::BuildAttackTable() {
    // Rows 0 and 3 must be filled before the rows that copy them.
    attackTable_[0] = {&Enemy::AttackBegin1, &Enemy::AttackUpdate1, kMotionShot};
    attackTable_[1] = attackTable_[0];
    attackTable_[2] = attackTable_[0];
    attackTable_[3] = {&Enemy::AttackBegin2, &Enemy::AttackUpdate2, kMotionShot};
    attackTable_[4] = attackTable_[3];
}

void Skarvel::AttackBegin1() {
    damageMultiplier_ = 0.25f;
    wholePartyAttack_ = false;
    launch_ = 0;
}

void Skarvel::AttackBegin2() {
    damageMultiplier_ = 0.15f;
    wholePartyAttack_ = true;
    launch_ = 0;
}

void Skarvel::AttackUpdate1() { RunAttack(true); }
void Skarvel::AttackUpdate2() { RunAttack(false); }

void Skarvel::RunAttack(bool radial) {
    // From here on no fire events are handled: the motion is held while bit 0 is busy, then played
    // out to its end. A burst lasts 120 frames against a hold of 60, so the bit is usually what
    // the turn waits for.
    if (stateFrames_ >= kHoldFrames) {
        // A bit 0 that could not be made holds nothing up.
        const SkarvelBit* first = bits_[0].Get();
        if (first && !first->IsIdle()) {
            StepMotion(true);
            return;
        }
        if (StepMotion(false) == kStepMotionEnd) ChangeState(&BattleUnit::StateAttackFinished, kMotionIdle);
        return;
    }
    // Restarts the hold count, so the 60 frames run from the last step that returned 2.
    if (StepMotion(true) == 2) stateFrames_ = 0;
    ForEachFireEvent(*this, radial, [&](const kovolib::Vec3&) {
        for (auto& handle : bits_) {
            SkarvelBit* bit = handle.Get();
            if (!bit) continue;
            if (radial) {
                // Further events in the same turn do not restart a burst, because a busy bit
                // refuses the call.
                bit->StartRadialBurst(GetTarget());
            } else {
                bit->StartPartyBurst(GetTarget());
            }
        }
        return true;
    });
}

void Skarvel::EndEmptyCard() {
    // The card slots are empty: the phase ends at once, or the boss would hold the dodge phase for ever.
    SetState(&BattleUnit::StateIdle);
    caught_ = kCardEndPause;
}

void Skarvel::SpellStep1() { EndEmptyCard(); }
void Skarvel::SpellStep2() { EndEmptyCard(); }
void Skarvel::SpellStep3() { EndEmptyCard(); }

}  // namespace palvo::battle
