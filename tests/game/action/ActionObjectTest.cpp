// The field scene's controller on the data tool's places: the order its requests are taken in while exploring,
// the transitions after the fade-out (battle, area switch, change of place, camp menu, world map), the return
// from a battle, the shop, and a place outside the nine.
#include <gtest/gtest.h>

#include <lua.hpp>

#include "effects/EffectPlayer.h"
#include "engine/scene/ObjectConstants.h"
#include "game/data/SaveData.h"
#include "game/event/EventLua.h"
#include "platform/Cp932.h"
#include "tests/game/action/FieldLogicSupport.h"
#include "tests/game/action/FieldTestSupport.h"
#include "tests/game/widget/WidgetTestSupport.h"

using namespace palvo;
using palvo::action::ActionObject;
using palvo::action::FieldHooks;
using palvo::action::GetFieldHooks;

namespace {

// Stands in for an object of the area (an enemy, an effect object) or a screen over the field.
template <uint32_t Kind, uint32_t UpdateKey>
class Stand final : public kovolib::Object {
public:
    Stand() : Object(Kind, UpdateKey, 100) {}
    void Init() override {}
    void Update() override {}
};
using AreaEnemy = Stand<kKindEnemy, kUpdateKeyEnemy>;
using EffectObject = Stand<kKindEffect, kUpdateKeyEffect>;
using Screen = Stand<kKindSceneRoot, kUpdateKeySceneRoot>;

class FieldController : public fieldtest::FieldScene {
protected:
    void TearDown() override {
        input_.reset();
        FieldScene::TearDown();
    }
    void StartField(int32_t place, int32_t area, float x = 0.0f) {
        Begin(::testing::UnitTest::GetInstance()->current_test_info()->name(), place, area, x, false);
        input_ = std::make_unique<widgettest::ScriptedInput>();
    }
    void Step(std::initializer_list<int32_t> held = {}) {
        input_->Frame(held);
        Frame();
    }
    // Runs until the controller explores (the fade-in done).
    void UntilExploring() {
        for (int i = 0; i < 400 && !root_->IsExploring(); ++i) Step();
        ASSERT_TRUE(root_->IsExploring());
    }
    void UntilFadeDone() {
        for (int i = 0; i < 200 && root_->GetFade() && !root_->GetFade()->IsFinished(); ++i) Step();
    }
    kovolib::ObjectManager& objects() { return kovolib::ObjectManager::Instance(); }
    template <class T>
    T* Spawn() {
        objects().Reserve<T>(2);
        return objects().Create<T>(nullptr);
    }

    std::unique_ptr<widgettest::ScriptedInput> input_;
};

TEST_F(FieldController, ExploringTakesBattleThenAreaThenMenu) {
    struct Case {
        const char* what;
        int32_t encounter, area;
        bool menu;
        int32_t fadeMode, fadeFrames;
        uint32_t freezeBit;
        bool collisionFrozen, effectObjectFrozen;
    } cases[] = {
        {"nothing", 0, 0, false, -1, 0, 0, false, false},
        {"all three", 2, 3, true, Fade::kCoverBlur, 60, kGroupTransition, false, false},
        {"area and menu", 0, 3, true, Fade::kCover, 30, kGroupTransition, true, false},
        {"menu", 0, 0, true, Fade::kCover, 10, kGroupCampMenu, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartField(0, 1);
        UntilExploring();
        kovolib::Object* enemy = Spawn<AreaEnemy>();
        kovolib::Object* effect = Spawn<EffectObject>();
        PlayerState::Instance().SetEncounterType(c.encounter);
        PlayerState::Instance().SetAreaRequest(c.area);
        Step(c.menu ? std::initializer_list<int32_t>{kButtonMenu} : std::initializer_list<int32_t>{});
        if (c.fadeMode < 0) {
            EXPECT_TRUE(root_->IsExploring());
        } else {
            EXPECT_TRUE(root_->IsDispatching());
            ASSERT_NE(root_->GetFade(), nullptr);
            EXPECT_EQ(root_->GetFade()->GetMode(), c.fadeMode);
            EXPECT_EQ(root_->GetFade()->GetFrames(), c.fadeFrames);
        }
        EXPECT_EQ(enemy->GetFlags() & 0x7F, c.freezeBit);
        EXPECT_EQ((enemy->GetCollisionState() & c.freezeBit) != 0 && c.freezeBit != 0, c.collisionFrozen);
        // The camera (update key 20000) keeps running: it glides through a zone.
        EXPECT_EQ(Camera()->GetFlags() & 0x7F, 0u);
        EXPECT_EQ((effect->GetFlags() & 0x7F) != 0, c.effectObjectFrozen);
        // The camp menu's thumbnail is taken with the request, a quarter of the screen.
        EXPECT_EQ(kovolib::RenderManager::Instance().HasCapture(), c.fadeFrames == 10);
        TearDown();
    }
}

TEST_F(FieldController, ABattleKeepsWhereThePlayerAndTheCameraWere) {
    StartField(0, 1, 200.0f);
    UntilExploring();
    for (int i = 0; i < 30; ++i) Step({kButtonRight});
    Step();
    const kovolib::Vec3 at = Walker()->GetPosition();
    const kovolib::Vec3 eye = Camera()->GetEye();
    PlayerState::Instance().SetEncounterType(2);
    Step();
    UntilFadeDone();
    Step();
    EXPECT_EQ(kovolib::SceneManager::Instance().GetNextScene(), kSceneBattle);
    const ActionFieldState& entry = ActionFieldState::Instance();
    EXPECT_EQ(entry.GetPlayerPosition(), at);
    EXPECT_EQ(entry.GetCameraEye(), eye);
    EXPECT_EQ(entry.GetFacingLeft(), 0);

}

TEST_F(FieldController, EnteringFromABattleRestoresEyeProtectsAndLifts) {
    struct Case {
        float savedVy;
        float y;
    } cases[] = {{0.0f, 1.0f}, {0.01f, 1.0f}, {-0.01f, 1.0f}, {-3.0f, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.savedVy);
        fieldtest::ResetFieldState();
        GetFieldHooks().createPlayer = [] {
            kovolib::ObjectManager::Instance().Reserve<fieldtest::TestPlayer>(1);
            return static_cast<action::FieldPlayerLink*>(
                kovolib::ObjectManager::Instance().Create<fieldtest::TestPlayer>(nullptr));
        };
        StartScene("battle return");
        kovolib::FontManager::Instance().Init(nullptr);
        PlayerState& state = PlayerState::Instance();
        state.SetMapNo(0);
        state.SetArea(1);
        datatool::FillFieldLayout(0);
        state.SetEncounterType(3);
        ActionFieldState& entry = ActionFieldState::Instance();
        entry.SetPlayerPosition({300, 0, 0});
        entry.SetPlayerMotion({2, c.savedVy, 0}, 1);
        entry.SetCameraEye({280, 240, -800});
        entry.SetEncounterFlag(true);
        objects().Reserve<Fade>(2);
        objects().Reserve<ActionObject>(1);
        ActionObject* root = objects().Create<ActionObject>(nullptr);
        ASSERT_NE(root, nullptr);
        auto* player = static_cast<fieldtest::TestPlayer*>(root->GetPlayer());
        EXPECT_FLOAT_EQ(player->GetPosition().x, 300.0f);
        EXPECT_FLOAT_EQ(player->GetPosition().y, c.y);
        EXPECT_EQ(player->protection, 120);
        EXPECT_EQ(player->facingLeft, 1);
        EXPECT_EQ(root->GetCamera()->GetEye(), kovolib::Vec3(280, 240, -800));
        EXPECT_EQ(state.GetEncounterType(), 0);
        EXPECT_FALSE(entry.GetEncounterFlag());
        EXPECT_EQ(entry.GetCameraEye(), kovolib::Vec3());
        EXPECT_EQ(state.GetEntryPosition(), -1);
        for (int32_t slot = 0; slot < kEnemySlotCount; ++slot) EXPECT_EQ(state.GetEnemyId(slot), 9);
        TearDown();
    }
}

TEST_F(FieldController, AnAreaSwitchLeavesNothingOfTheOldAreaAndPlacesThePlayerAtTheEntry) {
    StartField(0, 1, 700.0f);
    UntilExploring();
    for (AreaEnemy* e : {Spawn<AreaEnemy>(), Spawn<AreaEnemy>()}) ASSERT_NE(e, nullptr);
    ASSERT_NE(Spawn<EffectObject>(), nullptr);
    // Walk into the automatic zone at the right end of area 1.
    for (int i = 0; i < 120 && root_->IsExploring(); ++i) Step({kButtonRight});
    ASSERT_TRUE(root_->IsDispatching());
    EXPECT_EQ(PlayerState::Instance().GetAreaRequest(), 2);
    UntilFadeDone();
    Step();
    EXPECT_TRUE(root_->IsFadingIn());
    EXPECT_EQ(PlayerState::Instance().GetArea(), 2);
    EXPECT_FALSE(objects().AnyLiveOfKind(kKindEnemy | kKindNonPlayer | kKindGimmick | kKindTreasureBox |
                                         kKindObstacle | kKindMarker | kKindEffect));
    EXPECT_FLOAT_EQ(Walker()->GetPosition().x, -800.0f);
    // Back to its standard eye, then following: 160 above a player on the ground.
    EXPECT_NEAR(Camera()->GetEye().y, Walker()->GetPosition().y + 160.0f, 1.0f);
    EXPECT_FLOAT_EQ(Camera()->GetEye().z, -800.0f);
    EXPECT_TRUE(Camera()->IsFollowing());
    // The caption restarted at 390, one field update ago.
    EXPECT_EQ(Field()->nameCaptionTimer(), 389);
    EXPECT_EQ(Field()->walls().front().area, 2);
    // Nothing stays frozen.
    EXPECT_EQ(Walker()->GetFlags() & kGroupTransition, 0u);
    UntilExploring();
}

TEST_F(FieldController, GoingFurtherInGlidesTheCameraIntoTheScene) {
    StartField(0, 2, -10.0f);
    UntilExploring();
    ASSERT_EQ(SystemHub::Instance().GetCaptionText(), platform::Cp932("奥へ"));
    Step({kButtonDecide});  // the zone takes the button in the collision pass
    EXPECT_EQ(PlayerState::Instance().GetAreaRequest(), 3);
    Step();
    ASSERT_TRUE(root_->IsDispatching());
    EXPECT_TRUE(Camera()->IsZoneMoving());
    const float z = Camera()->GetEye().z;
    Step();
    EXPECT_FLOAT_EQ(Camera()->GetEye().z, z + 2.0f);
    UntilFadeDone();
    Step();
    EXPECT_EQ(PlayerState::Instance().GetArea(), 3);
    // Standing at the far end's way back out.
    EXPECT_EQ(SystemHub::Instance().GetCaptionText(), platform::Cp932("手前へ"));
}

TEST_F(FieldController, APlaceChangeClearsTheMapAndRunsTheNewPlacesScript) {
    ASSERT_NE(SetupEventLua(), nullptr);
    StartField(0, 2, 700.0f);
    UntilExploring();
    lua_State* lua = SystemHub::Instance().GetLuaState();
    lua_pushnil(lua);
    lua_setglobal(lua, "EventCheck");
    for (int i = 0; i < 120 && root_->IsExploring(); ++i) Step({kButtonRight});
    ASSERT_TRUE(root_->IsDispatching());
    EXPECT_EQ(PlayerState::Instance().GetEntryPosition(), 1);
    EXPECT_EQ(PlayerState::Instance().GetAreaRequest(), 1);
    UntilFadeDone();
    Step();
    EXPECT_EQ(kovolib::SceneManager::Instance().GetNextScene(), kSceneField);
    EXPECT_EQ(PlayerState::Instance().GetMapNo(), 1);
    EXPECT_EQ(PlayerState::Instance().GetArea(), 1);
    // The village's script ran: it defines the area check again.
    lua_getglobal(lua, "EventCheck");
    EXPECT_TRUE(lua_isfunction(lua, -1));
    lua_pop(lua, 1);
    EXPECT_EQ(MapData::Instance().GetAreaChanges().size() == 0, MapData::Instance().GetWalls().size() == 0);
    EXPECT_TRUE(SaveData::Instance().TakeReleaseTexturesFlag());
    CloseEventLua();
}

TEST_F(FieldController, ThePlacesOwnNumberIsCheckedAndAWrongOneGoesToTheWorldMap) {
    fieldtest::ResetFieldState();
    StartScene("no place");
    PlayerState::Instance().SetMapNo(12);
    objects().Reserve<Fade>(2);
    objects().Reserve<ActionObject>(1);
    ActionObject* root = objects().Create<ActionObject>(nullptr);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->GetField(), nullptr);
    EXPECT_EQ(kovolib::SceneManager::Instance().GetNextScene(), kSceneMap);
    EXPECT_NE(Log().find("ActionObject::Init Error::place 12 does not exist"), std::string::npos);
    root->Update();  // no phase: nothing runs
}

// The camp menu and the shop open over the frozen field and give it back when they close.
kovolib::ObjectHandle<kovolib::Object> openedScreen;

kovolib::Object* OpenScreen(ActionObject* owner) {
    kovolib::ObjectManager::Instance().Reserve<Screen>(1);
    kovolib::Object* screen = kovolib::ObjectManager::Instance().Create<Screen>(owner);
    openedScreen = kovolib::ObjectHandle<kovolib::Object>(screen);
    return screen;
}

TEST_F(FieldController, TheCampMenuHidesTheFieldAndGivesItBackWhenItCloses) {
    static bool allowed = false;
    StartField(0, 1);
    GetFieldHooks().openCampMenu = [](ActionObject* owner, bool allowSave) {
        allowed = allowSave;
        return OpenScreen(owner);
    };
    UntilExploring();
    Step({kButtonMenu});
    UntilFadeDone();
    Step();
    EXPECT_TRUE(root_->IsInMenu());
    EXPECT_FALSE(allowed);
    EXPECT_NE(Walker()->GetFlags() & kGroupHide, 0u);
    EXPECT_NE(root_->GetFlags() & kGroupCampMenu, 0u);
    EXPECT_NE(Camera()->GetFlags() & kGroupCampMenu, 0u);
    // The menu closes: the roots thawed, a 10-frame fade handed over.
    objects().RemoveFlagsByKind(kKindSceneRoot, kGroupCampMenu, false);
    Fade* fade = objects().Create<Fade>(nullptr);
    ASSERT_NE(fade, nullptr);
    fade->Start(Fade::kUncover, 10);
    root_->SetFade(fade);
    Step();
    EXPECT_EQ(Walker()->GetFlags() & (kGroupHide | kGroupCampMenu), 0u);
    EXPECT_EQ(Camera()->GetFlags() & kGroupCampMenu, 0u);
    UntilExploring();
}

TEST_F(FieldController, TheShopFreezesTheFieldUntilItIsGone) {
    StartField(0, 1);
    GetFieldHooks().openShop = [](ActionObject* owner, int32_t) { return OpenScreen(owner); };
    UntilExploring();
    root_->OpenShop(0, 3);
    EXPECT_TRUE(root_->IsInShop());
    EXPECT_NE(Walker()->GetFlags() & kGroupCampMenu, 0u);
    Step();
    EXPECT_TRUE(root_->IsInShop());
    // The shop closes: it removes bit 4 from the roots and goes.
    objects().RemoveFlagsByKind(kKindSceneRoot, kGroupCampMenu, false);
    ASSERT_NE(openedScreen.Get(), nullptr);
    openedScreen.Get()->Kill();
    Step();
    Step();
    EXPECT_TRUE(root_->IsExploring());
    EXPECT_EQ(Walker()->GetFlags() & kGroupCampMenu, 0u);
}

}  // namespace
