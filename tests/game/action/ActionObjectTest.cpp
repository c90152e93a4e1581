// The field scene's controller on the data tool's places: the order its requests are taken in while exploring,
// the transitions after the fade-out (battle, area switch, change of place, camp menu, world map), the return
// from a battle, the shop, and a place outside the nine.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include <lua.hpp>

#include "effects/EffectPlayer.h"
#include "engine/render/RenderManager.h"
#include "engine/scene/ObjectConstants.h"
#include "game/SystemHub.h"
#include "game/action/FieldSpawners.h"
#include "game/data/CharaId.h"
#include "game/data/Inventory.h"
#include "game/data/SaveData.h"
#include "game/event/EventLua.h"
#include "game/menu/MenuObject.h"
#include "game/shop/ShopObject.h"
#include "game/widget/ExitMenuObject.h"
#include "game/widget/MessageWindow.h"
#include "platform/Cp932.h"
#include "platform/RenderDevice.h"
#include "tests/game/action/FieldLogicSupport.h"
#include "tests/game/action/FieldTestSupport.h"
#include "tests/game/widget/WidgetTestSupport.h"

using namespace palvo;
using palvo::action::ActionObject;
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
    // The field of area 1 of Ostwen with a recording player in place of the heroine, touching talkTarget;
    // prepare sets the entry state before the controller is made.
    void StartWithTestPlayer(int32_t talkTarget, const std::function<void()>& prepare = {}) {
        fieldtest::ResetFieldState();
        static int32_t target = 0;
        target = talkTarget;
        GetFieldHooks().createPlayer = [] {
            kovolib::ObjectManager::Instance().Reserve<fieldtest::TestPlayer>(1);
            auto* player = kovolib::ObjectManager::Instance().Create<fieldtest::TestPlayer>(nullptr);
            if (player) player->talkTarget = target;
            return static_cast<action::FieldPlayerLink*>(player);
        };
        StartScene(::testing::UnitTest::GetInstance()->current_test_info()->name());
        kovolib::FontManager::Instance().Init(nullptr);
        PartyData::Instance().Initialize();
        PlayerState::Instance().SetMapNo(0);
        PlayerState::Instance().SetArea(1);
        datatool::FillFieldLayout(0);
        if (prepare) prepare();
        objects().Reserve<Fade>(2);
        objects().Reserve<ActionObject>(1);
        root_ = objects().Create<ActionObject>(nullptr);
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
    std::vector<uint32_t> Picture() {
        std::vector<uint32_t> argb(800 * 600);
        EXPECT_TRUE(gl()->ReadPixels(gl()->BackBuffer(), 0, 0, 800, 600, argb.data()));
        return argb;
    }
    uint64_t DrawCalls() {
        const uint64_t before = gl()->drawCount();
        EXPECT_TRUE(kovolib::RenderManager::Instance().DrawFrame());
        return gl()->drawCount() - before;
    }
    // With the held frame asked for: a frame that keeps the picture, one that shows it and one drawn whole
    // (the hold switched off for it, then on again), the three alike and the first and last with as many draws.
    struct HeldFrames {
        uint64_t heldCalls = 0, liveCalls = 0;
        std::vector<uint32_t> live;
    };
    HeldFrames HeldAsDrawnWhole() {
        kovolib::RenderManager& renderer = kovolib::RenderManager::Instance();
        EXPECT_TRUE(renderer.IsFrameHoldOn());
        renderer.DropHeldFrame();
        HeldFrames f;
        const uint64_t keptCalls = DrawCalls();
        EXPECT_FALSE(renderer.showedHeldFrame());
        EXPECT_TRUE(renderer.hasHeldFrame());
        const std::vector<uint32_t> kept = Picture();
        f.heldCalls = DrawCalls();
        EXPECT_TRUE(renderer.showedHeldFrame());
        const std::vector<uint32_t> held = Picture();
        renderer.SetFrameHold(false);
        f.liveCalls = DrawCalls();
        EXPECT_FALSE(renderer.showedHeldFrame());
        f.live = Picture();
        EXPECT_TRUE(held == f.live);
        EXPECT_TRUE(kept == f.live);
        EXPECT_EQ(keptCalls, f.liveCalls);
        renderer.SetFrameHold(true);
        return f;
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
    const kovolib::Vec3 at = Heroine()->GetPosition();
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
        PlayerState& state = PlayerState::Instance();
        ActionFieldState& entry = ActionFieldState::Instance();
        StartWithTestPlayer(0, [&] {
            state.SetEncounterType(3);
            entry.SetPlayerPosition({300, 0, 0});
            entry.SetPlayerMotion({2, c.savedVy, 0}, 1);
            entry.SetCameraEye({280, 240, -800});
            entry.SetEncounterFlag(true);
        });
        ActionObject* root = root_;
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
    EXPECT_FALSE(objects().AnyLiveOfKind(kKindEnemy | kKindNonPlayer | kKindGimmick | kKindTreasureBox | kKindObstacle |
                                         kKindMarker | kKindEffect));
    EXPECT_FLOAT_EQ(Heroine()->GetPosition().x, -800.0f);
    // Back to its standard eye, then following: 160 above a player on the ground.
    EXPECT_NEAR(Camera()->GetEye().y, Heroine()->GetPosition().y + 160.0f, 1.0f);
    EXPECT_FLOAT_EQ(Camera()->GetEye().z, -800.0f);
    EXPECT_TRUE(Camera()->IsFollowing());
    // The caption restarted at 390, one field update ago.
    EXPECT_EQ(Field()->nameCaptionTimer(), 389);
    EXPECT_EQ(Field()->walls().front().area, 2);
    // Nothing stays frozen.
    EXPECT_EQ(Heroine()->GetFlags() & kGroupTransition, 0u);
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

// A player who arrives on a zone and is met by an event reads it with decide and stays in the area; once the
// event is over, decide takes the zone again.
TEST_F(FieldController, DecideReadsARunningEventsTextAndLeavesTheZoneUnderfootAlone) {
    ASSERT_NE(SetupEventLua(), nullptr);
    StartField(0, 2, -10.0f);
    UntilExploring();
    ASSERT_EQ(SystemHub::Instance().GetCaptionText(), platform::Cp932("奥へ"));
    lua_State* lua = SystemHub::Instance().GetLuaState();
    ASSERT_EQ(luaL_dostring(lua, "function EventCheck() SetEventText('data/event/ostwen/helve_a.txt') return true end"),
              0);
    EventState& events = EventState::Instance();
    ASSERT_TRUE(events.CheckOnEnter());
    int presses = 0;
    for (int i = 0; i < 300 && events.IsRunning(); ++i) {
        const bool press = i % 2 == 1;
        presses += press;
        Step(press ? std::initializer_list<int32_t>{kButtonDecide} : std::initializer_list<int32_t>{});
        ASSERT_EQ(PlayerState::Instance().GetAreaRequest(), 0) << "frame " << i;
    }
    ASSERT_TRUE(events.IsFinished());
    EXPECT_GE(presses, 2);  // the text shown whole, then closed
    EXPECT_TRUE(root_->IsExploring());
    Step({kButtonDecide});
    EXPECT_EQ(PlayerState::Instance().GetAreaRequest(), 3);
    CloseEventLua();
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
TEST_F(FieldController, TheCampMenuHidesTheFieldAndGivesItBackWhenItCloses) {
    StartField(0, 1);
    UntilExploring();
    Step({kButtonMenu});
    UntilFadeDone();
    Step();
    EXPECT_TRUE(root_->IsInMenu());
    menu::MenuObject* campMenu = root_->GetCampMenu();
    ASSERT_NE(campMenu, nullptr);
    EXPECT_EQ(campMenu->GetOwner(), root_);
    // Not beside the save point.
    EXPECT_FALSE(campMenu->saveAllowed());
    EXPECT_NE(Heroine()->GetFlags() & kGroupHide, 0u);
    EXPECT_NE(root_->GetFlags() & kGroupCampMenu, 0u);
    EXPECT_NE(Camera()->GetFlags() & kGroupCampMenu, 0u);
    // Cancel at the top: the menu fades out, thaws the roots and hands over a 10-frame fade.
    for (int i = 0; i < 60 && !campMenu->InTopMenu(); ++i) Step();
    Step({kButtonCancel});
    for (int i = 0; i < 120 && root_->IsInMenu(); ++i) Step();
    EXPECT_TRUE(root_->IsExploring());
    EXPECT_EQ(root_->GetCampMenu(), nullptr);
    EXPECT_EQ(Heroine()->GetFlags() & (kGroupHide | kGroupCampMenu), 0u);
    EXPECT_EQ(Camera()->GetFlags() & kGroupCampMenu, 0u);
}

TEST_F(FieldController, TheCampMenuAllowsSavingOnlyBesideTheSavePoint) {
    for (const int32_t touched : {36, 35, 0}) {
        SCOPED_TRACE(touched);
        StartWithTestPlayer(touched);
        ASSERT_NE(root_, nullptr);
        UntilExploring();
        Step({kButtonMenu});
        UntilFadeDone();
        Step();
        ASSERT_NE(root_->GetCampMenu(), nullptr);
        EXPECT_EQ(root_->GetCampMenu()->saveAllowed(), touched == 36);
        TearDown();
    }
}

TEST_F(FieldController, TheShopFreezesTheFieldUntilItIsGone) {
    StartField(0, 1);
    UntilExploring();
    root_->OpenShop(0, 1);
    EXPECT_TRUE(root_->IsInShop());
    ASSERT_NE(root_->GetShop(), nullptr);
    EXPECT_EQ(root_->GetShop()->GetOwner(), root_);
    EXPECT_NE(Heroine()->GetFlags() & kGroupCampMenu, 0u);
    Step();
    EXPECT_TRUE(root_->IsInShop());
    // Cancel at the top leaves: the shop thaws the roots and goes.
    Step({kButtonCancel});
    for (int i = 0; i < 30 && root_->IsInShop(); ++i) Step();
    EXPECT_TRUE(root_->IsExploring());
    EXPECT_EQ(Heroine()->GetFlags() & kGroupCampMenu, 0u);
}

// The shop over the frozen field, with shadows and bloom on: the field's picture is drawn once and kept, later
// frames show it and draw only the shop over it, pixel for pixel as a frame drawn whole; the area caption's
// turning emblem and leaving the shop bring the live field back.
TEST_F(FieldController, TheShopShowsTheFrozenFieldDrawnOnce) {
    Begin(::testing::UnitTest::GetInstance()->current_test_info()->name(), 0, 1, 0.0f, true);
    input_ = std::make_unique<widgettest::ScriptedInput>();
    UntilExploring();
    // The area caption of the entry goes first (390 frames).
    drawInterval = kSparseDrawInterval;
    for (int i = 0; i < 400 && Field()->nameCaptionTimer() > 0; ++i) Step();
    drawInterval = 1;
    ASSERT_EQ(Field()->nameCaptionTimer(), 0);
    kovolib::RenderManager& renderer = kovolib::RenderManager::Instance();
    ASSERT_TRUE(renderer.IsShadowMapEnabled());
    ASSERT_TRUE(renderer.IsBrightnessEnabled());
    // The frozen field still draws whole while nobody asks for the held frame.
    EXPECT_FALSE(renderer.IsFrameHoldOn());
    ASSERT_TRUE(renderer.DrawFrame());
    EXPECT_FALSE(renderer.hasHeldFrame());
    root_->OpenShop(0, 1);
    EXPECT_TRUE(renderer.IsFrameHoldOn());
    Step();
    Step();
    // The field's meshes, the shadow map and the bloom filter are not drawn again: what remains is the shop.
    const HeldFrames frames = HeldAsDrawnWhole();
    EXPECT_LT(frames.heldCalls * 2, frames.liveCalls);
    // A change under the shop (here the shadows switched off) draws whole again, then holds anew.
    EXPECT_TRUE(renderer.DrawFrame());
    renderer.SetShadowMapEnabled(false);
    EXPECT_TRUE(renderer.DrawFrame());
    EXPECT_FALSE(renderer.showedHeldFrame());
    EXPECT_TRUE(renderer.DrawFrame());
    EXPECT_TRUE(renderer.showedHeldFrame());
    renderer.SetShadowMapEnabled(true);
    // The area caption's emblem turns by 2 degrees with every drawn frame, the field frozen or not: each such
    // frame is drawn whole.
    EXPECT_TRUE(renderer.DrawFrame());
    EXPECT_TRUE(renderer.hasHeldFrame());
    Field()->ResetNameCaption();
    EXPECT_TRUE(renderer.DrawFrame());
    EXPECT_FALSE(renderer.showedHeldFrame());
    EXPECT_FALSE(renderer.hasHeldFrame());
    const std::vector<uint32_t> turning = Picture();
    EXPECT_TRUE(renderer.DrawFrame());
    EXPECT_FALSE(renderer.showedHeldFrame());
    EXPECT_FALSE(Picture() == turning);
    // Cancel at the top leaves: the field runs and is drawn live again.
    Step({kButtonCancel});
    for (int i = 0; i < 30 && root_->IsInShop(); ++i) Step();
    ASSERT_TRUE(root_->IsExploring());
    EXPECT_FALSE(renderer.IsFrameHoldOn());
    EXPECT_FALSE(renderer.hasHeldFrame());
    EXPECT_TRUE(renderer.DrawFrame());
    EXPECT_FALSE(renderer.showedHeldFrame());
    EXPECT_FALSE(renderer.hasHeldFrame());
}

// A list over the camp menu (the save list, the item list): the menu under the list is drawn once and kept,
// later frames show it and draw only the list over it, pixel for pixel as a frame drawn whole; a new play time
// under the list draws the menu anew, and closing the list lets the picture go.
class CampMenuLists : public FieldController {
protected:
    void TearDown() override {
        Inventory::Instance().ClearOwned();
        FieldController::TearDown();
    }
    // The camp menu opened in Ostwen's first area (shadows on) and its entry `entry` decided.
    menu::MenuObject* OpenEntry(int32_t entry) {
        Begin(::testing::UnitTest::GetInstance()->current_test_info()->name(), 0, 1, 0.0f, true);
        // A new game's bag: with nothing in it the item entry only buzzes.
        Inventory::Instance().NewGame();
        input_ = std::make_unique<widgettest::ScriptedInput>();
        UntilExploring();
        Step({kButtonMenu});
        UntilFadeDone();
        Step();
        menu::MenuObject* campMenu = root_->GetCampMenu();
        if (!campMenu) return nullptr;
        for (int i = 0; i < 60 && !campMenu->InTopMenu(); ++i) Step();
        Step();
        Decide(entry);
        return campMenu;
    }
    // From the top menu, the entry `right` places to the right decided.
    void Decide(int32_t right) {
        for (int i = 0; i < right; ++i) {
            Step({kButtonRight});
            Step();
        }
        Step({kButtonDecide});
        Step();
        Step();
    }
};

TEST_F(CampMenuLists, TheSaveListShowsTheCampMenuUnderItDrawnOnce) {
    // The load entry, the sixth: saving is closed away from the save point.
    menu::MenuObject* campMenu = OpenEntry(5);
    ASSERT_NE(campMenu, nullptr);
    ASSERT_NE(campMenu->saveList(), nullptr);
    kovolib::RenderManager& renderer = kovolib::RenderManager::Instance();
    const HeldFrames frames = HeldAsDrawnWhole();
    // The backdrop, entries, panels, figures and shade are not drawn again: what remains is the list.
    EXPECT_LT(frames.heldCalls * 2, frames.liveCalls);
    // A minute later the menu under the list shows another play time: drawn whole once, then held anew.
    EXPECT_TRUE(renderer.DrawFrame());
    EXPECT_TRUE(renderer.DrawFrame());
    EXPECT_TRUE(renderer.showedHeldFrame());
    SystemHub::Instance().AddPlayTime(60000);
    campMenu->Update();
    EXPECT_TRUE(renderer.DrawFrame());
    EXPECT_FALSE(renderer.showedHeldFrame());
    EXPECT_TRUE(renderer.DrawFrame());
    EXPECT_TRUE(renderer.showedHeldFrame());
    const std::vector<uint32_t> later = Picture();
    EXPECT_FALSE(later == frames.live);
    renderer.SetFrameHold(false);
    EXPECT_TRUE(renderer.DrawFrame());
    EXPECT_TRUE(Picture() == later);
    renderer.SetFrameHold(true);
    // Closing the list lets the picture go.
    Step({kButtonCancel});
    for (int i = 0; i < 30 && campMenu->saveList(); ++i) Step();
    ASSERT_EQ(campMenu->saveList(), nullptr);
    EXPECT_FALSE(renderer.IsFrameHoldOn());
    EXPECT_FALSE(renderer.hasHeldFrame());
}

// The item list, the equipment screen and the formation screen keep the camp menu under them the same way; the
// figures of the last two go on moving under the kept picture, and the picture follows them.
TEST_F(CampMenuLists, TheScreensOverTheCampMenuShowItDrawnOnce) {
    struct Case {
        const char* what;
        int32_t right;  // from the entry before
        bool (*open)(const menu::MenuObject*);
        bool figures;
    } cases[] = {
        {"item list", 0, [](const menu::MenuObject* m) { return m->InItemList(); }, false},
        {"equipment", 1, [](const menu::MenuObject* m) { return m->equipment() != nullptr; }, true},
        {"formation", 2, [](const menu::MenuObject* m) { return m->formation() != nullptr; }, true},
    };
    kovolib::RenderManager& renderer = kovolib::RenderManager::Instance();
    menu::MenuObject* campMenu = OpenEntry(0);
    ASSERT_NE(campMenu, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.right > 0) Decide(c.right);
        ASSERT_TRUE(c.open(campMenu));
        const HeldFrames frames = HeldAsDrawnWhole();
        EXPECT_LT(frames.heldCalls, frames.liveCalls);
        if (c.figures) {
            // A figure's next frame draws the whole picture once (the first frame here keeps it anew after the
            // whole one); the frame after shows the new picture held.
            bool moved = false;
            for (int i = 0; i < 60 && !moved; ++i) {
                objects().Update();
                ASSERT_TRUE(renderer.DrawFrame());
                moved = i > 0 && !renderer.showedHeldFrame();
            }
            EXPECT_TRUE(moved);
            EXPECT_TRUE(renderer.DrawFrame());
            EXPECT_TRUE(renderer.showedHeldFrame());
            const std::vector<uint32_t> held = Picture();
            renderer.SetFrameHold(false);
            EXPECT_TRUE(renderer.DrawFrame());
            EXPECT_TRUE(Picture() == held);
            renderer.SetFrameHold(true);
        }
        Step({kButtonCancel});
        for (int i = 0; i < 60 && !campMenu->InTopMenu(); ++i) Step();
        ASSERT_TRUE(campMenu->InTopMenu());
        EXPECT_FALSE(renderer.IsFrameHoldOn());
        EXPECT_FALSE(renderer.hasHeldFrame());
    }
}

TEST_F(FieldController, EscapeOpensOneExitMenuWhileExploring) {
    StartField(0, 1);
    UntilExploring();
    Step({kButtonEscape});
    ExitMenuObject* exitMenu = root_->GetExitMenu();
    ASSERT_NE(exitMenu, nullptr);
    EXPECT_TRUE(root_->IsExploring());
    EXPECT_NE(root_->GetFlags() & kGroupMenuPause, 0u);
    // Back closes it and the field runs on.
    Step();
    Step({kButtonDecide});
    Step();
    EXPECT_EQ(root_->GetExitMenu(), nullptr);
    EXPECT_EQ(root_->GetFlags() & kGroupMenuPause, 0u);
}

// The field is the event interpreter's field while it runs: the commands reach its heroine, camera and telop,
// and SHOP opens the shop, during which the event waits.
TEST_F(FieldController, EventsActOnTheFieldAndWaitForTheShop) {
    ASSERT_NE(SetupEventLua(), nullptr);
    StartField(0, 1);
    UntilExploring();
    EventState& events = EventState::Instance();
    EXPECT_EQ(events.GetField(), root_);
    root_->TurnPlayer(true);
    EXPECT_EQ(Heroine()->GetFacingLeft(), 1);
    root_->ShakeCamera(12);
    EXPECT_TRUE(Camera()->IsShaking());
    root_->MoveCamera(kovolib::Vec3(100, 200, -800), 10, false);
    EXPECT_TRUE(Camera()->IsMoving());
    EXPECT_EQ(root_->GetCameraEye(), Camera()->GetEye());
    EXPECT_EQ(root_->GetPlayerPosition(), Heroine()->GetPosition());
    // The telop's pool holds one picture.
    EXPECT_TRUE(root_->ShowTelop("data/event/ostwen/telop.bmp"));
    EXPECT_FALSE(root_->ShowTelop("data/event/ostwen/telop.bmp"));

    // The shopkeeper's text: a word, SHOP, END.
    lua_State* lua = SystemHub::Instance().GetLuaState();
    ASSERT_EQ(luaL_dostring(lua, "function EventCheck() SetEventText('data/event/ostwen/shop.txt') return true end"),
              0);
    ASSERT_TRUE(events.CheckTalk(chara::RASMOL));
    for (int i = 0; i < 200 && !root_->IsInShop(); ++i) Step(i % 2 ? std::initializer_list<int32_t>{kButtonMenu}
                                                                    : std::initializer_list<int32_t>{});
    ASSERT_TRUE(root_->IsInShop());
    ASSERT_NE(root_->GetShop(), nullptr);
    const std::string waiting = events.text();
    for (int i = 0; i < 5; ++i) Step();
    EXPECT_EQ(events.text(), waiting);
    EXPECT_TRUE(events.IsRunning());
    Step({kButtonCancel});
    for (int i = 0; i < 30 && events.IsRunning(); ++i) Step();
    EXPECT_TRUE(root_->IsExploring());
    EXPECT_TRUE(events.IsFinished());
    CloseEventLua();
}

// An entry event that opens the shop while the field still fades in keeps the field in the shop.
TEST_F(FieldController, AShopOpenedDuringTheFadeInHoldsTheField) {
    ASSERT_NE(SetupEventLua(), nullptr);
    StartField(0, 1);
    Fade* fade = objects().Create<Fade>(nullptr);
    ASSERT_NE(fade, nullptr);
    fade->Start(Fade::kUncover, 300);
    root_->SetFade(fade);
    ASSERT_TRUE(root_->IsFadingIn());
    lua_State* lua = SystemHub::Instance().GetLuaState();
    ASSERT_EQ(luaL_dostring(lua, "function EventCheck() SetEventText('data/event/ostwen/shop.txt') return true end"),
              0);
    EventState& events = EventState::Instance();
    ASSERT_TRUE(events.CheckOnEnter());
    // Up to SHOP with the keeper's word read, the field still fading in.
    const MessageWindow* window = SystemHub::Instance().GetFieldMessageWindow();
    ASSERT_NE(window, nullptr);
    for (int i = 0; i < 200 && !(events.text().rfind("SHOP", 0) == 0 && window->IsIdle()); ++i)
        Step(i % 2 ? std::initializer_list<int32_t>{kButtonMenu} : std::initializer_list<int32_t>{});
    ASSERT_EQ(events.text().rfind("SHOP", 0), 0u);
    ASSERT_TRUE(window->IsIdle());
    ASSERT_TRUE(root_->IsFadingIn());
    // The fade ends on the frame the shop opens.
    root_->SetFade(nullptr);
    Step();
    EXPECT_TRUE(root_->IsInShop());
    Step();
    EXPECT_TRUE(root_->IsInShop());
    EXPECT_NE(root_->GetShop(), nullptr);
    EXPECT_TRUE(events.IsRunning());
    CloseEventLua();
}

// Removing the field leaves the interpreter and the NPC list nothing of it.
TEST_F(FieldController, TheEndOfTheFieldForgetsItInTheInterpreterAndTheNpcList) {
    StartField(0, 1);
    EXPECT_EQ(EventState::Instance().GetField(), root_);
    NpcList::Instance().SetUnits(&action::GetFieldNpcMaker());
    objects().ClearScene();
    EXPECT_EQ(EventState::Instance().GetField(), nullptr);
    EXPECT_EQ(ActionObject::Current(), nullptr);
    // No units: a record's show or hide makes and touches nothing.
    NpcList::Instance().Add(chara::LORME, 1, 0, 0, false);
    NpcList::Instance().SpawnArea(1);
    EXPECT_EQ(NpcList::Instance().FindUnit(chara::LORME, 1), nullptr);
}

}  // namespace
