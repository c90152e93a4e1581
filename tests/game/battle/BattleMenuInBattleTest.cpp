// The battle menu inside a running battle: an item for every enemy chosen through user, list and target, used
// once on each filled enemy slot at the cost of one item, one attack and 1 POWER.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "game/Buttons.h"
#include "game/SystemHub.h"
#include "game/battle/interface/BattleItemList.h"
#include "game/battle/interface/MenuObject.h"
#include "game/data/Inventory.h"
#include "game/data/ItemDatabase.h"
#include "game/data/UseItemFile.h"
#include "tests/game/battle/BattleControllerTestSupport.h"

namespace palvo::battle {
namespace {

using State = BattleObject::State;

constexpr int32_t kTonic = 1110;

class BattleMenuInBattleTest : public battletest::ControllerTest {
protected:
    void SetUp() override {
        ControllerTest::SetUp();
        BattleItemList::resetPositionForTest();
        // A tonic for every enemy: half of MaxHP back.
        std::vector<std::unique_ptr<UseItemBase>> items;
        auto tonic = std::make_unique<RecoveryItem>();
        tonic->SetId(kTonic);
        tonic->SetName("Tonic");
        tonic->SetUseScene(0);
        tonic->SetWholeParty(MenuObject::kAllEnemies);
        tonic->SetRate(0.5f);
        items.push_back(std::move(tonic));
        Mount({{"game/item/use_item.use", WriteUseItems(items)}});
        ItemDatabase::Instance().Load();
        ASSERT_TRUE(Inventory::Instance().Add(kTonic, 2, 2));
    }
    void TearDown() override {
        BattleItemList::resetPositionForTest();
        SystemHub::Instance().ClearCaptions();
        Inventory::Instance().Release();
        ItemDatabase::Instance().Release();
        ControllerTest::TearDown();
    }
};

TEST_F(BattleMenuInBattleTest, AnItemForAllEnemiesReachesEachFilledSlotOnceAndCostsAnAttackAndOnePower) {
    SetParty({{chara::ORLEN}, {chara::VESSA}});
    SetEnemies({{chara::FAIRY}, {chara::ENEMY_NONE}, {chara::FAIRY}});
    StartBattle();
    ASSERT_TRUE(RunUntil(State::PartyTurn, 60));
    Enemy(0)->GetStatusRecord().hp = 20;
    Enemy(2)->GetStatusRecord().hp = 30;
    Party(0)->GetStatusRecord().powerGauge = 2.5f;

    ASSERT_EQ(Press(kButtonStart), State::BattleMenu);
    MenuObject* menu = battle()->menu();
    ASSERT_NE(menu, nullptr);
    Press(kButtonDecide);
    ASSERT_TRUE(menu->IsChoosingUser());
    EXPECT_EQ(menu->GetUser(), 0);
    Press(kButtonDecide);
    ASSERT_TRUE(menu->IsChoosingItem());
    Tick();  // the list's first update ignores the decision
    Press(kButtonDecide);
    ASSERT_TRUE(RunUntil([menu] { return menu->IsChoosingTarget(); }, 5));
    EXPECT_EQ(menu->GetItemList(), nullptr) << "the list goes once it has an item";
    EXPECT_EQ(menu->GetTarget(), 0) << "the first filled enemy slot";
    Press(kButtonDecide);
    ASSERT_TRUE(menu->IsShowingUsedItem());

    EXPECT_EQ(Enemy(0)->GetStatusRecord().hp, 70);
    EXPECT_EQ(Enemy(2)->GetStatusRecord().hp, 80);
    EXPECT_EQ(Inventory::Instance().GetCount(kTonic), 1);
    EXPECT_FALSE(Party(0)->HasAttacksLeft());
    EXPECT_FLOAT_EQ(Party(0)->GetStatusRecord().powerGauge, 1.5f);
    EXPECT_TRUE(Party(1)->HasAttacksLeft());
    EXPECT_EQ(SystemHub::Instance().GetCaptionText(), "Tonic");
    // The name shows for 121 updates, then the main menu returns with its cursor where it was.
    Ticks(120);
    EXPECT_TRUE(menu->IsShowingUsedItem());
    Tick();
    EXPECT_TRUE(menu->IsInMainMenu());
    EXPECT_EQ(menu->GetEntry(), MenuObject::kEntryItem);
}

}  // namespace
}  // namespace palvo::battle
