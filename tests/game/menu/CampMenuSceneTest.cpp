// The camp menu on the generated data: what it draws and how it closes, its money, VP, play time and entry
// labels read back clear of each other and inside their boxes, the status page's attack order, using
// an item on the whole party, and the equipment screen (taking an accessory off with the menu key, putting one
// on with its change shown and kept).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <vector>

#include "game/Buttons.h"
#include "game/data/CharaId.h"
#include "game/data/EquipmentItem.h"
#include "game/data/Inventory.h"
#include "game/data/ItemDatabase.h"
#include "game/data/PartyData.h"
#include "game/data/PlayerState.h"
#include "game/menu/EquipmentObject.h"
#include "game/menu/ItemList.h"
#include "game/menu/ItemUserSelectObject.h"
#include "game/menu/MenuObject.h"
#include "game/menu/RegularUnit.h"
#include "game/menu/StatusUnit.h"
#include "game/object/Fade.h"
#include "game/widget/NumberFontParts.h"
#include "platform/Cp932.h"
#include "tests/game/menu/CampSceneSupport.h"

namespace palvo::menu {
namespace {

class CampMenuTest : public camptest::CampScene {
protected:
    void SetUp() override {
        CampScene::SetUp();
        kovolib::ObjectManager::Instance().Reserve<MenuObject>(1);
        ItemList::resetPlaceForTest();
    }
    // The menu as the field opens it (scene frozen with bit 4), past its 10-frame fade-in.
    void Open() {
        root->AddFlags(kGroupCampMenu);
        menu = Make<MenuObject>(root);
        ASSERT_NE(menu, nullptr);
        Idle(12);
        ASSERT_TRUE(menu->InTopMenu());
    }
    // A button pressed for one frame and let go the next.
    void Tap(int32_t button) {
        Press({button});
        Press({});
    }
    void Taps(int32_t button, int n) {
        for (int i = 0; i < n; ++i) Tap(button);
    }
    // Dark ink pixels in the entry label i's rectangle (32 x 128 around (-240 + 60 i, 210)).
    int Ink(int32_t i) {
        const int x0 = 400 - 240 + 60 * i - 16, y0 = 300 - 210 - 64;
        std::vector<uint32_t> pixels(32 * 128);
        EXPECT_TRUE(gl()->ReadPixels(gl()->BackBuffer(), x0, y0, 32, 128, pixels.data()));
        int ink = 0;
        for (uint32_t p : pixels) ink += ((p >> 16 & 0xFF) + (p >> 8 & 0xFF) + (p & 0xFF)) < 200 ? 1 : 0;
        return ink;
    }
    // The whole frame last drawn, row 0 at the top.
    std::vector<uint32_t> Frame() {
        std::vector<uint32_t> frame(800 * 600);
        EXPECT_TRUE(gl()->ReadPixels(gl()->BackBuffer(), 0, 0, 800, 600, frame.data()));
        return frame;
    }
    MenuObject* menu = nullptr;
};

TEST_F(CampMenuTest, TopScreenDrawsAndClosesBackToItsOwner) {
    ASSERT_NO_FATAL_FAILURE(Open());
    EXPECT_FALSE(menu->saveAllowed());  // not on the world map
    EXPECT_EQ(menu->playTimeText(), "01:02:03");
    // the new game's party: slots 0..2 hold members, slot 3 none
    for (int32_t slot = 0; slot < 3; ++slot) EXPECT_NE(menu->panels()[slot].Get(), nullptr) << slot;
    EXPECT_EQ(menu->panels()[3].Get(), nullptr);
    const RegularUnit* panel = menu->panels()[0].Get();
    ASSERT_NE(panel, nullptr);
    const StatusRecord& orlen = PartyData::Instance().GetStatusRecord(chara::ORLEN);
    EXPECT_EQ(panel->number(0)->Shown(), std::to_string(orlen.level));
    EXPECT_EQ(panel->number(2)->Shown(), std::to_string(orlen.maxHp));
    // drawn: the backdrop over the whole screen, the panel of slot 0 at (-100, 45) => pixel (300, 255)
    EXPECT_GT(Painted(0, 0, 800, 600), 400000);
    EXPECT_NE(At(300, 255), At(790, 590));
    // the save label is grey where saving is not allowed, in ink once it is
    const int greyInk = Ink(4);
    EXPECT_GT(Ink(5), 40);
    EXPECT_LT(greyInk, 5);
    // where saving is not allowed the save entry refuses and the menu stays on its top
    Taps(kButtonRight, 4);
    EXPECT_EQ(menu->entryIndex(), 4);
    Tap(kButtonDecide);
    EXPECT_TRUE(menu->InTopMenu());
    EXPECT_EQ(menu->saveList(), nullptr);
    Taps(kButtonLeft, 4);  // the cursor off the label
    menu->EnableSave();
    EXPECT_TRUE(menu->saveAllowed());
    Idle(1);
    EXPECT_GT(Ink(4), 40);

    Tap(kButtonCancel);
    Idle(12);
    EXPECT_NE(menu->GetFlags() & kovolib::kFlagDead, 0u);
    EXPECT_EQ(root->GetFlags() & kGroupCampMenu, 0u);
    EXPECT_NE(root->GetFade(), nullptr);
}

// The rows (first, last) and the runs of columns of a rectangle of the frame where a pixel passes the test.
struct InkRuns {
    int top = -1, bottom = -1;
    std::vector<std::pair<int, int>> columns;
};

// Blue ink: the outline of the money and VP digits (colour 5) against the paper of the box.
bool Blue(uint32_t p) { return static_cast<int>(p & 0xFF) > static_cast<int>(p >> 16 & 0xFF) + 60; }
// Each channel of the pixel within 24 of the colour's.
bool Near(uint32_t p, uint32_t colour) {
    for (int shift : {0, 8, 16})
        if (std::abs(static_cast<int>(p >> shift & 0xFF) - static_cast<int>(colour >> shift & 0xFF)) >= 24)
            return false;
    return true;
}
// The camp pictures' frame brown.
constexpr uint32_t kFrameColour = 0x5A4630u;
// Dark ink: the letters of the labels and of the play time (darker than the boxes' frames).
bool Dark(uint32_t p) { return (p >> 16 & 0xFF) + (p >> 8 & 0xFF) + (p & 0xFF) < 160; }

TEST_F(CampMenuTest, MoneyVpLabelsAndPlayTimeReadClearlyInTheirBoxes) {
    PlayerState::Instance().SetMoney(1234567);
    PlayerState::Instance().SetPoints(98765);
    ASSERT_NO_FATAL_FAILURE(Open());
    menu->EnableSave();  // the save label in ink too
    Idle(1);
    std::vector<uint32_t> frame(800 * 600);
    ASSERT_TRUE(gl()->ReadPixels(gl()->BackBuffer(), 0, 0, 800, 600, frame.data()));
    const auto ink = [&](int x0, int y0, int x1, int y1, bool (*test)(uint32_t)) {
        InkRuns runs;
        bool inRun = false;
        for (int x = x0; x < x1; ++x) {
            bool any = false;
            for (int y = y0; y < y1; ++y) {
                if (!test(frame[static_cast<size_t>(y) * 800 + x])) continue;
                any = true;
                if (runs.top < 0 || y < runs.top) runs.top = y;
                runs.bottom = y > runs.bottom ? y : runs.bottom;
            }
            if (any && !inRun) runs.columns.push_back({x, x});
            if (any) runs.columns.back().second = x;
            inRun = any;
        }
        return runs;
    };
    // Money at (277, 225) and VP at (277, 205), scale 12, right-aligned: digit i (from the last) centred at
    // x 277 - 10.8 i, standing on its row (pixel rows 75 and 95): its ink within the 20 rows above.
    struct Row {
        const char* name;
        int y;
        std::string digits;
    } rows[] = {{"money", 225, "1234567"}, {"VP", 205, "98765"}};
    int rowBottom[2] = {}, rowTop[2] = {};
    for (int r = 0; r < 2; ++r) {
        const int foot = 300 - rows[r].y;
        const InkRuns digits = ink(560, foot - 20, 700, foot + 1, Blue);
        rowTop[r] = digits.top;
        rowBottom[r] = digits.bottom;
        // each digit apart from its neighbours, where its alignment puts it
        const size_t n = rows[r].digits.size();
        ASSERT_EQ(digits.columns.size(), n) << rows[r].name << " rows " << digits.top << ".." << digits.bottom;
        for (size_t i = 0; i < n; ++i) {
            const auto [left, right] = digits.columns[n - 1 - i];
            EXPECT_NEAR((left + right) / 2.0, 400 + 277 - 10.8 * static_cast<double>(i), 2.5) << rows[r].name << i;
            EXPECT_GE(right - left + 1, 4) << rows[r].name << i;
        }
        EXPECT_GE(digits.bottom - digits.top + 1, 12) << rows[r].name << ": digits as tall as letters";
    }
    EXPECT_LT(rowBottom[0], rowTop[1]) << "the money stands clear above the VP";
    // The play time, at (230, 180): letters at least 12 high, inside the box (x 140..390, y 250..160), below the
    // VP's digits.
    const InkRuns time = ink(620, 96, 700, 150, Dark);  // its first letters and digits
    ASSERT_FALSE(time.columns.empty());
    EXPECT_GE(time.bottom - time.top + 1, 12);
    EXPECT_GT(time.top, rowBottom[1]);
    EXPECT_LT(time.bottom, 300 - 160 - 3);
    EXPECT_LT(ink(620, 96, 790, 150, Dark).columns.back().second, 400 + 390 - 3) << "the time ends inside the box";
    // The seven entry labels, 32 x 128 at (-240 + 60 i, 210): every character in the band, above the member panels
    // (slot 0 at (-100, 45) reaches up to y 163, pixel row 137), with the band's frame between and a clear gap
    // to it above and below. The band's frame: the rows of frame colour down the column between labels 0 and 1.
    std::vector<int> frameRows;
    for (int y = 0; y < 137; ++y)  // above the member panel's frame
        if (Near(frame[static_cast<size_t>(y) * 800 + 400 - 210], kFrameColour)) frameRows.push_back(y);
    ASSERT_GE(frameRows.size(), 2u);
    const int bandTop = frameRows.front(), bandBottom = frameRows.back();
    for (int i = 0; i < 7; ++i) {
        const int x0 = 400 - 240 + 60 * i - 16;
        const InkRuns label = ink(x0, 26, x0 + 32, 137, Dark);
        ASSERT_GT(label.top, 26) << i;
        EXPECT_LT(label.bottom, 300 - 163 - 3) << i;
        EXPECT_GE(label.top - bandTop, 3 + 4) << i << ": the letters keep clear of the band's top frame";
        EXPECT_GE(bandBottom - label.bottom, 3 + 4) << i << ": and of its foot";
    }
    // the five-character labels (status, options) show all five: ink further down than four characters reach
    for (int i : {2, 6}) {
        const int x0 = 400 - 240 + 60 * i - 16;
        const InkRuns label = ink(x0, 26, x0 + 32, 137, Dark);
        EXPECT_GT(label.bottom - label.top, 80) << i;
    }
}

// A pixel that changed between two frames: a channel moved by more than 8.
bool Changed(uint32_t a, uint32_t b) {
    for (int shift : {0, 8, 16})
        if (std::abs(static_cast<int>(a >> shift & 0xFF) - static_cast<int>(b >> shift & 0xFF)) > 8) return true;
    return false;
}

constexpr uint32_t kPaperColour = 0xF4EEDCu;

// Each member panel draws its name plate (a 64 x 256 cell centred 220 left of the anchor) and then the member's
// figure (190 left and 40 below it): over a run of the figures' motion, no pixel of a figure lands on a plate.
// The plates are what the panels show without their figures, inside the panel's box (from 115 above the anchor
// to 84 below), that is not the panel's paper.
TEST_F(CampMenuTest, NoMembersFigureCoversItsNamePlate) {
    ASSERT_NO_FATAL_FAILURE(Open());
    PartyData& party = PartyData::Instance();
    const float anchors[4][2] = {{-100, 45}, {270, 45}, {-100, -160}, {270, -160}};
    std::vector<int32_t> slots;
    for (int32_t slot = 0; slot < 4; ++slot)
        if (RegularUnit* panel = menu->panels()[slot].Get()) {
            panel->SetMotionTable(nullptr, 0, nullptr);
            slots.push_back(slot);
        }
    ASSERT_EQ(slots.size(), 3u);
    Idle(1);
    const std::vector<uint32_t> bare = Frame();
    for (int32_t slot : slots)
        menu->panels()[slot].Get()->SetMember(party.GetSlotStatus(slot), party.GetSlotData(slot));
    for (int sample = 0; sample < 12; ++sample) {
        Idle(5);
        const std::vector<uint32_t> frame = Frame();
        for (int32_t slot : slots) {
            const int x0 = 400 + static_cast<int>(anchors[slot][0]) - 252;
            const int y0 = 300 - static_cast<int>(anchors[slot][1]) - 115;
            int plate = 0, covered = 0, figure = 0;
            for (int y = y0; y < y0 + 115 + 84; ++y)
                for (int x = x0; x < x0 + 64 + 40; ++x) {
                    const size_t i = static_cast<size_t>(y) * 800 + x;
                    const bool moved = Changed(frame[i], bare[i]);
                    figure += moved;
                    if (x >= x0 + 64 || Near(bare[i], kPaperColour)) continue;
                    ++plate;
                    covered += moved;
                }
            EXPECT_GT(plate, 400) << "slot " << slot;
            EXPECT_GT(figure, 300) << "slot " << slot << ": the figure is drawn";
            EXPECT_EQ(covered, 0) << "slot " << slot << " sample " << sample;
        }
    }
}

// The equipment and formation backdrops (800 x 512 drawn centred at (0, -50), so their last rows fall below the
// screen): each page's frame runs along its foot on the screen, with the shaded menu below it.
TEST_F(CampMenuTest, EquipmentAndFormationPagesEndOnTheScreen) {
    ASSERT_NO_FATAL_FAILURE(Open());
    for (int32_t entry : {1, 3}) {
        while (menu->entryIndex() != entry) Tap(kButtonRight);
        Tap(kButtonDecide);
        Idle(3);
        ASSERT_TRUE(entry == 1 ? menu->equipment() != nullptr : menu->formation() != nullptr) << entry;
        const std::vector<uint32_t> frame = Frame();
        for (int x : {30, 400, 770}) {
            int foot = -1;
            for (int y = 500; y < 600; ++y)
                if (Near(frame[static_cast<size_t>(y) * 800 + x], kFrameColour)) foot = y;
            EXPECT_GE(foot, 500) << "entry " << entry << " column " << x << ": the page's foot is on the screen";
            EXPECT_LE(foot, 596) << "entry " << entry << " column " << x;
            EXPECT_FALSE(Near(frame[599 * 800 + x], kPaperColour)) << entry;
        }
        Tap(kButtonCancel);
        Idle(2);
        ASSERT_TRUE(menu->InTopMenu());
    }
}

// The status page: the member's portrait stands at (200, -350) from below the screen's edge. It never crosses the
// page's foot (the frame's rows along the page's bottom): compared with the first frame of the page, where the
// portrait only begins to appear, the full portrait changes no pixel of that frame.
TEST_F(CampMenuTest, TheStatusPortraitStandsClearOfThePagesFoot) {
    ASSERT_NO_FATAL_FAILURE(Open());
    Taps(kButtonRight, 2);
    Press({kButtonDecide});
    ASSERT_TRUE(menu->InStatusPage());
    const std::vector<uint32_t> bare = Frame();
    Press({});
    Idle(15);
    const std::vector<uint32_t> shown = Frame();
    // the page's foot: the lowest rows of frame colour in the page, down any column that has them
    int foot = -1;
    for (int y = 400; y < 600; ++y)
        for (int x = 0; x < 800; ++x)
            if (Near(bare[static_cast<size_t>(y) * 800 + x], kFrameColour)) foot = std::max(foot, y);
    ASSERT_GT(foot, 500);
    int portrait = 0, crossing = 0;
    for (int y = 0; y < 600; ++y)
        for (int x = 344; x < 800; ++x) {  // the portrait's quad reaches from x -56 to the screen's right edge
            const size_t i = static_cast<size_t>(y) * 800 + x;
            if (!Changed(shown[i], bare[i])) continue;
            ++portrait;
            if (y > foot - 6 && Near(bare[i], kFrameColour)) ++crossing;
        }
    EXPECT_GT(portrait, 20000) << "the portrait is drawn";
    EXPECT_EQ(crossing, 0);
}

// The options opened over the camp menu stand on their window: left of the pointer and right of the longest
// entry, from above the first entry (y -40) to below the last (y -220), the window's plate and nothing of the
// menu beneath.
TEST_F(CampMenuTest, TheOptionsStandOnAWindowOverTheMenu) {
    ASSERT_NO_FATAL_FAILURE(Open());
    Taps(kButtonRight, 6);
    Tap(kButtonDecide);
    ASSERT_NE(menu->options(), nullptr);
    Idle(2);
    const std::vector<uint32_t> frame = Frame();
    const uint32_t plate = frame[static_cast<size_t>(300 + 130) * 800 + 400 + 10];
    for (int y = 300 + 20; y < 300 + 232; ++y)
        for (int x : {400 + 10, 400 + 306}) {
            EXPECT_TRUE(Near(frame[static_cast<size_t>(y) * 800 + x], plate)) << x << "," << y;
            if (HasFailure()) return;
        }
    EXPECT_LT((plate >> 16 & 0xFF) + (plate >> 8 & 0xFF) + (plate & 0xFF), 160) << "a dark plate under light text";
}

TEST_F(CampMenuTest, AttackOrderIsStoredAtOnceAndKeptOnCancel) {
    StatusRecord record = PartyData::Instance().GetStatusRecord(chara::ORLEN);
    record.attackOrder = 5;
    PartyData::Instance().SetStatusRecord(chara::ORLEN, record);
    ASSERT_NO_FATAL_FAILURE(Open());
    Taps(kButtonRight, 2);
    Tap(kButtonDecide);
    ASSERT_TRUE(menu->InStatusPage());
    EXPECT_EQ(menu->statusMember(), chara::ORLEN);
    ASSERT_NE(menu->statusPage(), nullptr);
    EXPECT_EQ(menu->statusPage()->text(0), PartyData::Instance().GetCharacterData(chara::ORLEN).name);
    // the panels are hidden under the page
    EXPECT_NE(menu->panels()[0].Get()->GetFlags() & kGroupHide, 0u);
    Taps(kButtonRight, 2);
    Tap(kButtonDecide);  // 5 -> 0
    EXPECT_EQ(PartyData::Instance().GetStatusRecord(chara::ORLEN).attackOrder, 0);
    Tap(kButtonDecide);  // 0 -> 1
    EXPECT_EQ(menu->statusPage()->GetStatusRecord().attackOrder, 1);
    Tap(kButtonCancel);
    EXPECT_TRUE(menu->InTopMenu());
    EXPECT_EQ(PartyData::Instance().GetStatusRecord(chara::ORLEN).attackOrder, 1);
    EXPECT_EQ(menu->panels()[0].Get()->GetFlags() & kGroupHide, 0u);

    // next member walks the member list
    Tap(kButtonDecide);
    ASSERT_TRUE(menu->InStatusPage());
    Taps(kButtonLeft, 2);  // back to "next member"
    Tap(kButtonDecide);
    EXPECT_EQ(menu->statusMember(), PartyData::Instance().NextMember(chara::ORLEN));
}

TEST_F(CampMenuTest, AttackOrderRunsThroughItsSixValuesAndBackToTheFirst) {
    StatusRecord record = PartyData::Instance().GetStatusRecord(chara::ORLEN);
    record.attackOrder = 0;
    PartyData::Instance().SetStatusRecord(chara::ORLEN, record);
    ASSERT_NO_FATAL_FAILURE(Open());
    Taps(kButtonRight, 2);
    Tap(kButtonDecide);
    ASSERT_TRUE(menu->InStatusPage());
    Taps(kButtonRight, 2);
    // Each decide on the attack-order tab: the order it leaves, twice round.
    const int32_t cycle[] = {1, 2, 3, 4, 5, 0, 1, 2, 3, 4, 5, 0};
    for (size_t i = 0; i < std::size(cycle); ++i) {
        SCOPED_TRACE(i);
        Tap(kButtonDecide);
        EXPECT_EQ(PartyData::Instance().GetStatusRecord(chara::ORLEN).attackOrder, cycle[i]);
        ASSERT_NE(menu->statusPage(), nullptr);
        EXPECT_EQ(menu->statusPage()->GetStatusRecord().attackOrder, cycle[i]);
    }
}

TEST_F(CampMenuTest, StatusPageOpensTheEquipmentOfItsMemberOnly) {
    ASSERT_NO_FATAL_FAILURE(Open());
    Taps(kButtonRight, 2);
    Tap(kButtonDecide);
    ASSERT_TRUE(menu->InStatusPage());
    Tap(kButtonRight);
    Tap(kButtonDecide);
    EXPECT_FALSE(menu->InStatusPage());
    EXPECT_EQ(menu->statusPage(), nullptr);
    EquipmentObject* screen = menu->equipment();
    ASSERT_NE(screen, nullptr);
    Idle(2);
    EXPECT_EQ(screen->member(), chara::ORLEN);
    Tap(kButtonRight);  // fixed: left and right do nothing
    EXPECT_EQ(screen->member(), chara::ORLEN);
    Tap(kButtonCancel);
    Idle(1);
    EXPECT_TRUE(menu->InStatusPage());
    ASSERT_NE(menu->statusPage(), nullptr);
    EXPECT_EQ(menu->statusPage()->GetStatusRecord().charaId, chara::ORLEN);
    EXPECT_EQ(menu->equipment(), nullptr);
}

TEST_F(CampMenuTest, WholePartyItemUsesOnePieceAndTheLastOneReturnsToTheTop) {
    Inventory& inventory = Inventory::Instance();
    // only the incense (every member, camp menu only), one piece
    inventory.ClearOwned();
    ASSERT_TRUE(inventory.Add(1150, 1, 1));
    PartyData& party = PartyData::Instance();
    for (int32_t slot = 0; slot < 3; ++slot) party.GetSlotStatus(slot).hp = 1;
    ASSERT_NO_FATAL_FAILURE(Open());
    Tap(kButtonDecide);
    ASSERT_TRUE(menu->InItemList());
    Idle(1);
    Tap(kButtonDecide);
    Idle(1);
    ASSERT_TRUE(menu->InItemUse());
    ASSERT_NE(menu->itemUse(), nullptr);
    Tap(kButtonDecide);
    for (int32_t slot = 0; slot < 3; ++slot) EXPECT_GT(party.GetSlotStatus(slot).hp, 1) << slot;
    EXPECT_EQ(inventory.GetCount(1150), 0);
    Idle(60);  // the numbers rise and go; nothing is left, so the screen ends and the bag is empty
    EXPECT_TRUE(menu->InTopMenu());
    EXPECT_EQ(menu->itemList(), nullptr);
    EXPECT_NE(menu->panels()[0].Get(), nullptr);
}

TEST_F(CampMenuTest, EmptyBagAndItemsForBattleOnlyAreRefused) {
    Inventory& inventory = Inventory::Instance();
    inventory.ClearOwned();
    ASSERT_NO_FATAL_FAILURE(Open());
    Tap(kButtonDecide);
    EXPECT_TRUE(menu->InTopMenu());
    // a bag holding only an item for battles (1220) and a key item (910): the list opens, choosing buzzes
    Tap(kButtonCancel);
    Idle(12);
    ASSERT_TRUE(inventory.Add(1220, 1, 1));
    ASSERT_TRUE(inventory.Add(910, 1, 1));
    menu = Make<MenuObject>(root);
    Idle(12);
    Tap(kButtonDecide);
    ASSERT_TRUE(menu->InItemList());
    for (int i = 0; i < 2; ++i) {
        Tap(kButtonDecide);
        Idle(1);
        EXPECT_TRUE(menu->InItemList()) << i;
        EXPECT_EQ(menu->chosenItem(), -1);
        Tap(kButtonRight);
    }
}

TEST_F(CampMenuTest, EquipmentTakesOffWithTheMenuKeyAndShowsTheChange) {
    PartyData& party = PartyData::Instance();
    Inventory& inventory = Inventory::Instance();
    // a charm (defence + 2) worn in accessory slot 0
    const int32_t charm = [] {
        for (const auto& [id, item] : ItemDatabase::Instance().items()) {
            const auto* a = dynamic_cast<const EquipmentItem*>(item.get());
            if (a && a->GetDefenceBonus() > 0 && a->GetAttackBonus() == 0) return id;
        }
        return -1;
    }();
    ASSERT_NE(charm, -1);
    StatusRecord& orlen = party.GetStatusRecord(chara::ORLEN);
    for (int32_t a = 0; a < kAccessorySlotCount; ++a) party.Unequip(chara::ORLEN, a);
    ASSERT_TRUE(inventory.Add(charm, 1, 1));
    ASSERT_TRUE(party.Equip(chara::ORLEN, charm, 0));
    const int32_t defenceWorn = orlen.defence;
    const int32_t bagWorn = inventory.GetFreeCount(charm);
    const int32_t bonus = dynamic_cast<const EquipmentItem*>(ItemDatabase::Instance().Find(charm))->GetDefenceBonus();

    ASSERT_NO_FATAL_FAILURE(Open());
    Tap(kButtonRight);
    Tap(kButtonDecide);
    Idle(2);
    EquipmentObject* screen = menu->equipment();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->member(), chara::ORLEN);
    // the weapon slot: the menu key buzzes and changes nothing
    Tap(kButtonMenu);
    EXPECT_NE(orlen.weapon, -1);
    // accessory 1: taken off, back in the bag, shown as empty
    Tap(kButtonDown);
    EXPECT_EQ(screen->slotIndex(), 1);
    Tap(kButtonMenu);
    EXPECT_EQ(orlen.accessories[0], -1);
    EXPECT_EQ(orlen.defence, defenceWorn - bonus);
    EXPECT_EQ(inventory.GetFreeCount(charm), bagWorn + 1);
    EXPECT_EQ(screen->slotText(1), platform::Cp932("----------"));
    // the list: the charm, then "remove"; the charm's change is a rise in colour 6
    Tap(kButtonDecide);
    ASSERT_GE(screen->listIndex(), 0);
    ASSERT_EQ(screen->candidates().back(), -1);
    ASSERT_EQ(screen->candidates().front(), charm);
    Idle(1);
    EXPECT_EQ(screen->change(3), bonus);
    EXPECT_EQ(screen->changeNumber(3)->Shown(), std::to_string(bonus));
    EXPECT_EQ(screen->changeNumber(0)->Shown(), "");  // no change shows nothing
    // drawn: the equipment backdrop at the centre
    EXPECT_GT(Painted(100, 100, 700, 500), 100000);
    Tap(kButtonDecide);
    EXPECT_EQ(orlen.accessories[0], charm);
    EXPECT_EQ(orlen.defence, defenceWorn);
    EXPECT_EQ(screen->listIndex(), -1);
    // back to the top: the panels come back
    Tap(kButtonCancel);
    Idle(1);
    EXPECT_TRUE(menu->InTopMenu());
    EXPECT_NE(menu->panels()[0].Get(), nullptr);
}

}  // namespace
}  // namespace palvo::menu
