// The rewards collected once the attack window is over: the treasure into the inventory with its caption, the
// pieces that chase their collector, and the result's release of the level-up pictures.
#include <gtest/gtest.h>

#include <string>

#include "engine/base/Random.h"
#include "game/SystemHub.h"
#include "game/battle/BattleState.h"
#include "game/battle/enemy/DropPiece.h"
#include "game/battle/enemy/Treasure.h"
#include "game/battle/interface/LevelUpObject.h"
#include "game/battle/interface/ResultObject.h"
#include "game/data/Inventory.h"
#include "game/data/ItemDatabase.h"
#include "game/data/KeyItemFile.h"
#include "platform/Cp932.h"
#include "tests/game/battle/BattleTestSupport.h"

namespace palvo::battle {
namespace {

using battletest::TestEnemyUnit;
using battletest::TestPartyUnit;
using kovolib::Vec3;

// Id of the one item that the fixture writes to the key item file. The unknown-item test relies on
// 9999 being a different id.
constexpr int32_t kKeyItem = 500;

// Gives each test an enemy to drop things and a member to collect them. Totals are compared as
// exact numbers, so the shared BattleState has to start each test with its counters at zero.
class BattleRewardsTest : public battletest::BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        ItemBase item(kKeyItem, kItemKey);
        item.SetName("Key");
        // The file must be mounted before Load, which takes the name "Key" from it for the caption
        // test.
        Mount({{"game/item/key_item.key", WriteKeyItems({item})}});
        ItemDatabase::Instance().Load();
        kovolib::ObjectManager& objects = kovolib::ObjectManager::Instance();
        objects.Reserve<Treasure>(5);
        // The gauge test makes nine power pieces in all, but in batches of at most five with
        // frames run in between.
        objects.Reserve<PowerPiece>(8);
        objects.Reserve<PointPiece>(8);
        objects.Reserve<TestPartyUnit>(2);
        objects.Reserve<TestEnemyUnit>(1);
        enemy = Make<TestEnemyUnit>();
        member = Make<TestPartyUnit>();
        // The depth of 80 matters to the level-up picture test, which expects the picture at 80 -
        // 0.1.
        member->SetPosition(Vec3(150.0f, 0.0f, 80.0f));
    }
    void TearDown() override {
        SystemHub::Instance().ClearCaptions();
        Inventory::Instance().Release();
        ItemDatabase::Instance().Release();
        BattleTest::TearDown();
    }
    BattleState& state = BattleState::Instance();
    TestEnemyUnit* enemy = nullptr;
    TestPartyUnit* member = nullptr;
};

TEST_F(BattleRewardsTest, ATreasureIsCollectedTwentyOneUpdatesAfterTheWindowWithItsCaption) {
    enemy->SetPosition(Vec3(-80.0f, 30.0f, 0.0f));
    enemy->SetVelocity(Vec3(0.0f, 4.0f, 0.0f));
    Treasure* treasure = Make<Treasure>(enemy);
    treasure->SetItem(kKeyItem);
    EXPECT_EQ(treasure->GetPosition(), Vec3(-80.0f, 30.0f, 0.1f));
    // The enemy's speed of 4 gives only the direction: (0, 4, 0) becomes (0, 3, 0).
    EXPECT_EQ(treasure->GetVelocity(), Vec3(0.0f, 3.0f, 0.0f)) << "along the enemy's flight at 3";
    // The handle can still be asked once the treasure is gone, whereas the raw pointer is read
    // only before the collecting frame.
    kovolib::ObjectHandle<Treasure> handle(treasure);
    Frames(20);
    EXPECT_TRUE(handle.IsAlive());
    // After 20 updates the treasure has shrunk to nothing but still exists; the item, the rewards
    // and the caption come with update 21.
    EXPECT_LE(treasure->GetScale().x, 0.0f);
    EXPECT_EQ(Inventory::Instance().GetCount(kKeyItem), 0);
    Frame();
    EXPECT_FALSE(handle.IsAlive());
    EXPECT_EQ(Inventory::Instance().GetCount(kKeyItem), 1);
    EXPECT_EQ(state.GetBonusExp(), 100);
    EXPECT_EQ(state.GetScore(), 10);
    EXPECT_EQ(SystemHub::Instance().GetCaptionText(), "Key" + platform::Cp932("を入手"));
}

TEST_F(BattleRewardsTest, ATreasureOfAnUnknownItemPaysItsRewardsAndAnnouncesNothing) {
    Treasure* treasure = Make<Treasure>();  // no enemy: at the origin, still
    treasure->SetItem(9999);
    EXPECT_EQ(treasure->GetVelocity(), Vec3());
    Frames(21);
    EXPECT_EQ(state.GetBonusExp(), 100);
    EXPECT_EQ(SystemHub::Instance().GetCaptionText(), "");
    EXPECT_NE(Log().find("Treasure::Collect item 9999"), std::string::npos);
}

TEST_F(BattleRewardsTest, ATreasureOfNoItemIsNoDrop) {
    Treasure* treasure = Make<Treasure>();
    kovolib::ObjectHandle<Treasure> handle(treasure);
    treasure->SetItem(-1);
    // One frame more than a real treasure needs, so a late payment would show up in the totals.
    Frames(22);
    EXPECT_FALSE(handle.IsAlive());
    EXPECT_EQ(state.GetBonusExp(), 0);
    EXPECT_EQ(state.GetScore(), 0);
}

TEST_F(BattleRewardsTest, PiecesAreThrownAtTwoAndChaseTheirCollectorAtEight) {
    enemy->SetPosition(Vec3(-400.0f, 100.0f, 0.0f));
    PointPiece* piece = Make<PointPiece>(enemy);
    EXPECT_EQ(piece->GetPosition(), Vec3(-400.0f, 100.0f, 0.0f)) << "the enemy's frame centre";
    EXPECT_NEAR(piece->GetVelocity().Length(), 2.0f, 1e-5f);
    piece->SetTarget(member);
    kovolib::ObjectHandle<PointPiece> handle(piece);
    Frame();
    EXPECT_NEAR(piece->GetVelocity().Length(), 8.0f, 1e-4f);
    // The collector moves; the piece follows its current centre.
    member->SetPosition(Vec3(220.0f, 0.0f, 0.0f));
    // Starts at 1 for the frame already run above. The limit of 200 ends the loop if the piece
    // never arrives.
    int frames = 1;
    while (handle.IsAlive() && frames < 200) {
        Frame();
        ++frames;
    }
    EXPECT_FALSE(handle.IsAlive());
    EXPECT_EQ(state.GetBonusExp(), 10);
    EXPECT_EQ(state.GetScore(), 10);
    EXPECT_EQ(state.GetPointPickups(), 1);
}

TEST_F(BattleRewardsTest, PowerPiecesStopAtFiveAsTheRecordsFloatSumDoes) {
    struct Case {
        float power;
        int pieces;
        // Each piece adds 0.2 and the gauge is held at 5: 4.9 + 0.2 would be 5.1 and becomes 5.0,
        // while 1.0 + 0.2 stays 1.2. The value just under 5 comes from adding 0.2 to 4.0 five
        // times in float.
        float expected;
    } cases[] = {{4.9f, 1, 5.0f}, {5.0f, 2, 5.0f}, {4.0f, 5, 4.9999990f}, {1.0f, 1, 1.2f}};
    for (const Case& c : cases) {
        member->GetStatusRecord().powerGauge = c.power;
        for (int i = 0; i < c.pieces; ++i) {
            PowerPiece* piece = Make<PowerPiece>(enemy);
            piece->SetTarget(member);
            // Placed on the collector, so the single frame below is enough for the pickup.
            piece->SetPosition(member->GetPosition());
        }
        Frame();
        EXPECT_FLOAT_EQ(member->GetStatusRecord().powerGauge, c.expected) << c.power << " + " << c.pieces;
        Frame();
    }
    // The gauge is set anew for each case but the pickup count runs on: 1 + 2 + 5 + 1 = 9,
    // including the two that met a full gauge.
    EXPECT_EQ(state.GetPowerPickups(), 9) << "pieces at the cap still count";
}

TEST_F(BattleRewardsTest, APieceWhoseCollectorLeftVanishesUnrewarded) {
    PowerPiece* piece = Make<PowerPiece>(enemy);
    piece->SetTarget(member);
    // The collector goes before the piece has had its first update, so that update already finds
    // no one to chase.
    member->Kill();
    Frame();
    EXPECT_FALSE(kovolib::ObjectHandle<PowerPiece>(piece).IsAlive());
    EXPECT_EQ(state.GetScore(), 0);
}

TEST_F(BattleRewardsTest, WithoutLevelUpsTheResultIsFinishedAtItsTwentiethUpdate) {
    kovolib::ObjectManager::Instance().Reserve<ResultObject>(1);
    ResultObject* result = Make<ResultObject>();
    ASSERT_NE(result, nullptr);
    // The test reserved just the ResultObject, yet the pool for the level-up pictures is now there
    // too, with room for 12.
    EXPECT_TRUE(kovolib::ObjectFactory<LevelUpObject>::Instance().IsReserved());
    EXPECT_EQ(kovolib::ObjectFactory<LevelUpObject>::Instance().capacity(), 12u);
    Frames(19);
    EXPECT_FALSE(result->IsFinished());
    Frame();
    EXPECT_TRUE(result->IsFinished());
    EXPECT_EQ(result->GetPendingLevelUps(0), 0);
}

TEST_F(BattleRewardsTest, ALevelUpPictureStandsJustInFrontOfItsMember) {
    kovolib::ObjectManager::Instance().Reserve<LevelUpObject>(1);
    member->SetHitCentre(kovolib::Vec2(500.0f, 250.0f));
    LevelUpObject* picture = Make<LevelUpObject>(member);
    // x and y come from the hit centre, with y moved by 20 from 250 to 270; the depth comes from
    // the member's position, less 0.1.
    EXPECT_EQ(picture->GetPosition(), Vec3(500.0f, 270.0f, 80.0f - 0.1f));
    kovolib::ObjectHandle<LevelUpObject> handle(picture);
    // The picture lasts through 119 updates and is gone after the 120th.
    Frames(119);
    EXPECT_TRUE(handle.IsAlive());
    Frame();
    EXPECT_FALSE(handle.IsAlive());
}

}  // namespace
}  // namespace palvo::battle
