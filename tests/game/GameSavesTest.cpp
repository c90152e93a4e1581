// Saves in the running game through the game's link: a save with its thumbnail, then a load that freezes the
// scene, unloads the place archive and switches to the saved place's field; the map script run in the event
// script state, with a script that does not load reported; the field's character lists emptied.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/assets/ArchiveManager.h"
#include "engine/render/RenderManager.h"
#include "engine/render/TextureManager.h"
#include "engine/scene/ObjectManager.h"
#include "engine/scene/SceneManager.h"
#include "game/GameSaveLink.h"
#include "game/SceneSteps.h"
#include "game/data/EnemyArrangement.h"
#include "game/data/MapData.h"
#include "game/data/NpcList.h"
#include "game/data/PlayerState.h"
#include "game/data/SaveData.h"
#include "game/event/EventLua.h"
#include "game/object/GameObjectKeys.h"
#include "platform/FileIO.h"
#include "platform/RenderDevice.h"
#include "tests/game/GameTestSupport.h"
#include "tests/game/data/DataTestSupport.h"

using namespace palvo;

namespace {

// Scene objects on either side of the range a load freezes.
template <uint32_t kUpdateKey>
class Keyed final : public kovolib::Object {
public:
    // The key is a template argument, so each key makes its own type, and the test below reserves
    // and creates the two separately.
    Keyed() : Object(0, kUpdateKey, 0) {}
    void Init() override {}
    void Update() override {}
};

class GameSaves : public gametest::StartedGameTest {
protected:
    void SetUp() override {
        // The save data and the player state are singletons that outlive a test, so they are reset
        // before the game starts and again once it has been taken down; otherwise one test's place
        // or slots would show in the next.
        SaveData::Instance().Reset();
        PlayerState::Instance().Reset();
        StartedGameTest::SetUp();
    }
    void TearDown() override {
        StartedGameTest::TearDown();
        SaveData::Instance().Reset();
        PlayerState::Instance().Reset();
    }
};

TEST_F(GameSaves, ASaveWithItsThumbnailLoadsIntoTheFieldOfItsPlace) {
    // A frame is run first so that the capture has a drawn screen to take. At a scale of 0.25 the
    // 800 by 600 screen becomes the 200 by 150 picture checked below.
    ASSERT_TRUE(Frame());
    kovolib::RenderManager::Instance().CaptureScreen(0.25f);
    PlayerState::Instance().SetMapNo(3);
    PlayerState::Instance().SetArea(2);
    SystemHub::Instance().SetPlayTime(75.0);
    SaveData& saves = SaveData::Instance();
    ASSERT_TRUE(saves.WriteSlot(0));
    ASSERT_TRUE(saves.WriteThumbnail(0));
    std::unique_ptr<platform::Texture> thumbnail;
    ASSERT_TRUE(kovolib::TextureManager::Instance().LoadFileTexture("savedata/save000.bmp", &thumbnail));
    EXPECT_EQ(thumbnail->width(), 200);
    EXPECT_EQ(thumbnail->height(), 150);

    kovolib::ObjectManager& objects = kovolib::ObjectManager::Instance();
    // The two keys are neighbours: the load must freeze the first and leave the second alone,
    // which pins the upper edge of the range.
    objects.Reserve<Keyed<kUpdateKeyWidget>>(1);
    objects.Reserve<Keyed<kUpdateKeyWidget + 1>>(1);
    auto* inside = objects.Create<Keyed<kUpdateKeyWidget>>();
    auto* outside = objects.Create<Keyed<kUpdateKeyWidget + 1>>();
    ASSERT_TRUE(inside && outside);
    // The play time and the area are changed after the save, so the 75.0 and 2 expected later can
    // only come from the slot and not from values left in memory.
    SystemHub::Instance().SetPlayTime(500.0);
    PlayerState::Instance().SetArea(9);

    saves.ScanFiles();
    ASSERT_TRUE(saves.LoadSlot(0));
    EXPECT_NE(inside->GetFlags() & kGroupTransition, 0u);
    EXPECT_EQ(outside->GetFlags() & kGroupTransition, 0u);
    EXPECT_EQ(SystemHub::Instance().GetPlayTime(), 75.0);
    EXPECT_FALSE(kovolib::ArchiveManager::Instance().IsLoaded(kModeArchiveSlot)) << "the title's archive went";
    // The load only requests the field; the switch itself is carried out by the next frame, which
    // is why the current scene is checked after it.
    EXPECT_EQ(kovolib::SceneManager::Instance().GetNextScene(), kSceneField);
    ASSERT_TRUE(Frame());
    EXPECT_EQ(kovolib::SceneManager::Instance().GetCurrentScene(), kSceneField);
    EXPECT_EQ(PlayerState::Instance().GetArea(), 2);
    // The message is built only when the check fails, so the first report is not read from an
    // empty list.
    EXPECT_TRUE(errors_.reports().empty()) << errors_.reports()[0].text;
}

class GameSaveLinkTest : public datatest::RecordsTest {
protected:
    void SetUp() override {
        RecordsTest::SetUp();
        ASSERT_NE(SetupEventLua(), nullptr);
    }
    void TearDown() override {
        // Taken down in the reverse order of the set-up, with the base last; the two lists are
        // singletons and would carry their entries into the next test.
        CloseEventLua();
        NpcList::Instance().Clear();
        EnemyArrangement::Instance().Clear();
        RecordsTest::TearDown();
    }
    GameSaveLink link_;
};

TEST_F(GameSaveLinkTest, TheMapScriptRunsAndOneThatDoesNotLoadIsReported) {
    // The first script is valid Lua that raises an error when run; the second does not even parse.
    // The two must end differently: logged only, or reported.
    Mount({{"data/event/event_forest.luab", datatest::ToBytes("error('the forest script ran')")},
           {"data/event/event_bamboo.luab", datatest::ToBytes("this is not a script")}});
    link_.RunMapScript("data/event/event_forest.luab");
    EXPECT_TRUE(errors_.reports().empty()) << "an error while the script runs is only logged";
    EXPECT_NE(Log().find("MapData Lua Error::"), std::string::npos);
    EXPECT_NE(Log().find("the forest script ran"), std::string::npos);

    link_.RunMapScript("data/event/event_bamboo.luab");
    // Exactly one report also shows that the first script added none.
    ASSERT_EQ(errors_.reports().size(), 1u);
    EXPECT_EQ(errors_.reports()[0].caption, "Error");
    // A search from the end limited to position 0 matches only at the start, so this checks the
    // prefix.
    EXPECT_EQ(errors_.reports()[0].text.rfind("MapData Lua Error::", 0), 0u) << errors_.reports()[0].text;

    // Nothing is mounted under this path, so the failure comes from the missing file and not from
    // its contents.
    link_.RunMapScript("data/event/event_quendal.luab");
    EXPECT_TRUE(errors_.Contains("MapData Lua Error::data/event/event_quendal.luab not found"));
}

TEST_F(GameSaveLinkTest, EveryGeneratedMapScriptRuns) {
    datatest::MountTree(datatest::GeneratedTree());
    for (int32_t place = 0; place < kPlaceCount; ++place) link_.RunMapScript(GetMapScriptPath(place));
    EXPECT_TRUE(errors_.reports().empty());
    // The log is searched as well because an error raised while a script runs makes no report; the
    // check above alone would pass a script that stops halfway.
    EXPECT_EQ(Log().find("MapData Lua Error::"), std::string::npos) << Log();
}

TEST_F(GameSaveLinkTest, ThePlaceListsEmptyAndTheSerialsStartAgain) {
    NpcList::Instance().Add(chara::TOVIK, 3, 10.0f, 20.0f, false);
    EnemyPlacement placement;
    placement.kind = chara::FAIRY;
    placement.startX = 5.0f;
    EnemyArrangement::Instance().Add(placement);
    // The same placement added twice is kept as two entries with serials 1 and 2, so the last key
    // is 2.
    EnemyArrangement::Instance().Add(placement);
    EXPECT_EQ(EnemyArrangement::Instance().GetPlacements().rbegin()->first, 2);
    EXPECT_EQ(EnemyArrangement::Instance().GetPlacements().at(2).x, 5.0f) << "it stands at its start";
    link_.ClearPlaceLists();
    EXPECT_EQ(NpcList::Instance().GetCount(), 0u);
    EXPECT_EQ(EnemyArrangement::Instance().GetCount(), 0u);
    // Had the clearing emptied the list but kept the counter, this entry would get serial 3
    // instead of 1.
    EnemyArrangement::Instance().Add(placement);
    EXPECT_EQ(EnemyArrangement::Instance().GetPlacements().begin()->first, 1);
}

}  // namespace
