/*
 * Picks a fellow enemy at random and carries a single buff through an attack. BuffCast moves from
 * None to Cast to Closing, and those phases keep repeated fire events and later frames from acting
 * twice. Reset must run before the next attack can cast again.
 */
#include "game/battle/chara/EnemyBuff.h"

#include "engine/base/Random.h"
#include "engine/scene/ObjectManager.h"
#include "game/battle/BattleBoard.h"
#include "game/battle/enemy/Enemy.h"
#include "game/battle/interface/AbnormalStatusMassage.h"
#include "game/object/EffectLauncher.h"

namespace palvo::battle {
namespace {

constexpr int32_t kBuffTries = 10;

}  // namespace

int32_t ChooseBuffTarget(Enemy& caster, STATUS_ID status) {
    for (int32_t i = 0; i < kBuffTries; ++i) {
        // Slots can repeat, so -1 does not prove that nobody qualifies: with one fit enemy in four
        // slots, about 6% of calls miss it.
        const int32_t slot = static_cast<int32_t>(kovolib::RandomInt(kEnemySlots));
        BattleUnit* enemy = current::GetEnemy(slot);
        if (!enemy || enemy->IsEmptySlot() || enemy->GetStatusRecord().status[status] != 0) continue;
        caster.SetTarget(enemy);
        return slot;
    }
    return -1;
}

void BuffCast::Reset() {
    phase_ = Phase::None;
    effect_.Reset();
}

void BuffCast::Cast(BattleUnit* target, STATUS_ID status, int32_t turns, EFFECT_ID effect) {
    if (phase_ != Phase::None) return;
    // Set before the target is checked, so a cast on null still lets ReadyToClose end the attack.
    phase_ = Phase::Cast;
    if (!target) return;
    if (target->ApplyStatus(status, turns)) {
        if (auto* label = kovolib::ObjectManager::Instance().Create<AbnormalStatusMassage>(target))
            label->SetGoodStatus();
    }
    effect_ = EffectLauncher::Instance().PlayEffect(effect, target->GetPosition());
}

bool BuffCast::ReadyToClose(int32_t stateFrames) {
    if (phase_ != Phase::Cast || stateFrames < kHoldFrames) return false;
    phase_ = Phase::Closing;
    effect_.Reset();
    return true;
}

}  // namespace palvo::battle
