// Tubba's class data, attack table, target choice, set-ups and the two bucket drops.
#include "game/battle/chara/Tubba.h"

#include "engine/base/Random.h"
#include "engine/scene/ObjectManager.h"
#include "game/battle/BattleBoard.h"
#include "game/battle/chara/CharaFrames.h"
#include "game/battle/chara/CharaMotionSet.h"
#include "game/battle/chara/TubbaShot1Bullet.h"

namespace palvo::battle {
namespace {

CharaMotionSet gMotions;

constexpr int32_t kMotionShot = 7;

}  // namespace

Tubba::Tubba() { gMotions.Apply(*this); }

void Tubba::LoadResources() {
    gMotions.Load(chara::TUBBA);
    kovolib::ObjectManager::Instance().Reserve<TubbaShot1Bullet>(TubbaShot1Bullet::kPoolSize);
}

void Tubba::ReleaseResources() { gMotions.Release(); }

void Tubba::InitCharacter() {
    attackCounter_ = 0;
    shotsLeft_ = 0;
}

void Tubba::BuildAttackTable() {
    // Repeated rows act as weights in ChooseTarget's random pick: three for the single drop
    // against two for the drop on everyone.
    attackTable_[0] = {&Enemy::AttackBegin1, &Enemy::AttackUpdate1, kMotionShot};
    attackTable_[1] = attackTable_[0];
    attackTable_[2] = attackTable_[0];
    attackTable_[3] = {&Enemy::AttackBegin2, &Enemy::AttackUpdate2, kMotionShot};
    attackTable_[4] = attackTable_[3];
}

int32_t Tubba::ChooseTarget(bool noAttack) {
    const int32_t slot = PickPartyTarget(false);
    // A target-only call (before a spell card) starts no attack.
    if (!noAttack) StartAttackRow(static_cast<int32_t>(kovolib::RandomInt(kAttackRows)));
    return slot;
}

void Tubba::AttackBegin1() {
    SetAttackNumbers(1.0f, false);
    shotsLeft_ = 1;
}

void Tubba::AttackBegin2() {
    // Shares the numbers and the single shot of the first attack; one shot here means one fire
    // event, however many buckets it drops.
    AttackBegin1();
    wholePartyAttack_ = true;
}

void Tubba::AttackUpdate1() { RunAttack(false); }
void Tubba::AttackUpdate2() { RunAttack(true); }

void Tubba::RunAttack(bool onEveryone) {
    // A true result ends the frame here, before any fire event is looked at.
    if (StepAttackMotion(true)) return;
    UpdateDrawPosition();
    ForEachFireEvent(*this, true, [this, onEveryone](const kovolib::Vec3&) {
        if (onEveryone) {
            for (int32_t i = 0; i < kPartySlots; ++i) {
                const BattleUnit* member = current::GetPartyUnit(i);
                if (member && !member->IsEmptySlot()) DropOn(*member);
            }
        } else if (const BattleUnit* target = GetTarget()) {
            // Without a target nothing falls, but the shot below is still spent, so the attack
            // cannot wait for one.
            DropOn(*target);
        }
        // With shotsLeft_ at 1 the first event brings it to 0, so the motion is cut and false is
        // returned; a higher count would let later events drop again.
        if (--shotsLeft_ > 0) return true;
        SkipToActiveFrame();
        return false;
    });
}

void Tubba::DropOn(const BattleUnit& unit) {
    auto* bucket = kovolib::ObjectManager::Instance().Create<TubbaShot1Bullet>(this);
    if (!bucket) return;
    kovolib::Vec3 at;
    unit.GetCenter(at);
    // Only x and z come from the member: a centre of (40, 25, 0) gives a start of (40, 300, 0).
    // The place is read once, so the bucket does not follow a member who moves.
    at.y = kDropHeight;
    bucket->SetPosition(at);
}

}  // namespace palvo::battle
