// The placeholder of a party slot without a fighting member, registered as the game registers it: it never acts,
// and a fallen member with the revival bonus comes back through it on the fourth return of the turn.
#include <gtest/gtest.h>

#include "game/battle/BattleClassTable.h"
#include "game/battle/party/DummyPlayer.h"
#include "game/data/PartyData.h"
#include "tests/game/battle/party/PlayerTestSupport.h"

namespace palvo::battle {
namespace {

using playertest::MemberRecord;
using playertest::TestCharacter;

// Member 1 stands in party slot 1. Each revival test lets it fall with Fall, then calls TryJoin
// once per turn and watches whether the slot pointer changes from the placeholder to a new member.
class DummyPlayerTest : public playertest::PlayerFixture {
protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        RegisterBattleClasses();
        BattleClassTable& table = BattleClassTable::Instance();
        // Row 1 makes a TestCharacter, the type the tests cast to when they check who came back.
        table.SetRow(1, {&CreateUnitOf<TestCharacter>, nullptr});
        ASSERT_NE(table.reservePartySlotPools, nullptr);
        table.reservePartySlotPools();
        PartyData& party = PartyData::Instance();
        party.SetPartySlot(1, 1);
        // The store after the member's final defeat: 1 HP, no lives.
        StatusRecord stored = MemberRecord(1, kAttacker, 0, 55);
        // Differs from the 5 HP expected on return, so a member brought back with its stored HP
        // would be noticed.
        stored.hp = 1;
        stored.lives = 0;
        party.SetStatusRecord(1, stored);
    }
    // A fallen member (with or without the revival bonus) and the placeholder that takes its slot.
    BattleUnit* Fall(float revival) {
        StatusRecord record = MemberRecord(1, kAttacker, 0, 55);
        record.SetBonus(kBonusRevival, revival);
        TestCharacter* fallen = MakeMember(record);
        // Spawned while the fallen member is still alive, because the call takes a pointer to it;
        // the kill and the two frames come after.
        BattleUnit* pending = PartyData::Instance().SpawnDummyPlayer(fallen, 1);
        fallen->Kill();
        Frames(2);
        return pending;
    }
    // The slot goes in by reference: a join replaces the caller's pointer with the new member, a
    // refusal leaves it as it was.
    bool TryJoin(BattleUnit*& slot) { return BattleClassTable::Instance().tryJoin(slot, slot); }
};

TEST_F(DummyPlayerTest, AnEmptySlotHoldsAPlaceholderThatNeverActsOrJoins) {
    BattleUnit* unit = PartyData::Instance().SpawnPartyUnit(2, true);
    auto* placeholder = dynamic_cast<DummyPlayer*>(unit);
    ASSERT_NE(placeholder, nullptr);
    EXPECT_TRUE(placeholder->IsEmptySlot());
    EXPECT_FALSE(placeholder->HasAttacksLeft());
    EXPECT_EQ(placeholder->GetCountdown(), -1);
    EXPECT_FALSE(placeholder->StartAttack(true, nullptr, 2));
    BattleUnit* slot = placeholder;
    // Six tries go past the fourth, on which a waiting member would return.
    for (int turn = 0; turn < 6; ++turn) EXPECT_FALSE(TryJoin(slot)) << turn;
    EXPECT_EQ(slot, placeholder);
    Frames(5);
    EXPECT_TRUE(placeholder->IsInState(&BattleUnit::StateIdle));
}

TEST_F(DummyPlayerTest, AFallenMemberWithTheRevivalBonusReturnsOnTheFourthTurnWithATenthOfItsHp) {
    BattleUnit* placeholder = Fall(0.5f);
    auto* dummy = dynamic_cast<DummyPlayer*>(placeholder);
    ASSERT_NE(dummy, nullptr);
    EXPECT_EQ(dummy->GetPendingSlot(), 1);
    // Four tries in all: the three in the loop are refused and the one after it succeeds.
    EXPECT_EQ(dummy->GetCountdown(), 4);
    BattleUnit* slot = placeholder;
    for (int turn = 1; turn <= 3; ++turn) {
        EXPECT_FALSE(TryJoin(slot)) << turn;
        EXPECT_EQ(slot, placeholder);
    }
    ASSERT_TRUE(TryJoin(slot));
    ASSERT_NE(slot, placeholder);
    EXPECT_NE(dynamic_cast<TestCharacter*>(slot), nullptr);
    EXPECT_EQ(slot->GetStatusRecord().hp, 5) << "a tenth of 55";
    EXPECT_NE(placeholder->GetFlags() & kovolib::kFlagDead, 0u) << "the placeholder is gone";
}

// Two cases: a fall without the bonus never starts a countdown (-1), and a fall with it reaches
// the fourth try but finds no class to make the member from.
TEST_F(DummyPlayerTest, WithoutTheBonusOrWithARefusedSpawnNobodyReturns) {
    BattleUnit* placeholder = Fall(0.0f);
    EXPECT_EQ(static_cast<DummyPlayer*>(placeholder)->GetCountdown(), -1);
    BattleUnit* slot = placeholder;
    for (int turn = 0; turn < 8; ++turn) EXPECT_FALSE(TryJoin(slot));
    placeholder->Kill();
    Frames(2);

    BattleUnit* refused = Fall(1.0f);
    // Emptied only after the fall, so the placeholder is already waiting when the spawn becomes
    // impossible.
    BattleClassTable::Instance().SetRow(1, {});  // the member's class cannot be made
    slot = refused;
    // The fourth try is the one that would succeed with a filled row, so its refusal comes from
    // the failed spawn.
    for (int turn = 0; turn < 4; ++turn) EXPECT_FALSE(TryJoin(slot));
    EXPECT_EQ(slot, refused);
    EXPECT_EQ(refused->GetFlags() & kovolib::kFlagDead, 0u) << "the placeholder stays";
}

TEST_F(DummyPlayerTest, AMemberOfSmallMaxHpReturnsWithOneHp) {
    StatusRecord stored = PartyData::Instance().GetStatusRecord(1);
    // Changed in the store only; the record Fall builds still says 55. The return follows the
    // store: 55 would give 5 HP, while 5 / 10 rounds down to 0 and is raised to 1.
    stored.maxHp = 5;
    PartyData::Instance().SetStatusRecord(1, stored);
    BattleUnit* slot = Fall(1.0f);
    // The results are ignored here because the cast below shows whether the fourth try brought the
    // member back.
    for (int turn = 0; turn < 4; ++turn) TryJoin(slot);
    ASSERT_NE(dynamic_cast<TestCharacter*>(slot), nullptr);
    EXPECT_EQ(slot->GetStatusRecord().hp, 1) << "a tenth of 5 is 0: never back with none";
}

TEST_F(DummyPlayerTest, TheHooksLeaveAnyOtherUnitAlone) {
    TestCharacter* member = MakeMember(MemberRecord(1, kAttacker));
    // Marking a unit that is no placeholder as pending must have no effect, so the try that
    // follows neither joins nor replaces it.
    BattleClassTable::Instance().setPending(member, 1);
    BattleUnit* slot = member;
    EXPECT_FALSE(TryJoin(slot));
    EXPECT_EQ(slot, member);
}

}  // namespace
}  // namespace palvo::battle
