// The area's characters: what each kind of record makes, the fades, the first of duplicates, a character
// gone with its area, and the heroine's talk target.
#include <gtest/gtest.h>

#include "game/Buttons.h"
#include "game/action/NonPlayerUnit.h"
#include "tests/game/action/FieldUnitTestSupport.h"

using namespace palvo;
using namespace palvo::action;

namespace {

constexpr CHARA_ID kTovik = 36;
constexpr CHARA_ID kLorme = 34 + 1;

class FieldNpc : public fieldtest::FieldTest {
protected:
    void SetUp() override {
        FieldTest::SetUp();
        NpcList::Instance().SetUnits(&GetFieldNpcMaker());
    }
    NpcList& npcs = NpcList::Instance();
    NonPlayerUnit* Unit(CHARA_ID kind) { return dynamic_cast<NonPlayerUnit*>(npcs.FindUnit(kind, 1)); }
    int CountKind(uint32_t kind) {
        int n = 0;
        fieldtest::ForEachLive([&](kovolib::Object* o) { n += o->GetKind() == kind; });
        return n;
    }
};

TEST_F(FieldNpc, EachRecordMakesItsKindAndAKindWithoutGraphicsIsSkipped) {
    npcs.Add(34, 1, 0.0f, 0.0f, false);
    npcs.Add(9, 1, 100.0f, 0.0f, false);
    npcs.Add(kTovik, 1, 200.0f, 0.0f, true);
    npcs.Add(0, 1, 300.0f, 0.0f, false);  // no field graphics
    npcs.Add(kLorme, 2, 0.0f, 0.0f, false);  // another area
    npcs.ReservePools();
    npcs.SpawnArea(1);
    EXPECT_NE(dynamic_cast<NPCDummy*>(npcs.FindUnit(34, 1)), nullptr);
    EXPECT_NE(dynamic_cast<NPCBarrier*>(npcs.FindUnit(9, 1)), nullptr);
    NonPlayerUnit* tovik = Unit(kTovik);
    ASSERT_NE(tovik, nullptr);
    EXPECT_EQ(tovik->GetStatusRecord().charaId, kTovik);
    EXPECT_EQ(tovik->alpha(), 0.0f);  // placed hidden
    EXPECT_NE(tovik->GetCollisionState(), kovolib::kCollisionListed);
    EXPECT_EQ(npcs.FindUnit(0, 1), nullptr);
    EXPECT_NE(kovolib::SystemLog::Instance().Text().find("character 0 has no field graphics"), std::string::npos);
    EXPECT_EQ(CountKind(kKindNonPlayer), 3);
}

TEST_F(FieldNpc, HidingTakes50FramesShowing10AndTouchabilityChangesAtOnce) {
    npcs.Add(kTovik, 1, 0.0f, 0.0f, false);
    npcs.Add(kTovik, 1, 50.0f, 0.0f, false);  // a duplicate: every operation finds the first
    npcs.ReservePools();
    npcs.SpawnArea(1);
    NonPlayerUnit* first = Unit(kTovik);
    ASSERT_NE(first, nullptr);
    npcs.Hide(kTovik, 1);
    EXPECT_NE(first->GetCollisionState(), kovolib::kCollisionListed);
    Frames(49);
    EXPECT_GT(first->alpha(), 0.0f);
    EXPECT_TRUE((first->GetFlags() & kGroupHide) == 0);
    Frame();
    EXPECT_EQ(first->alpha(), 0.0f);
    EXPECT_TRUE(first->GetFlags() & kGroupHide);
    int others = 0;
    fieldtest::ForEachLive([&](kovolib::Object* o) {
        if (o != first && o->GetKind() == kKindNonPlayer) {
            ++others;
            EXPECT_EQ(static_cast<NonPlayerUnit*>(o)->alpha(), 1.0f);
        }
    });
    EXPECT_EQ(others, 1);
    npcs.Show(kTovik, 1);
    EXPECT_EQ(first->GetCollisionState(), kovolib::kCollisionListed);
    Frames(9);
    EXPECT_LT(first->alpha(), 1.0f);
    Frame();
    EXPECT_EQ(first->alpha(), 1.0f);
}

TEST_F(FieldNpc, ACharacterGoneWithItsAreaIsNeverReachedThroughItsRecord) {
    npcs.Add(kTovik, 1, 0.0f, 0.0f, false);
    npcs.Add(kTovik, 2, 0.0f, 0.0f, false);
    npcs.ReservePools();
    npcs.SpawnArea(1);
    ASSERT_NE(Unit(kTovik), nullptr);
    // An area switch: the characters go, the next area's come from the same pool.
    kovolib::CollisionList::Instance().RemoveByKind(kKindNonPlayer);
    kovolib::ObjectManager::Instance().KillByKind(kKindNonPlayer);
    Frames(2);
    npcs.SpawnArea(2);
    auto* next = dynamic_cast<NonPlayerUnit*>(npcs.FindUnit(kTovik, 2));
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(npcs.FindUnit(kTovik, 1), nullptr);
    npcs.Hide(kTovik, 1);
    Frames(60);
    EXPECT_EQ(next->alpha(), 1.0f);
}

TEST_F(FieldNpc, TheHeroineTurnsACharacterTowardsHerAndKnowsWhomSheWouldTalkTo) {
    npcs.Add(kTovik, 1, 0.0f, 0.0f, false);
    npcs.ReservePools();
    npcs.SpawnArea(1);
    fieldtest::TestHeroine* h = MakeHeroine(0.0f);
    Frame();
    EXPECT_EQ(h->GetTalkTargetCharaId(), kTovik);
    // No event takes the talk: she stays where she is.
    Press({kButtonDecide});
    EXPECT_FALSE(h->InState(&PlayerUnit::StateTalk));
    EXPECT_FALSE(h->InState(&PlayerUnit::StateAttack));
}

// The invisible talk target under its exclamation mark (the offertory box, the frozen lake) has no sprites and so
// no body rectangles: its talk box is what the heroine touches. (Away from it she does not: the field's replay
// of the skating course walks up to the lake's.)
TEST_F(FieldNpc, TheHeroineKnowsTheInvisibleTalkTargetSheStandsAt) {
    constexpr CHARA_ID kDummy = 34;
    npcs.Add(kDummy, 1, 0.0f, 0.0f, false);
    npcs.ReservePools();
    npcs.SpawnArea(1);
    fieldtest::TestHeroine* h = MakeHeroine(0.0f);
    Frame();
    EXPECT_EQ(h->GetTalkTargetCharaId(), kDummy);
}

}  // namespace
