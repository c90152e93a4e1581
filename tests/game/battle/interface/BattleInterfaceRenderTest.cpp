// The battle's interface and stages drawn offscreen from the data tool's tree and read back: the HUD (status
// panel, HP meter, hit counter, score), a stage with the bloom on, the front layer over the units, the darkening
// of both kinds, every place's stage in a look of its own, and the spell-card choice with a card for each member
// who can start one now.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/render/passes/BrightnessPass.h"
#include "game/battle/BattleBoard.h"
#include "game/battle/BattleCamera.h"
#include "game/battle/BattleKeys.h"
#include "game/battle/BattleStages.h"
#include "game/battle/BattleState.h"
#include "game/battle/interface/HitCountDraw.h"
#include "game/battle/interface/HpMeter.h"
#include "game/battle/interface/MenuObject.h"
#include "game/battle/interface/PlayerStatus.h"
#include "game/battle/interface/ScoreDraw.h"
#include "game/battle/interface/SpellCardInput.h"
#include "game/battle/interface/TotalDamageDraw.h"
#include "game/data/CharaId.h"
#include "game/object/GameObjectKeys.h"
#include "tests/game/battle/BattleTestSupport.h"
#include "tests/game/battle/interface/InterfaceTestSupport.h"

namespace palvo::battle {
namespace {

using battletest::TestEnemyUnit;
using battletest::TestPartyUnit;
using interfacetest::Brightness;
using interfacetest::Difference;

class BattleInterfaceRender : public interfacetest::BattleRender {
protected:
    void SetUp() override {
        BattleRender::SetUp();
        kovolib::ObjectManager& objects = kovolib::ObjectManager::Instance();
        objects.AddDrawMask(kSceneDrawMask);
        objects.Reserve<TestPartyUnit>(2);
        objects.Reserve<TestEnemyUnit>(2);
        objects.Reserve<BattleCamera>(1);
    }
    BattleState& state = BattleState::Instance();
};

TEST_F(BattleInterfaceRender, TheHudShowsThePanelTheMeterTheHitsAndTheScore) {
    kovolib::ObjectManager& objects = kovolib::ObjectManager::Instance();
    objects.Reserve<PlayerStatus>(4);
    objects.Reserve<HpMeter>(1);
    objects.Reserve<HitCountDraw>(1);
    objects.Reserve<ScoreDraw>(1);
    TestPartyUnit* member = Make<TestPartyUnit>();
    TestEnemyUnit* enemy = Make<TestEnemyUnit>();
    ASSERT_NE(member, nullptr);
    ASSERT_NE(enemy, nullptr);
    member->SetStatusRecord(battletest::FightingRecord(chara::ORLEN, 100));
    enemy->SetStatusRecord(battletest::FightingRecord(chara::FAIRY, 100));
    enemy->GetStatusRecord().hp = 40;
    PlayerStatus* panel = Make<PlayerStatus>();
    panel->Attach(member, StatusPanelPosition(0));
    HpMeter* meter = Make<HpMeter>();
    meter->SetUnit(enemy);
    meter->SetMode(HpMeter::kSlideIn, 0.0f);
    Make<HitCountDraw>();
    Make<ScoreDraw>();
    state.SetHitCount(12);
    state.AddScore(50);
    for (int i = 0; i < 60; ++i) Frame();
    ASSERT_EQ(meter->GetMode(), HpMeter::kShown);

    // The meter stands from x -125 to 125 at y -160 to -140 (pixels 275 to 525, rows 440 to 460): the bar, red
    // into yellow, over its first 40 %, the dark ground beyond.
    const uint32_t bar = Mean(285, 444, 365, 456);
    const uint32_t ground = Mean(420, 444, 510, 456);
    EXPECT_GT(bar >> 16 & 0xFF, 150u) << rendertest::Hex(bar);
    EXPECT_GT(Brightness(bar), Brightness(ground) + 150) << rendertest::Hex(bar) << " " << rendertest::Hex(ground);
    // The panel of slot 0 (at (-300, -230)) and its numbers, the hit counter at (-290, -130), the score at
    // (-260, 250).
    EXPECT_GT(Painted(5, 490, 195, 590), 5000) << "the panel";
    EXPECT_GT(Painted(60, 410, 170, 450), 300) << "the hit counter";
    EXPECT_GT(Painted(30, 30, 260, 70), 800) << "the score";
    EXPECT_LT(Painted(560, 100, 780, 300), 10) << "nothing else";
    const std::string log = Log();
    EXPECT_EQ(log.find("Read Error"), std::string::npos) << log;
    EXPECT_EQ(log.find("not found"), std::string::npos) << log;
}

// The menu's panel (256 x 128 around (-120, 70), screen columns 152 to 408, rows 166 to 294) names its entries
// in dark letters 21 pixels high, each label right of the pointer and level with it (rows 195, 225, 255 for the
// entries at y 100, 70, 40 raised by 5); read back, each label's ink spans its word's width: "ITEM", "ESCAPE",
// "END TURN" at 18 pixels a letter.
TEST_F(BattleInterfaceRender, TheMenuPanelNamesItsThreeEntriesBesideThePointer) {
    kovolib::ObjectManager::Instance().Reserve<MenuObject>(1);
    ASSERT_NE(Make<MenuObject>(), nullptr);
    Frame();
    const auto dark = [this](int x, int y) { return Brightness(At(x, y)) < 300; };
    const int labelWidths[] = {4 * 18 - 3, 6 * 18 - 3, 8 * 18 - 3};
    for (int entry = 0; entry < 3; ++entry) {
        const int centre = 195 + 30 * entry;
        int left = 800, right = -1, inkRows = 0;
        for (int y = centre - 14; y <= centre + 14; ++y) {
            bool inked = false;
            for (int x = 218; x < 400; ++x)
                if (dark(x, y)) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    inked = true;
                }
            inkRows += inked ? 1 : 0;
            if (y == centre - 14 || y == centre + 14) {
                EXPECT_FALSE(inked) << "entry " << entry << " row " << y;
            }
        }
        SCOPED_TRACE(entry);
        EXPECT_NEAR(inkRows, 21, 2) << "letters 21 pixels high";
        EXPECT_NEAR(left, 224, 3) << "just right of the pointer";
        EXPECT_NEAR(right - left + 1, labelWidths[entry], 4);
    }
    // The pointer on the first entry stands left of its label, on its row.
    int pointer = 0;
    for (int y = 180; y < 210; ++y)
        for (int x = 160; x < 218; ++x) pointer += (At(x, y) >> 16 & 0xFF) > 0xC0 && (At(x, y) & 0xFF) < 0xA0 ? 1 : 0;
    EXPECT_GT(pointer, 100);
}

// The running total at (-13, 180) with its number below: shown during a combo, hidden once a spell card runs
// until the card adds damage, shown again from then on.
TEST_F(BattleInterfaceRender, DuringASpellCardTheTotalShowsOnlyOnceTheCardHasDoneDamage) {
    kovolib::ObjectManager::Instance().Reserve<TotalDamageDraw>(1);
    battletest::TestBoard board;
    board.SetState(BattleBoard::State::AttackWindow);
    state.setBoardForTest(&board);
    state.SetTotalDamage(50);
    ASSERT_NE(Make<TotalDamageDraw>(), nullptr);
    Frame();
    const int shown = Painted(300, 80, 480, 200);
    EXPECT_GT(shown, 1000) << "the total during the combo";
    board.SetState(BattleBoard::State::SpellSelect);
    Frame();
    board.SetState(BattleBoard::State::SpellRunning);
    Frame();
    Frame();
    EXPECT_LT(Painted(300, 80, 480, 200), 10) << "the card has added nothing yet";
    state.SetTotalDamage(80);
    Frame();
    EXPECT_GT(Painted(300, 80, 480, 200), 1000) << "the card's damage";
    Frame();
    EXPECT_GT(Painted(300, 80, 480, 200), 1000) << "it stays shown";
    state.setBoardForTest(nullptr);
}

// The choice overlay's cards (70 x 90, on their first frame) stand at (-100, 0), (0, 100), (0, -100) and (100, 0)
// for the slots 0 to 3, only for a member who holds a card and can start it now; every other slot shows the
// placeholder figure, which a member's becoming able to cast replaces by the card. Nothing shows outside the
// choice.
TEST_F(BattleInterfaceRender, TheSpellCardChoiceShowsACardOnlyWhereTheMemberCanCastNow) {
    kovolib::ObjectManager::Instance().Reserve<SpellCardInput>(1);
    battletest::TestBoard board;
    board.SetState(BattleBoard::State::SpellSelect);
    state.setBoardForTest(&board);
    TestPartyUnit members[kPartySlots];
    const struct {
        CHARA_ID id;
        int32_t card;
        bool ready;
        int x, y;  // the card's middle on the screen
    } slots[kPartySlots] = {
        {chara::ORLEN, 0, true, 300, 300},
        {chara::VESSA, 1, false, 400, 200},  // a card, not enough POWER yet
        {chara::NIVVA, -1, true, 400, 400},  // no card
        {chara::QUILLA, 0, true, 500, 300},
    };
    for (int32_t i = 0; i < kPartySlots; ++i) {
        members[i].SetStatusRecord(battletest::FightingRecord(slots[i].id, 100));
        members[i].spellCardIndex = slots[i].card;
        board.SetPartyUnit(i, &members[i]);
    }
    SpellCardInput* overlay = Make<SpellCardInput>();
    ASSERT_NE(overlay, nullptr);
    const auto shown = [&] {
        std::vector<uint32_t> pixels;
        for (const auto& slot : slots) {
            for (int x = slot.x - 40; x < slot.x + 40; ++x) pixels.push_back(At(x, slot.y));
            for (int y = slot.y - 50; y < slot.y + 50; ++y) pixels.push_back(At(slot.x + 20, y));
        }
        return pixels;
    };
    for (int i = 0; i < 16; ++i) Frame();  // the cards' bob comes round to its first frame
    const std::vector<uint32_t> placeholders = shown();  // nobody can cast
    EXPECT_GT(Painted(300, 150, 500, 450), 1000) << "the backdrop and the placeholders";

    for (int32_t i = 0; i < kPartySlots; ++i) members[i].SetSpellFlag(slots[i].ready);
    for (bool vessaReady : {false, true}) {
        SCOPED_TRACE(vessaReady);
        members[1].SetSpellFlag(vessaReady);
        DrawOnly();
        const std::vector<uint32_t> now = shown();
        size_t at = 0;
        for (int32_t i = 0; i < kPartySlots; ++i) {
            // The columns and rows of the slot's lines that the card changed.
            int left = -1, right = -1, top = -1, bottom = -1;
            for (int x = slots[i].x - 40; x < slots[i].x + 40; ++x, ++at) {
                if (Difference(now[at], placeholders[at]) <= 40) continue;
                if (left < 0) left = x;
                right = x;
            }
            for (int y = slots[i].y - 50; y < slots[i].y + 50; ++y, ++at) {
                if (Difference(now[at], placeholders[at]) <= 40) continue;
                if (top < 0) top = y;
                bottom = y;
            }
            const bool card = slots[i].card >= 0 && (i == 1 ? vessaReady : slots[i].ready);
            SCOPED_TRACE(i);
            if (card) {
                EXPECT_EQ(left, slots[i].x - 35);
                EXPECT_EQ(right, slots[i].x + 34);
                EXPECT_EQ(top, slots[i].y - 45);
                EXPECT_EQ(bottom, slots[i].y + 44);
            } else {
                EXPECT_EQ(left, -1) << "the placeholder";
                EXPECT_EQ(top, -1) << "the placeholder";
                // The grey figure's body, under the card's place.
                EXPECT_TRUE(rendertest::Near(At(slots[i].x, slots[i].y + 50), 0xFF808080u, 8))
                    << rendertest::Hex(At(slots[i].x, slots[i].y + 50));
            }
        }
    }
    board.SetState(BattleBoard::State::PartyTurn);
    DrawOnly();
    EXPECT_LT(Painted(0, 0, 800, 600), 10) << "only during the choice";
    state.setBoardForTest(nullptr);
}

// A stage of a map with its place's environment file, under the battle camera.
class StageRender : public BattleInterfaceRender {
protected:
    void SetUp() override {
        BattleInterfaceRender::SetUp();
        camera = Make<BattleCamera>();
        ASSERT_NE(camera, nullptr);
        state.SetCamera(camera);
    }
    BattleField* Open(int32_t mapNo, const char* place) {
        state.SetBattleBGEnvFile((std::string("data/field/") + place + "/battle_env.dat").c_str());
        BattleField* stage = CreateBattleField(mapNo);
        EXPECT_NE(stage, nullptr) << place;
        return stage;
    }
    BattleCamera* camera = nullptr;
};

TEST_F(StageRender, WithTheBloomOnTheSunFarmsSkyGlows) {
    BattleField* stage = Open(7, "sunfarm");
    ASSERT_NE(stage, nullptr);
    EXPECT_FLOAT_EQ(stage->GetEnvironment().bloomAddColor, 0.65f);
    kovolib::BrightnessPass* bloom = renderer().GetBrightnessPass();
    ASSERT_NE(bloom, nullptr);
    ASSERT_TRUE(bloom->MakeTargets());
    Frame();
    EXPECT_FLOAT_EQ(bloom->GetAddColor(), 0.65f);
    EXPECT_FLOAT_EQ(bloom->GetBorder(), 0.45f);
    EXPECT_EQ(bloom->GetBlurCount(), 3);
    const uint32_t plainSky = Mean(100, 40, 700, 140);
    const uint32_t plainGround = Mean(100, 450, 700, 560);
    EXPECT_NE(Difference(plainSky, plainGround), 0) << "the sky and the field differ";
    renderer().SetBrightnessEnabled(true);
    DrawOnly();
    const uint32_t glowingSky = Mean(100, 40, 700, 140);
    EXPECT_GT(Brightness(glowingSky), Brightness(plainSky) + 5)
        << rendertest::Hex(plainSky) << " -> " << rendertest::Hex(glowingSky);
    // The glow is held back: the sky does not wash out into the field.
    EXPECT_NE(Difference(glowingSky, Mean(100, 450, 700, 560)), 0) << "the sky and the field still differ";
    EXPECT_EQ(Log().find("not found"), std::string::npos) << Log();
}

TEST_F(StageRender, TheForestsFrontStandsOverTheUnitsAndHidesWhileTheBackgroundIsDark) {
    BattleField* stage = Open(3, "forest");
    ASSERT_NE(stage, nullptr);
    ASSERT_NE(stage->GetFront(), nullptr);
    Frame();
    const uint32_t edge = Mean(0, 150, 20, 350);
    stage->GetFront()->AddFlags(kGroupHide);
    DrawOnly();
    const uint32_t edgeWithoutFront = Mean(0, 150, 20, 350);
    EXPECT_GT(Difference(edge, edgeWithoutFront), 10)
        << "the front's trunk at the left edge: " << rendertest::Hex(edge) << " " << rendertest::Hex(edgeWithoutFront);
    stage->GetFront()->RemoveFlags(kGroupHide);

    // A member's spell card: black after 31 updates, the front hidden; lifted, the scenery is back 31 later.
    const uint32_t scenery = Mean(300, 100, 500, 300);
    stage->BeginDarken();
    for (int i = 0; i < 31; ++i) Frame();
    EXPECT_EQ(stage->GetDarkeningLevel(), 1.0f);
    EXPECT_LT(Brightness(Mean(0, 0, 800, 600)), 6) << "all black";
    stage->EndDarken();
    for (int i = 0; i < 31; ++i) Frame();
    EXPECT_LE(Difference(Mean(300, 100, 500, 300), scenery), 2);
    // An enemy's card: its picture covers the background.
    stage->BeginEnemySpellDarken();
    for (int i = 0; i < 31; ++i) Frame();
    const uint32_t card = Mean(300, 200, 500, 400);
    EXPECT_GT(card & 0xFF, card >> 8 & 0xFF) << "violet: " << rendertest::Hex(card);
    EXPECT_GT(Difference(card, scenery), 10);
}

// Every place fought in has scenery of its own behind the fighters: the lake and the ruins as much as the rest.
TEST_F(StageRender, EachPlacesStageLooksItsOwn) {
    const struct {
        int32_t map;
        const char* place;
    } stages[] = {{0, "ostwen"}, {1, "village"}, {3, "forest"},  {4, "mistlake"},
                  {5, "bamboo"}, {6, "dravel"},  {7, "sunfarm"}, {8, "quendal"}};
    std::vector<uint32_t> skies, grounds;
    for (const auto& s : stages) {
        BattleField* stage = Open(s.map, s.place);
        ASSERT_NE(stage, nullptr);
        Frame();
        skies.push_back(Mean(100, 40, 700, 140));
        grounds.push_back(Mean(100, 480, 700, 580));
        stage->Kill();
        if (kovolib::Object* front = stage->GetFront()) front->Kill();
        Frame();
    }
    for (size_t a = 0; a < skies.size(); ++a)
        for (size_t b = a + 1; b < skies.size(); ++b)
            EXPECT_GT(Difference(skies[a], skies[b]) + Difference(grounds[a], grounds[b]), 20)
                << stages[a].place << " and " << stages[b].place;
    EXPECT_EQ(Log().find("not found"), std::string::npos) << Log();
}

}  // namespace
}  // namespace palvo::battle
