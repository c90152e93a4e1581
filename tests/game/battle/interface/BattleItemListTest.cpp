// The battle menu's item list: moving and paging over 0, 5, 21 and 40 usable items, the class's cursor and page
// that outlive the list, and the decision taking the item at the page and row itself (items 2 and 5 in the
// list, ids a row index could equal).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/Buttons.h"
#include "game/battle/interface/BattleItemList.h"
#include "game/data/Inventory.h"
#include "game/data/ItemDatabase.h"
#include "game/data/UseItemFile.h"
#include "tests/game/battle/BattleTestSupport.h"
#include "tests/game/widget/WidgetTestSupport.h"

namespace palvo::battle {
namespace {

class BattleItemListTest : public battletest::BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        BattleItemList::resetPositionForTest();
        kovolib::ObjectManager::Instance().Reserve<BattleItemList>(1);
    }
    void TearDown() override {
        BattleItemList::resetPositionForTest();
        Inventory::Instance().Release();
        ItemDatabase::Instance().Release();
        BattleTest::TearDown();
    }
    // One of each usable item in the bag, loaded from a use-item table written for them.
    void Stock(const std::vector<int32_t>& ids) {
        std::vector<std::unique_ptr<UseItemBase>> items;
        for (int32_t id : ids) {
            auto item = std::make_unique<RecoveryItem>();
            item->SetId(id);
            item->SetName("item" + std::to_string(id));
            item->SetUseScene(0);
            item->SetRate(0.5f);
            items.push_back(std::move(item));
        }
        Mount({{"game/item/use_item.use", WriteUseItems(items)}});
        ItemDatabase::Instance().Load();
        for (int32_t id : ids) ASSERT_TRUE(Inventory::Instance().Add(id, 1, 1));
        ASSERT_EQ(Inventory::Instance().GetUsableListSize(), static_cast<int32_t>(ids.size()));
    }
    // n usable items of ids 1000 upwards.
    void StockCount(int32_t n) {
        std::vector<int32_t> ids;
        for (int32_t i = 0; i < n; ++i) ids.push_back(1000 + i);
        Stock(ids);
    }
    // A list past its first update (the one that ignores decisions).
    void Open() {
        list = Make<BattleItemList>();
        ASSERT_NE(list, nullptr);
        Press({});
    }
    void Press(std::initializer_list<int32_t> buttons) {
        input.Frame(buttons);
        list->Update();
        input.Frame();
    }
    struct Move {
        int32_t button;
        int32_t cursor, page;  // after the move
    };
    // Runs the moves and checks where each one lands.
    void Walk(const char* what, std::initializer_list<Move> moves) {
        int step = 0;
        for (const Move& m : moves) {
            Press({m.button});
            EXPECT_EQ(BattleItemList::GetCursor(), m.cursor) << what << ", move " << step;
            EXPECT_EQ(BattleItemList::GetPage(), m.page) << what << ", move " << step;
            ++step;
        }
    }
    widgettest::ScriptedInput input;
    BattleItemList* list = nullptr;
};

constexpr int32_t U = kButtonUp, D = kButtonDown, L = kButtonLeft, R = kButtonRight;

TEST_F(BattleItemListTest, WithoutItemsTheCursorStaysOnTheFirstRowAndDecidingUsesNothing) {
    StockCount(0);
    Open();
    for (int32_t button : {U, D, L, R}) {
        Press({button});
        EXPECT_EQ(BattleItemList::GetCursor(), 0);
        EXPECT_EQ(BattleItemList::GetPage(), 0);
    }
    Press({kButtonDecide});
    EXPECT_EQ(list->GetResult(), BattleItemList::kChoosing) << "an empty row is refused";
    Press({kButtonCancel});
    EXPECT_EQ(list->GetResult(), BattleItemList::kBack);
}

TEST_F(BattleItemListTest, FiveItemsWrapWithinOnePage) {
    StockCount(5);
    Open();
    Walk("five", {{U, 4, 0},  // the left item of the last row
                        {D, 0, 0},  // down from the last row wraps to the first, same column
                        {L, 4, 0},  // left from the first item: the last
                        {R, 0, 0},  // right from the last item: the first
                        {R, 1, 0},
                        {U, 0, 0},  // up from the top right item of the first page: the top left
                        {R, 1, 0},
                        {D, 3, 0},
                        {D, 4, 0},  // the last row has only its left item
                        {D, 0, 0}});
}

TEST_F(BattleItemListTest, TwentyOneItemsPageByRowsAndJumpToTheLastPage) {
    StockCount(21);
    Open();
    Walk("twenty-one up", {{U, 18, 2}, {D, 0, 0}, {L, 18, 2}, {R, 0, 0}});
    // Nine rows down stay on the page, the tenth scrolls one row, the eleventh wraps to the top.
    for (int i = 1; i <= 9; ++i) Press({D});
    EXPECT_EQ(BattleItemList::GetCursor(), 18);
    EXPECT_EQ(BattleItemList::GetPage(), 0);
    Walk("twenty-one down", {{D, 18, 2}, {D, 0, 0}});
    for (int i = 1; i <= 19; ++i) Press({R});
    EXPECT_EQ(BattleItemList::GetCursor(), 19);
    Walk("twenty-one right", {{R, 18, 2}, {R, 0, 0}});
}

TEST_F(BattleItemListTest, FortyItemsScrollUpOneRowAtATime) {
    StockCount(40);
    Open();
    Walk("forty", {{U, 19, 20},  // the last item, right column
                         {U, 17, 20},
                         {L, 16, 20},
                         {D, 18, 20},
                         {R, 19, 20},
                         {D, 1, 0}});  // past the last row: the first page, same column
    // From the top row of a later page, up and left scroll one row up.
    Walk("forty top", {{U, 0, 0}, {U, 19, 20}});
    for (int i = 0; i < 9; ++i) Press({U});
    EXPECT_EQ(BattleItemList::GetCursor(), 1);
    EXPECT_EQ(BattleItemList::GetPage(), 20);
    Walk("forty scroll", {{U, 1, 18}, {L, 0, 18}, {L, 1, 16}});
}

TEST_F(BattleItemListTest, TheDecisionTakesTheItemAtTheRowItselfAndWaitsForTheSecondUpdate) {
    // Ids below 1000 come last in item order; 2 and 5 stand at rows 0 and 1, 7 at row 2 (an id equal to
    // another row's index must not lead to that row's item).
    Stock({2, 5, 7, 9});
    list = Make<BattleItemList>();
    ASSERT_NE(list, nullptr);
    Press({kButtonDecide});
    EXPECT_EQ(list->GetResult(), BattleItemList::kChoosing) << "the key that opened the list";
    Press({kButtonDecide});
    EXPECT_EQ(list->GetResult(), 2);
    list->Kill();
    Frame();
    Frame();

    // A list opened again shows the class's cursor: the second item.
    BattleItemList::SetCursor(1);
    Open();
    Press({kButtonDecide});
    EXPECT_EQ(list->GetResult(), 5);
}

}  // namespace
}  // namespace palvo::battle
