// The seven scenes on the started game: what each start sets up (archive, masks, effect masks, collision list,
// root, fade, clear colour), what each end releases, the field's fade-in by where the player came from,
// textures between field and battle, quitting, a request for a scene that does not exist, and the fade's
// pictures on screen.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "effects/EffectPlayer.h"
#include "engine/assets/ArchiveManager.h"
#include "engine/render/LoadingScreen.h"
#include "engine/render/RenderManager.h"
#include "engine/render/TextureManager.h"
#include "engine/scene/CollisionList.h"
#include "engine/scene/EffectPlayerHooks.h"
#include "engine/scene/ObjectManager.h"
#include "engine/scene/SceneManager.h"
#include "game/data/GameFlags.h"
#include "game/data/SaveData.h"
#include "game/object/Fade.h"
#include "game/object/GameObjectKeys.h"
#include "game/object/PhaseObjectBase.h"
#include "game/SystemHub.h"
#include "platform/RenderDevice.h"
#include "tests/game/GameTestSupport.h"

using namespace palvo;

namespace {

class RecordingEffects : public kovolib::IEffectPlayer {
public:
    void UpdateAll() override {}
    void DrawAll() override {}
    void ResetFrameFlag() override {}
    void SetMask(uint32_t bits) override { updateMask |= bits; }
    void SetMask2(uint32_t bits) override { drawMask |= bits; }
    void ClearMask() override { updateMask = 0; }
    void ResetDrawMask() override { drawMask = 0x80000000u; }
    uint32_t updateMask = 0;
    uint32_t drawMask = 0x80000000u;
};

// An object outside every pool, listed in the collision list to see whether a start empties the list.
class Marker final : public kovolib::Object {
public:
    Marker() : Object(0, 0, 0) {}
    void Init() override {}
    void Update() override {}
};

std::string ModeArchive(int slot) {
    auto& archives = kovolib::ArchiveManager::Instance();
    if (!archives.IsLoaded(slot)) return "";
    int32_t size = 0;
    for (const char* mode : {"title", "map", "ending", "skate"})
        if (archives.GetFile(std::string("data/") + mode + "/version.txt", &size)) return mode;
    if (archives.GetFile("data/field/ostwen/w03_ostwen_back_01.sx", &size)) return "field";
    return "?";
}

class GameScenes : public gametest::StartedGameTest {
protected:
    // The started game installs the real effect player; the scenes' mask calls are recorded in its place and
    // it comes back before the game shuts down.
    void SetUp() override {
        GameFlags::Instance().Reset();
        SaveData::Instance().Reset();
        StartedGameTest::SetUp();
        kovolib::ObjectManager::Instance().SetEffectPlayer(&effects_);
    }
    void TearDown() override {
        kovolib::ObjectManager::Instance().SetEffectPlayer(&kovolib::EffectPlayer::Instance());
        StartedGameTest::TearDown();
        kovolib::ObjectManager::Instance().SetEffectPlayer(nullptr);
        GameFlags::Instance().Reset();
        SaveData::Instance().Reset();
    }

    kovolib::SceneManager& scenes() { return kovolib::SceneManager::Instance(); }
    kovolib::ObjectManager& objects() { return kovolib::ObjectManager::Instance(); }
    // A request, carried out by the scene's update step.
    bool SwitchTo(int32_t id) {
        scenes().SetNextScene(id);
        return scenes().Update();
    }
    Fade* SceneFade() {
        auto* root = dynamic_cast<PhaseObjectBase*>(objects().FindByKind(palvo::kKindSceneRoot));
        return root ? root->GetFade() : nullptr;
    }

    static bool Listed(const kovolib::Object* object) {
        const auto& list = kovolib::CollisionList::Instance();
        for (const kovolib::CollisionNode* n = list.Head().next; n && n != &list.Tail(); n = n->next)
            if (n->object == object) return true;
        return false;
    }

    RecordingEffects effects_;
};

TEST_F(GameScenes, EachSceneStartsWithItsOwnSetUpAndEndsReleasingIt) {
    struct Expect {
        int32_t id;
        const char* slot10;  // mode archive in slot 10, "" for none
        bool slot12;
        uint32_t updateMask, effectUpdate, effectDraw;
        bool collisionReset;
        int32_t fadeMode, fadeFrames;
        uint32_t clearColour;
    } road[] = {
        {3, "map", false, 0x17, 0x17, 0x80000008u, true, 0, 60, 0},
        // The field holds its place's archive in slot 10, through the battle and back.
        {4, "field", false, 0x77, 0x77, 0x80000008u, true, 0, 60, 0},  // from the world map: the default fade
        {5, "field", false, 0x43, 0x43, 0x80000008u, true, 0, 60, 0},
        {4, "field", false, 0x77, 0x77, 0x80000008u, true, 0, 30, 0},
        {6, "ending", false, 0x3, 0x3, 0x80000008u, false, 4, 240, 0xFFFFFFFFu},
        // The skating scenes set no effect masks: what the previous end left stays.
        {7, "", true, 0x3, 0, 0x80000000u, false, 0, 60, 0},
        {8, "", true, 0x17, 0, 0x80000000u, true, 0, 60, 0},
        {7, "", true, 0x3, 0, 0x80000000u, false, 0, 60, 0},  // slot 12 is still loaded and serves again
        {1, "title", true, 0x3, 0x3, 0x80000008u, false, 0, 60, 0},
    };
    // The field asks the place's script for events; a map script (here a bare one) has always run before.
    ASSERT_TRUE(gametest::DefineStandInEventCheck());
    Marker marker;
    for (const Expect& e : road) {
        SystemHub::Instance().SetCaption("caption");
        kovolib::CollisionList::Instance().Add(&marker);
        ASSERT_TRUE(SwitchTo(e.id)) << e.id;
        EXPECT_EQ(scenes().GetCurrentScene(), e.id);
        EXPECT_EQ(ModeArchive(10), e.slot10) << e.id;
        EXPECT_EQ(kovolib::ArchiveManager::Instance().IsLoaded(12), e.slot12) << e.id;
        EXPECT_EQ(objects().GetUpdateMask(), e.updateMask) << e.id;
        EXPECT_EQ(objects().GetDrawMask(), 0x80000008u) << e.id;
        EXPECT_EQ(effects_.updateMask, e.effectUpdate) << e.id;
        EXPECT_EQ(effects_.drawMask, e.effectDraw) << e.id;
        // A scene that resets the list drops the marker (its own objects, the battle's units, may be listed).
        EXPECT_EQ(Listed(&marker), !e.collisionReset) << e.id;
        kovolib::CollisionList::Instance().RemoveObject(&marker);
        Fade* fade = SceneFade();
        ASSERT_NE(fade, nullptr) << e.id;
        EXPECT_EQ(fade->GetMode(), e.fadeMode) << e.id;
        EXPECT_EQ(fade->GetFrames(), e.fadeFrames) << e.id;
        EXPECT_EQ(game_->GetGraphicsDevice().GetClearColor(), e.clearColour) << e.id;
        EXPECT_FALSE(kovolib::LoadingScreen::IsRunning());
        // The end of the scene before took its objects, and the captions with them.
        EXPECT_EQ(SystemHub::Instance().GetCaptionText(), "") << e.id;
        EXPECT_TRUE(scenes().Draw());
    }
    EXPECT_NE(kovolib::SystemLog::Instance().Text().find(
                  "ArchiveManager::Load data/skate.dat: slot 12 is already loaded; the archive there stays in use"),
              std::string::npos);
    EXPECT_EQ(kovolib::SystemLog::Instance().Text().find("###Error::ArchiveManager"), std::string::npos);
    EXPECT_TRUE(errors_.reports().empty());
}

TEST_F(GameScenes, TheFieldFadesInByWhereThePlayerCameFrom) {
    struct Step {
        int32_t id;
        uint32_t eventWord0;
        int32_t fieldFade;  // 0: not the field
    } steps[] = {
        {4, 0, 180},                       // a new game from the title
        {5, 0, 0},  {4, 0, 30},            // back from a battle
        {3, 0, 0},  {4, 0, 60},            // from the world map
        {4, 0, 60},                        // another place
        {1, 1, 0},  {4, 1, 60},            // a saved game past the first event
        {1, 0, 0},  {4, 0, 180},
    };
    for (const Step& s : steps) {
        GameFlags::Instance().SetEventWord(s.eventWord0, 0);
        ASSERT_TRUE(SwitchTo(s.id));
        if (s.fieldFade == 0) continue;
        ASSERT_NE(SceneFade(), nullptr);
        EXPECT_EQ(SceneFade()->GetMode(), Fade::kUncover);
        EXPECT_EQ(SceneFade()->GetFrames(), s.fieldFade) << "after " << scenes().GetPreviousScene();
    }
}

TEST_F(GameScenes, FieldAndBattleKeepTheTexturesUntilThePlaceChanges) {
    kovolib::TextureManager& textures = kovolib::TextureManager::Instance();
    const std::string picture = "data/game/load/orlen_walk_003.bmp";
    ASSERT_TRUE(SwitchTo(4));
    kovolib::TEX_ID id = textures.Load(picture);
    ASSERT_GT(id, 1);
    ASSERT_TRUE(SwitchTo(5));
    EXPECT_NE(textures.GetTexture(id), nullptr);
    ASSERT_TRUE(SwitchTo(4));
    EXPECT_NE(textures.GetTexture(id), nullptr);
    // A change of place: the flag makes the field's end release them, once.
    SaveData::Instance().RequestTextureRelease();
    ASSERT_TRUE(SwitchTo(4));
    EXPECT_EQ(textures.GetTexture(id), nullptr);
    EXPECT_FALSE(SaveData::Instance().TakeReleaseTexturesFlag());
    id = textures.Load(picture);
    ASSERT_TRUE(SwitchTo(5));
    EXPECT_NE(textures.GetTexture(id), nullptr);
    // The world map's start releases them: the picture is not held any more and loads afresh under a new id
    // (the map's own pictures have taken the low ids meanwhile).
    ASSERT_TRUE(SwitchTo(3));
    EXPECT_NE(textures.Load(picture), id);
}

TEST_F(GameScenes, QuittingEndsTheSceneOnceAtShutdownWithoutTheLoadingScreen) {
    // A switch's end starts the loading screen; the next start stops it.
    scenes().SetNextScene(3);
    scenes().GetSceneObject()->End();
    EXPECT_TRUE(kovolib::LoadingScreen::IsRunning());
    kovolib::LoadingScreen::Stop();

    ASSERT_TRUE(SwitchTo(3));
    EXPECT_FALSE(SwitchTo(-1));
    EXPECT_EQ(scenes().GetCurrentScene(), 3);  // not ended yet
    EXPECT_TRUE(kovolib::ArchiveManager::Instance().IsLoaded(10));
    scenes().Shutdown();
    EXPECT_FALSE(kovolib::LoadingScreen::IsRunning());
    EXPECT_FALSE(kovolib::ArchiveManager::Instance().IsLoaded(10));
    EXPECT_EQ(objects().FindByKind(palvo::kKindSceneRoot), nullptr);
}

TEST_F(GameScenes, ASceneThatDoesNotExistEndsTheProgramWithTheLoadingScreenStopped) {
    EXPECT_FALSE(SwitchTo(2));
    EXPECT_EQ(scenes().GetSceneObject(), nullptr);
    EXPECT_FALSE(kovolib::LoadingScreen::IsRunning());
    EXPECT_FALSE(game_->Tick() && Frame());  // no scene to draw: the next frame ends the program
}

TEST_F(GameScenes, FadesCoverInBlackButModesFourAndFiveInWhite) {
    platform::RenderDevice* device = SystemHub::Instance().GetDevice();
    ASSERT_NE(device, nullptr);
    SceneFade()->Kill();
    game_->GetGraphicsDevice().SetClearColor(0xFFFF0000u);
    for (int32_t mode = 0; mode <= 5; ++mode) {
        Fade* fade = objects().Create<Fade>();
        ASSERT_NE(fade, nullptr);
        fade->SetKillWhenDone(false);
        fade->Start(mode, mode == 0 || mode == 4 ? 1000 : 1);
        for (int i = 0; i < 2; ++i) ASSERT_TRUE(scenes().Update());
        ASSERT_TRUE(scenes().Draw());
        uint32_t pixel = 0;
        ASSERT_TRUE(device->ReadPixels(device->BackBuffer(), 400, 300, 1, 1, &pixel));
        const int expected = mode >= 4 ? 255 : 0;
        for (int shift : {16, 8, 0})
            EXPECT_NEAR(static_cast<int>((pixel >> shift) & 0xFFu), expected, 3) << "mode " << mode << " " << pixel;
        fade->Kill();
        ASSERT_TRUE(scenes().Update());
    }
}

TEST_F(GameScenes, BlurAndMosaicFadesRunTheirScreenEffectAndEndOnlyTheirOwn) {
    kovolib::RenderManager& renderer = kovolib::RenderManager::Instance();
    if (!renderer.GetBlurPass() || !renderer.GetCapturePass()) GTEST_SKIP() << "built without the blur and mosaic";
    const auto effect = [&] { return renderer.GetScreenEffect() & ~kovolib::kScreenEffectPending; };
    // Runs the scene until the fade has gone, drawing every frame through the pass; the updates it took.
    const auto runOut = [&](Fade* fade) {
        const kovolib::ObjectHandle<Fade> handle(fade);
        int updates = 0;
        while (handle && updates < 100) {
            EXPECT_TRUE(scenes().Update());
            EXPECT_TRUE(scenes().Draw());
            ++updates;
        }
        return updates;
    };
    SceneFade()->Kill();
    for (const auto& [mode, screenEffect] : {std::pair{2, kovolib::kScreenEffectBlur},
                                             std::pair{3, kovolib::kScreenEffectCapture}}) {
        Fade* fade = objects().Create<Fade>();
        ASSERT_NE(fade, nullptr);
        fade->Start(mode, 4);
        EXPECT_TRUE(fade->OwnsScreenEffect());
        EXPECT_EQ(effect(), screenEffect);
        EXPECT_GT(runOut(fade), 4);
        EXPECT_EQ(effect(), kovolib::kScreenEffectNone) << mode;
    }
    // While another effect runs the fade only covers, and leaves that effect running.
    ASSERT_TRUE(renderer.SetScreenEffect(kovolib::kScreenEffectMonoTone));
    Fade* fade = objects().Create<Fade>();
    ASSERT_NE(fade, nullptr);
    fade->Start(2, 4);
    EXPECT_FALSE(fade->OwnsScreenEffect());
    runOut(fade);
    EXPECT_EQ(effect(), kovolib::kScreenEffectMonoTone);
    renderer.SetScreenEffect(kovolib::kScreenEffectNone);
}

class StartUp : public gametest::GameFolderTest {};

TEST_F(StartUp, ATitleThatCannotStartEndsTheStartUp) {
    std::string error;
    ASSERT_TRUE(platform::AcquireVideo(&error)) << error;
    {
        kovolib::ErrorCapture errors;
        // The first registration stays: the title's own is refused.
        kovolib::SceneRegistry::Instance().Register(palvo::kSceneTitle, []() -> kovolib::Scene* { return nullptr; });
        auto* game = new PalvoGame();
        EXPECT_FALSE(game->Initialize());
        EXPECT_TRUE(errors.Contains("PalvoGame::Initialize Error::the title scene did not start"));
        game->Finalize();
        delete game;
        EXPECT_EQ(kovolib::SceneRegistry::Instance().size(), 0u);
    }
    platform::ReleaseVideo();
}

}  // namespace
