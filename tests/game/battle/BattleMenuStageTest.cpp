// The battle menu's main entries and the refusal of a user who cannot act, and the stage's darkening with its
// front layer and its environment file.
#include <gtest/gtest.h>

#include "engine/base/SystemLog.h"
#include "engine/scene/CollisionList.h"
#include "game/SystemHub.h"
#include "game/battle/BattleField.h"
#include "game/battle/BattleState.h"
#include "game/battle/interface/MenuObject.h"
#include "game/data/BgEnvFile.h"
#include "platform/Cp932.h"
#include "tests/game/battle/BattleTestSupport.h"
#include "tests/game/widget/WidgetTestSupport.h"

namespace palvo::battle {
namespace {

// The menu is updated by hand, outside the object manager's frames, so its reactions can be read
// after each single press.
class BattleMenuTest : public battletest::BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        kovolib::ObjectManager::Instance().Reserve<MenuObject>(1);
        menu = Make<MenuObject>();
        ASSERT_NE(menu, nullptr);
    }
    void TearDown() override {
        // The captions belong to a singleton that outlives the test, so they are cleared before
        // the next one looks at them.
        SystemHub::Instance().ClearCaptions();
        BattleTest::TearDown();
    }
    // One frame with the buttons pressed.
    void Press(std::initializer_list<int32_t> buttons) {
        // The buttons have to be in the input before the menu updates, as that is when it reads
        // them.
        input.Frame(buttons);
        menu->Update();
        // An empty input frame releases the buttons again, so pressing the same one twice counts
        // as two presses.
        input.Frame();
    }
    widgettest::ScriptedInput input;
    MenuObject* menu = nullptr;
};

// A result is only reported: after an escape the menu still takes input, and the next choice
// replaces the result. Closing it on a result is left to whoever owns the menu.
TEST_F(BattleMenuTest, EscapeAndEndOfTurnAreReportedAndCancelClosesTheMenu) {
    EXPECT_EQ(menu->GetResult(), MenuObject::kOpen);
    EXPECT_TRUE(menu->IsInMainMenu());
    EXPECT_NE(menu->GetFlags() & kovolib::kFlagPostPass, 0u);
    Press({kButtonStart});
    EXPECT_EQ(menu->GetResult(), MenuObject::kOpen) << "only the decide button acts in the main menu";
    Press({kButtonDown});
    EXPECT_EQ(menu->GetEntry(), MenuObject::kEntryEscape);
    Press({kButtonDecide});
    EXPECT_EQ(menu->GetResult(), MenuObject::kEscape);
    Press({kButtonDown});
    Press({kButtonDecide});
    EXPECT_EQ(menu->GetResult(), MenuObject::kEndTurn);
    // The order is item, escape, end of turn, so one more step down leads back to the first.
    Press({kButtonDown});
    EXPECT_EQ(menu->GetEntry(), MenuObject::kEntryItem) << "the entries wrap";
    Press({kButtonCancel});
    // Cancel marks the menu dead. No manager frame has run since, so the object can still be read
    // through its pointer.
    EXPECT_NE(menu->GetFlags() & kovolib::kFlagDead, 0u);
}

TEST_F(BattleMenuTest, TheItemEntryAsksForAUserAndRefusesOneWhoCannotAct) {
    Press({kButtonDecide});
    EXPECT_TRUE(menu->IsChoosingUser());
    EXPECT_EQ(SystemHub::Instance().GetCaptionText(), platform::Cp932("使用するキャラクターを選択して下さい"));
    // The refusal leaves the menu at the choice of a user and only changes the caption, which now
    // says that POWER or the number of attacks is insufficient.
    Press({kButtonDecide});
    EXPECT_TRUE(menu->IsChoosingUser());
    EXPECT_EQ(SystemHub::Instance().GetCaptionText(), platform::Cp932("ＰＯＷＥＲもしくは攻撃回数が足りません"));
    Press({kButtonCancel});
    EXPECT_TRUE(menu->IsInMainMenu());
    EXPECT_EQ(SystemHub::Instance().GetCaptionText(), "");
}

// A stage with a front layer.
class Front final : public kovolib::Object {
public:
    Front() : Object(kKindField, kUpdateKeyField, kDrawKeyFieldFront) {}
    void Init() override {}
    void Update() override {}
};
// The smallest concrete stage: it fills in the functions that the darkening and environment tests
// need and draws nothing.
class TestStage final : public BattleField {
public:
    // The stage becomes the owner of its front layer. No test calls this function; the layer is
    // there once Make has returned the stage.
    void CreateFront() override { SetFront(kovolib::ObjectManager::Instance().Create<Front>(this)); }

protected:
    void DrawScenery() override {}
};

class BattleStageTest : public battletest::BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        // Both pools have to exist before the stage is made, because making it creates the front
        // layer as well.
        kovolib::ObjectManager::Instance().Reserve<TestStage>(1);
        kovolib::ObjectManager::Instance().Reserve<Front>(1);
        stage = Make<TestStage>();
        ASSERT_NE(stage, nullptr);
    }
    TestStage* stage = nullptr;
};

// The level runs from 0 to 1 while darkening and lies above 1 while lighting up, then falls to 0
// when the stage is bright again. The value therefore tells the direction as well as the strength.
TEST_F(BattleStageTest, TheBackgroundDarkensInThirtyOneUpdatesAndLightsUpInThirtyOne) {
    ASSERT_NE(stage->GetFront(), nullptr);
    EXPECT_EQ(stage->GetFront()->GetOwner(), stage);
    EXPECT_EQ(stage->GetCollisionState(), kovolib::kCollisionListed);
    EXPECT_EQ(stage->GetCollisionKey(), kCollisionKeyField);
    stage->BeginDarken();
    Frames(30);
    EXPECT_LT(stage->GetDarkeningLevel(), 1.0f);
    Frame();
    EXPECT_EQ(stage->GetDarkeningLevel(), 1.0f);
    EXPECT_NE(stage->GetFront()->GetFlags() & kGroupHide, 0u) << "the front hides at full dark";
    // Full dark holds for as long as nobody ends it.
    Frames(5);
    EXPECT_EQ(stage->GetDarkeningLevel(), 1.0f);
    stage->EndDarken();
    // The front layer returns as soon as the darkening ends, before the first frame of the fade.
    EXPECT_EQ(stage->GetFront()->GetFlags() & kGroupHide, 0u);
    Frames(30);
    EXPECT_GT(stage->GetDarkeningLevel(), 1.0f);
    Frame();
    EXPECT_EQ(stage->GetDarkeningLevel(), 0.0f);
}

TEST_F(BattleStageTest, AnEnemysCardDarkensWithThePictureAndMayEndWhileStillFadingIn) {
    stage->BeginEnemySpellDarken();
    EXPECT_EQ(stage->GetDarkeningKind(), BattleField::kEnemySpell);
    Frames(10);
    stage->EndDarken();
    // Ending jumps to the start of the lighting up, at level 2, even though only 10 of the 31
    // darkening updates have run. The way back takes its full 31 updates regardless.
    EXPECT_EQ(stage->GetDarkeningLevel(), 2.0f);
    Frames(31);
    EXPECT_EQ(stage->GetDarkeningLevel(), 0.0f);
    // The next darkening sets its own kind, so nothing of the enemy's card carries over.
    stage->BeginDarken();
    EXPECT_EQ(stage->GetDarkeningKind(), BattleField::kPartySpell);
}

TEST_F(BattleStageTest, TheStageTakesItsEnvironmentFileOrTheBuiltInValues) {
    // Starting from the built-in record means that only the values changed here can differ from
    // the defaults.
    BgEnvRecord file = DefaultBgEnv();
    file.fogColor = kovolib::Vec3(0.5f, 0.25f, 0.125f);
    file.bloomBlurCount = 4;
    file.nearClip = 30.0f;
    file.farClip = 6000.0f;
    BgEnvRecord noLight = file;
    // A direction of zero length cannot light anything, so the stage has to replace it and log
    // that it did.
    noLight.lightDirection = kovolib::Vec3();
    // The files differ in the writer's second argument: with false the fog colour still arrives,
    // but the near clip falls back to the built-in 10.
    Mount({{"game/test/env.dat", WriteBgEnvFile(file, true)},
           {"game/test/plain.dat", WriteBgEnvFile(file, false)},
           {"game/test/dark.dat", WriteBgEnvFile(noLight, true)}});
    struct Case {
        const char* name;
        kovolib::Vec3 fog;
        float nearClip;
        bool logged;
    };
    const Case cases[] = {
        {"data/game/test/missing.dat", DefaultBgEnv().fogColor, 10.0f, false},  // no fault: the built-in values
        {"data/game/test/env.dat", file.fogColor, 30.0f, false},
        {"data/game/test/plain.dat", file.fogColor, 10.0f, false},
        {"data/game/test/dark.dat", file.fogColor, 30.0f, true},  // no direction: the built-in one
    };
    for (const Case& c : cases) {
        // The pool holds a single stage, so the old one has to be gone before the next case can
        // make its own.
        stage->Kill();
        Frames(2);
        // The log is emptied for each case, or a message from an earlier one would count for this
        // one.
        kovolib::SystemLog::Release();
        // The file name has to be set before the stage is made, because the environment is read
        // straight after Make without a frame in between.
        BattleState::Instance().SetBattleBGEnvFile(c.name);
        stage = Make<TestStage>();
        ASSERT_NE(stage, nullptr) << c.name;
        const BgEnvRecord& env = stage->GetEnvironment();
        EXPECT_EQ(env.fogColor, c.fog) << c.name;
        EXPECT_EQ(env.nearClip, c.nearClip) << c.name;
        // All four cases expect the built-in direction: two files carry it unchanged, the missing
        // file falls back to it, and the zero one is replaced by it.
        EXPECT_EQ(env.lightDirection, DefaultBgEnv().lightDirection) << c.name;
        EXPECT_EQ(Log().find("has no light direction") != std::string::npos, c.logged) << c.name;
    }
}

TEST_F(BattleStageTest, MapsWithoutAStageGetNone) {
    // The answer is null, not a default stage, so the caller has to manage without one.
    for (int32_t map : {2, 9, -1}) EXPECT_EQ(CreateBattleField(map), nullptr) << map;
}

}  // namespace
}  // namespace palvo::battle
