// Zira's class data, attack table, its choice of whom to buff, hiding behind Briss, set-ups, the buffs and the
// ring.
#include "game/battle/chara/Zira.h"

#include <cmath>

#include "engine/base/Random.h"
#include "engine/scene/ObjectManager.h"
#include "game/battle/BattleBoard.h"
#include "game/battle/chara/Briss.h"
#include "game/battle/chara/CharaFrames.h"
#include "game/battle/chara/CharaMath.h"
#include "game/battle/chara/CharaMotionSet.h"
#include "game/battle/chara/ZiraShot1Bullet.h"

namespace palvo::battle {
namespace {

CharaMotionSet gMotions;

constexpr int32_t kMotionShot = 7;
constexpr EFFECT_ID kEffectMindUp = 24;   // "eff_dffup_st_00"
constexpr EFFECT_ID kEffectMagicUp = 22;  // "eff_strup_st_00"

}  // namespace

Zira::Zira() { gMotions.Apply(*this); }

void Zira::LoadResources() {
    gMotions.Load(chara::ZIRA);
    kovolib::ObjectManager::Instance().Reserve<ZiraShot1Bullet>(ZiraShot1Bullet::kPoolSize);
}

void Zira::ReleaseResources() { gMotions.Release(); }

void Zira::InitCharacter() {
    attackCounter_ = 0;
    statusEffectId_ = 0;
    buff_.Reset();
}

void Zira::BuildAttackTable() {
    attackTable_[0] = {&Enemy::AttackBegin1, &Enemy::AttackUpdate1, kMotionShot};
    attackTable_[1] = attackTable_[0];
    attackTable_[2] = {&Enemy::AttackBegin2, &Enemy::AttackUpdate2, kMotionShot};
    attackTable_[3] = attackTable_[2];
    attackTable_[kRingRow] = {&Enemy::AttackBegin3, &Enemy::AttackUpdate3, kMotionShot};
}

int32_t Zira::ChooseTarget(bool noAttack) {
    // A target-only call (before a spell card) starts no attack.
    if (noAttack) return PickPartyTarget(true);
    const int32_t row = static_cast<int32_t>(kovolib::RandomInt(kAttackRows));
    StartAttackRow(row);
    if (row != kRingRow) {
        const int32_t slot = ChooseBuffTarget(*this, buffStatus());
        if (slot >= 0) return slot;
        // Every try found an empty slot or an enemy with the buff: the ring instead.
        StartAttackRow(kRingRow);
    }
    return PickPartyTarget(true);
}

void Zira::BeginDefend() {
    if (Briss::IsAmongEnemies()) Hide();
    Enemy::BeginDefend();
}

bool Zira::CheckAlive() {
    if (Briss::IsAmongEnemies()) Reveal();
    return Enemy::CheckAlive();
}

void Zira::SetUpBuff(STATUS_ID status, EFFECT_ID effect) {
    // A pure-status attack: the status field holds the STATUS_ID itself.
    SetAttackNumbers(0.0f, false, static_cast<uint32_t>(status), kBuffTurns);
    statusEffectId_ = effect;
    buff_.Reset();
}

void Zira::AttackBegin1() { SetUpBuff(status::MENTAL_UP, kEffectMindUp); }
void Zira::AttackBegin2() { SetUpBuff(status::MAGIC_UP, kEffectMagicUp); }

void Zira::AttackBegin3() {
    SetAttackNumbers(0.6f, true);
}

void Zira::AttackUpdate1() {
    if (StepAttackMotion(true)) return;
    UpdateDrawPosition();
    ForEachFireEvent(*this, false, [this](const kovolib::Vec3&) {
        buff_.Cast(GetTarget(), buffStatus(), statusTurns_, statusEffectId_);
        return false;
    });
    // The loop is cut once, even when the status effect could not be made.
    if (buff_.ReadyToClose(stateFrames_)) SkipToActiveFrame();
}

void Zira::AttackUpdate2() { AttackUpdate1(); }

void Zira::AttackUpdate3() {
    if (StepAttackMotion(false)) return;
    UpdateDrawPosition();
    ForEachFireEvent(*this, true, [this](const kovolib::Vec3& o) {
        for (int32_t u = 0; u <= 360; u += 10) {
            auto* shot = kovolib::ObjectManager::Instance().Create<ZiraShot1Bullet>(this);
            if (!shot) continue;
            const float a = static_cast<float>(u) * kDegToRad;
            shot->SetPosition(o);
            shot->SetVelocity({std::cos(a) * 5.0f, 0.0f, std::sin(a) * 5.0f});
        }
        return true;
    });
}

}  // namespace palvo::battle
