// The camp screens on their own: the item list's kept place brought back inside a shrunken list and its first
// frame, the item use's target skipping empty slots, and the formation screen's changes through its keys.
#include <gtest/gtest.h>

#include "game/Buttons.h"
#include "game/data/CharaId.h"
#include "game/data/Inventory.h"
#include "game/data/PartyData.h"
#include "game/menu/FormationObject.h"
#include "game/menu/FormationUnit.h"
#include "game/menu/ItemList.h"
#include "game/menu/ItemUserSelectObject.h"
#include "game/menu/RegularUnit.h"
#include "tests/game/menu/CampSceneSupport.h"

namespace palvo::menu {
namespace {

class CampScreensTest : public camptest::CampScene {
protected:
    void SetUp() override {
        CampScene::SetUp();
        kovolib::ObjectManager& objects = kovolib::ObjectManager::Instance();
        objects.Reserve<RegularUnit>(8);
        objects.Reserve<ItemList>(1);
        objects.Reserve<ItemUserSelectObject>(1);
        objects.Reserve<FormationObject>(1);
        ItemList::resetPlaceForTest();
    }
    void TearDown() override {
        ItemList::resetPlaceForTest();
        CampScene::TearDown();
    }
    void Tap(int32_t button) {
        Press({button});
        Press({});
    }
    static PartySlots Slots() {
        PartySlots s{};
        for (int32_t i = 0; i < 4; ++i) s[i] = PartyData::Instance().GetPartySlot(i);
        return s;
    }
};

TEST_F(CampScreensTest, ItemListClampsAKeptPlaceAndIgnoresItsFirstFrame) {
    Inventory& inventory = Inventory::Instance();
    inventory.ClearOwned();
    for (int32_t id : {1110, 1120, 1130}) ASSERT_TRUE(inventory.Add(id, 1, 1));
    // a place kept from a longer list: page top 22, last cell
    ItemList::SetCursor(19);
    ItemList* list = Make<ItemList>(root);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(ItemList::GetPlace().top, 0);
    EXPECT_EQ(ItemList::GetPlace().cell, 2);
    // decide held on the opening frame chooses nothing
    Press({kButtonDecide});
    EXPECT_EQ(list->GetResult(), ItemList::kChoosing);
    Press({});
    Tap(kButtonDecide);
    // the result is read in the frame of the press; the next frame starts choosing again
    Press({kButtonDecide});
    EXPECT_EQ(list->GetResult(), 1130);
    Press({});
    Press({kButtonCancel});
    EXPECT_EQ(list->GetResult(), ItemList::kBack);
}

TEST_F(CampScreensTest, ItemUseTargetSkipsEmptySlots) {
    // slots: Orlen, empty, Mirel, empty
    PartyData& party = PartyData::Instance();
    party.SetPartySlot(1, 0);
    ASSERT_TRUE(Inventory::Instance().Add(1110, 1, 1));
    ItemUserSelectObject* select = Make<ItemUserSelectObject>(root);
    ASSERT_NE(select, nullptr);
    select->SetItem(1110);
    Idle(1);
    EXPECT_EQ(select->target(), 0);
    Tap(kButtonRight);  // 1 is empty: on to 2
    EXPECT_EQ(select->target(), 2);
    Tap(kButtonDown);  // 2 + 2 past 3 -> 0
    EXPECT_EQ(select->target(), 0);
    Tap(kButtonUp);  // 0 - 2 -> 2
    EXPECT_EQ(select->target(), 2);
    const int32_t before = Inventory::Instance().GetCount(1110);
    party.GetSlotStatus(2).hp = 1;
    Tap(kButtonDecide);
    EXPECT_GT(party.GetSlotStatus(2).hp, 1);
    EXPECT_EQ(Inventory::Instance().GetCount(1110), before - 1);
    // keys wait while the number rises
    Tap(kButtonCancel);
    EXPECT_FALSE(select->IsFinished());
    Idle(40);
    Tap(kButtonCancel);
    EXPECT_TRUE(select->IsFinished());
}

TEST_F(CampScreensTest, FormationSwapsFillsAndRemovesButKeepsTheHeroine) {
    PartyData& party = PartyData::Instance();
    ASSERT_TRUE(party.JoinParty(chara::NIVVA, 1));
    party.LoadMemberGraphics();
    // new game: Orlen, Vessa, Mirel, empty; Nivva in reserve
    FormationObject* screen = Make<FormationObject>(root);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->reserve(), (std::vector<int32_t>{chara::NIVVA}));
    Idle(1);
    // swap: slot 0 (Orlen) with slot 3 (empty)
    Tap(kButtonDecide);
    Tap(kButtonDecide);
    for (int i = 0; i < 3; ++i) Tap(kButtonRight);
    Tap(kButtonDecide);
    EXPECT_EQ(Slots(), (PartySlots{0, chara::VESSA, chara::MIREL, chara::ORLEN}));
    // reserve into the empty slot 0 (still selected): entry 4 (Nivva)
    ASSERT_EQ(screen->slotIndex(), 0);
    Tap(kButtonDecide);
    for (int i = 0; i < 4; ++i) Tap(kButtonDown);
    ASSERT_EQ(screen->replaceIndex(), 4);
    Tap(kButtonDecide);
    EXPECT_EQ(Slots(), (PartySlots{chara::NIVVA, chara::VESSA, chara::MIREL, chara::ORLEN}));
    EXPECT_TRUE(screen->reserve().empty());
    // remove: everyone but the heroine
    Tap(kButtonCancel);
    Tap(kButtonRight);
    Tap(kButtonDecide);
    for (int i = 0; i < 6; ++i) Tap(kButtonDecide);
    EXPECT_EQ(Slots(), (PartySlots{0, 0, 0, chara::ORLEN}));
    EXPECT_EQ(screen->slotIndex(), 3);
    Tap(kButtonRight);
    EXPECT_EQ(screen->slotIndex(), 3);
    EXPECT_EQ(screen->reserve().size(), 3u);
    // a reserve member into the heroine's slot is refused
    Tap(kButtonCancel);
    Tap(kButtonLeft);
    Tap(kButtonDecide);  // swap
    Tap(kButtonDecide);  // slot 3 is selected (the slot index stayed)
    for (int i = 0; i < 4; ++i) Tap(kButtonDown);
    Tap(kButtonDecide);
    EXPECT_EQ(Slots(), (PartySlots{0, 0, 0, chara::ORLEN}));
    // decide went back to choosing the slot: two cancels leave the screen
    Tap(kButtonCancel);
    EXPECT_FALSE(screen->IsFinished());
    Tap(kButtonCancel);
    EXPECT_TRUE(screen->IsFinished());
}

}  // namespace
}  // namespace palvo::menu
