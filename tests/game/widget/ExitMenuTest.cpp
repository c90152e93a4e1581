// The exit menu opened by escape in a battle of the started game: the battle stands still under it and goes
// on when it closes, escape opens and closes it, and its three entries: back, to the title (the place's
// archive goes, the title's loads and the game is reset), and quit.
#include <gtest/gtest.h>

#include <cstdint>

#include "engine/assets/ArchiveManager.h"
#include "engine/scene/ObjectFactory.h"
#include "engine/scene/ObjectManager.h"
#include "engine/scene/SceneManager.h"
#include "game/SceneSteps.h"
#include "game/battle/interface/MenuObject.h"
#include "game/data/CharaId.h"
#include "game/data/PartyData.h"
#include "game/data/PlayerState.h"
#include "game/object/PhaseObjectBase.h"
#include "game/widget/ExitMenuObject.h"
#include "tests/game/menu/MenuTestSupport.h"

using namespace palvo;
namespace key = platform::key;

namespace {

class ExitMenuTest : public menutest::MenuGameTest {
protected:
    // A battle of the heroine against one fuzzball, started from the title.
    void StartBattle() {
        PartyData& party = PartyData::Instance();
        for (int32_t slot = 1; slot < kPartySlotCount; ++slot) party.SetPartySlot(slot, chara::SYSTEM);
        party.SetPartySlot(0, chara::ORLEN);
        PlayerState& player = PlayerState::Instance();
        for (int32_t slot = 0; slot < 4; ++slot) player.SetEnemy(chara::ENEMY_NONE, 0, slot);
        player.SetEnemy(chara::FUZZBALL, 1, 0);
        SwitchTo(kSceneBattle);
        ASSERT_EQ(kovolib::SceneManager::Instance().GetCurrentScene(), kSceneBattle);
        battle_ = Root();
        ASSERT_NE(battle_.Get(), nullptr);
    }
    // The scene's root: the first object of kind 8 that is no exit menu.
    static PhaseObjectBase* Root() {
        auto* object = kovolib::ObjectManager::Instance().FindByKind(kKindSceneRoot);
        return dynamic_cast<ExitMenuObject*>(object) ? nullptr : dynamic_cast<PhaseObjectBase*>(object);
    }
    // The open exit menu (update key 9 runs before the roots), or null.
    static ExitMenuObject* Menu() {
        return dynamic_cast<ExitMenuObject*>(kovolib::ObjectManager::Instance().FindByKind(kKindSceneRoot));
    }
    // Escape, then the cursor onto the entry.
    ExitMenuObject* OpenAt(int32_t entry) {
        Tap({menutest::kEscape});
        ExitMenuObject* menu = Menu();
        for (int i = 0; menu && i < entry; ++i) Tap({key::Down});
        return menu;
    }

    kovolib::ObjectHandle<PhaseObjectBase> battle_;
};

TEST_F(ExitMenuTest, EscapeOpensItTheBattleStandsStillAndEscapeClosesIt) {
    StartBattle();
    Frames(3);
    EXPECT_EQ(Menu(), nullptr);
    Tap({menutest::kEscape});
    kovolib::ObjectHandle<ExitMenuObject> menu = Menu();
    ASSERT_TRUE(menu.IsAlive());
    EXPECT_EQ(menu.Get()->GetEntry(), ExitMenuObject::kBack);
    EXPECT_NE(battle_.Get()->GetFlags() & kGroupMenuPause, 0u);
    const int32_t frames = battle_.Get()->GetFrameCount();
    Frames(4);
    EXPECT_EQ(battle_.Get()->GetFrameCount(), frames) << "the battle does not update";
    Tap({menutest::kEscape});
    EXPECT_FALSE(menu.IsAlive());
    EXPECT_EQ(battle_.Get()->GetFlags() & kGroupMenuPause, 0u);
    EXPECT_EQ(Menu(), nullptr) << "the escape that closed it opens no other";
    Frames(2);
    EXPECT_GT(battle_.Get()->GetFrameCount(), frames);
    // Cancel closes it too.
    Tap({menutest::kEscape});
    menu = Menu();
    ASSERT_TRUE(menu.IsAlive());
    Tap({menutest::kCancel});
    EXPECT_FALSE(menu.IsAlive());
}

TEST_F(ExitMenuTest, EscapeWaitsWhileTheBattleMenuIsOpenWhichWouldTakeTheSamePresses) {
    StartBattle();
    const auto battleMenu = [] {
        return dynamic_cast<battle::MenuObject*>(kovolib::ObjectManager::Instance().FindByKind(kKindSceneRoot));
    };
    for (int i = 0; i < 600 && !battleMenu(); ++i) Tap({key::Return});
    kovolib::ObjectHandle<battle::MenuObject> menu = battleMenu();
    ASSERT_TRUE(menu.IsAlive());
    const auto exitMenus = [] { return kovolib::ObjectFactory<ExitMenuObject>::Instance().liveCount(); };
    Tap({menutest::kEscape});
    EXPECT_EQ(exitMenus(), 0u);
    Tap({menutest::kCancel});
    EXPECT_FALSE(menu.IsAlive());
    Tap({menutest::kEscape});
    EXPECT_EQ(exitMenus(), 1u);
}

TEST_F(ExitMenuTest, TheThreeEntries) {
    struct Case {
        int32_t entry;
        int32_t scene;  // the scene after the choice
        bool running;
    } cases[] = {{ExitMenuObject::kBack, kSceneBattle, true},
                 {ExitMenuObject::kToTitle, kSceneTitle, true},
                 {ExitMenuObject::kQuit, kSceneBattle, false}};
    for (const Case& c : cases) {
        StartBattle();
        // The place's archive the field left in slot 10.
        kovolib::ArchiveManager& archives = kovolib::ArchiveManager::Instance();
        if (!archives.IsLoaded(kModeArchiveSlot)) {
            ASSERT_TRUE(archives.Load("data/map.dat", kModeArchiveSlot));
        }
        PlayerState::Instance().SetMoney(999);
        ExitMenuObject* menu = OpenAt(c.entry);
        ASSERT_NE(menu, nullptr) << c.entry;
        ASSERT_EQ(menu->GetEntry(), c.entry);
        const bool running = Press({menutest::kDecide}) && Frame();
        EXPECT_EQ(running, c.running) << c.entry;
        if (!running) break;
        EXPECT_EQ(kovolib::SceneManager::Instance().GetCurrentScene(), c.scene) << c.entry;
        EXPECT_EQ(Menu(), nullptr) << c.entry;
        int32_t size = 0;
        if (c.scene == kSceneTitle) {
            EXPECT_NE(archives.GetFile("data/title/version.txt", &size), nullptr) << "the title's archive is in";
            EXPECT_EQ(archives.GetFile("data/map/version.txt", &size), nullptr) << "the place's archive went";
            EXPECT_EQ(PlayerState::Instance().GetMoney(), 0) << "the title reset the game";
        } else {
            EXPECT_NE(battle_.Get(), nullptr);
            EXPECT_EQ(battle_.Get()->GetFlags() & kGroupMenuPause, 0u);
        }
    }
}

}  // namespace
