#include "game/battle/party/DummyPlayer.h"

#include <memory>

#include "engine/scene/ObjectManager.h"
#include "game/battle/BattleMath.h"
#include "game/data/MotionData.h"
#include "game/data/PartyData.h"

namespace palvo::battle {
namespace {

constexpr int32_t kJoinAfterReturns = 4;

// The class data: every motion empty, so a placeholder shows nothing and every motion ends at once.
MotionRecord gMotions[kBattleMotionCount];
std::unique_ptr<MotionFrame[]> gFrames;

}  // namespace

DummyPlayer::DummyPlayer() { SetMotionTable(gMotions, kBattleMotionCount, gFrames.get()); }

void DummyPlayer::LoadResources() {
    for (MotionRecord& m : gMotions) m = MotionRecord();
    gFrames = std::make_unique<MotionFrame[]>(1);
}

void DummyPlayer::ReleaseResources() { gFrames.reset(); }

void DummyPlayer::InitCharacter() {
    pendingSlot_ = 0;
    countdown_ = -1;
}

void DummyPlayer::SetPending(int32_t slot) {
    pendingSlot_ = slot;
    countdown_ = kJoinAfterReturns;
}

bool DummyPlayer::TryJoin(BattleUnit*& slot) {
    if (countdown_ <= 0) return false;
    if (--countdown_ >= 1) return false;
    BattleUnit* member = PartyData::Instance().SpawnPartyUnit(pendingSlot_, false);
    if (!member) return false;  // refused (logged by the spawner): the placeholder stays
    // Back with a tenth of MaxHP, and never with none (a MaxHP below 10 would give 0).
    StatusRecord& r = member->GetStatusRecord();
    r.hp = TruncToInt(r.maxHp * 0.1);
    if (r.hp < 1) r.hp = 1;
    member->UpdatePinch();
    Kill();
    slot = member;
    return true;
}

void DummyPlayer::ReservePool() { kovolib::ObjectManager::Instance().Reserve<DummyPlayer>(kPoolSize); }

void DummyPlayer::SetPendingOf(BattleUnit* placeholder, int32_t slot) {
    if (auto* dummy = dynamic_cast<DummyPlayer*>(placeholder)) dummy->SetPending(slot);
}

bool DummyPlayer::TryJoinOf(BattleUnit* placeholder, BattleUnit*& slot) {
    auto* dummy = dynamic_cast<DummyPlayer*>(placeholder);
    return dummy && dummy->TryJoin(slot);
}

}  // namespace palvo::battle
