// The whole program on the data tree the data tool makes, driven through its real message loop with a manual
// clock and scripted keys: the start-up's log, the frame clock, the system keys, a screenshot, a road through
// the scenes and the end with code 0.
#include <gtest/gtest.h>


#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/ArchiveManager.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/scene/ObjectManager.h"
#include "engine/scene/SceneManager.h"
#include "game/data/CharaId.h"
#include "game/data/PartyData.h"
#include "game/data/PlayerState.h"
#include "game/object/Fade.h"
#include "game/object/GameObjectKeys.h"
#include "game/object/PhaseObjectBase.h"
#include "game/PalvoApp.h"
#include "game/PalvoGame.h"
#include "game/SystemHub.h"
#include "platform/FileIO.h"
#include "platform/Keys.h"
#include "tests/game/GameTestSupport.h"

using namespace palvo;

namespace {

// The real application with its real loop; each tick of the loop first runs the test's script, which may move
// the clock, press keys and look at the game, and then the game's own tick.
class ScriptedApp : public PalvoApp {
public:
    using Script = std::function<bool(PalvoGame& game, int call)>;
    explicit ScriptedApp(Script script) : script_(std::move(script)) {}

    // The loop ticks the driver; the real game is put aside meanwhile and given back for the game's end.
    bool InitGame() override {
        const bool ok = PalvoApp::InitGame();
        if (game_) {
            real_.reset(static_cast<PalvoGame*>(game_.release()));
            game_ = std::make_unique<Driver>(this, std::move(script_));
        }
        return ok;
    }
    void ExitGame() override {
        game_ = std::move(real_);
        PalvoApp::ExitGame();
    }

private:
    struct Driver : kovolib::GameBase {
        Driver(ScriptedApp* app, Script script) : app(app), script(std::move(script)) {}
        bool Initialize() override { return true; }
        bool Tick() override { return script(*app->real_, calls++); }
        void Finalize() override {}
        ScriptedApp* app;
        Script script;
        int calls = 0;
    };
    Script script_;
    std::unique_ptr<PalvoGame> real_;
};

// Keys by code, as the keyboard reads them.
constexpr uint8_t kKeyEnter = 28, kKeyAlt = 56, kKeyF4 = 62, kKeyP = 25;

struct SceneState {
    int32_t current, previous;
    bool slot10, slot12;
    std::string slot10Archive;  // whose version entry slot 10 answers for
};

std::string ModeArchiveInSlot10() {
    auto& archives = kovolib::ArchiveManager::Instance();
    int32_t size = 0;
    for (const char* mode : {"title", "map", "ending"})
        if (archives.GetFile(std::string("data/") + mode + "/version.txt", &size)) return mode;
    return "";
}

Fade* LiveFade() {
    return static_cast<Fade*>(kovolib::ObjectManager::Instance().FindByKind(palvo::kKindFade));
}

// What the field leaves for a battle: the heroine alone against one fuzzball, the other enemy slots empty.
void LeaveAnEncounter() {
    palvo::PartyData& party = palvo::PartyData::Instance();
    for (int32_t slot = 1; slot < palvo::kPartySlotCount; ++slot) party.SetPartySlot(slot, palvo::chara::SYSTEM);
    party.SetPartySlot(0, palvo::chara::ORLEN);
    palvo::PlayerState& player = palvo::PlayerState::Instance();
    for (int32_t slot = 0; slot < 4; ++slot) player.SetEnemy(palvo::chara::ENEMY_NONE, 0, slot);
    player.SetEnemy(palvo::chara::FUZZBALL, 1, 0);
}

// The road enters the field without a place, so no map script has defined the event check: a stand-in that
// starts no event.
void StandInEventCheck() { ASSERT_TRUE(gametest::DefineStandInEventCheck()); }

class EndToEnd : public gametest::GameFolderTest {
protected:
    void SetUp() override {
        GameFolderTest::SetUp();
        // Close to the wrap of the 32-bit millisecond counter, so the run crosses it.
        clock_.Set(0xFFFFFF00u);
    }

    int32_t Run(ScriptedApp::Script script) {
        int32_t result;
        {
            ScriptedApp app(std::move(script));
            result = app.Run();
        }
        return result;
    }
};

TEST_F(EndToEnd, StartsRunsTheSceneRoadTakesAScreenshotAndEndsWithCodeZero) {
    // The scene requests, one per step once the title has run a while, and what each step must find.
    const std::vector<int32_t> road = {4, 5, 4, 6, 1, -1};
    std::vector<SceneState> seen;
    std::vector<int32_t> fadeFrames;
    std::vector<uint32_t> clearColours;
    bool wrapped = false;
    int roadStep = -1;
    std::time_t shotBefore = 0, shotAfter = 0;

    const int32_t result = Run([&](PalvoGame& game, int call) {
        kovolib::SceneManager& scenes = kovolib::SceneManager::Instance();
        clock_.Advance(20);
        if (platform::NowMs() < 0x100u) wrapped = true;
        if (call == 2) {
            input_.SetKey(kKeyP, true);
            shotBefore = std::time(nullptr);
        }
        if (call == 3) input_.SetKey(kKeyP, false);
        if (call >= 5 && call % 3 == 2 && roadStep + 1 < static_cast<int>(road.size())) {
            if (roadStep < 0) StandInEventCheck();
            if (road[roadStep + 1] == kSceneBattle) LeaveAnEncounter();
            scenes.SetNextScene(road[++roadStep]);
        }
        const bool running = game.Tick();
        if (call == 2) shotAfter = std::time(nullptr);
        // Every call ran a frame, but the last: the end of the program keeps the frame clock.
        if (running) {
            EXPECT_EQ(game.GetLastFrameTime(), platform::NowMs()) << "call " << call;
        }
        if (call >= 5 && call % 3 == 2 && running) {
            auto& archives = kovolib::ArchiveManager::Instance();
            seen.push_back({scenes.GetCurrentScene(), scenes.GetPreviousScene(), archives.IsLoaded(10),
                            archives.IsLoaded(12), ModeArchiveInSlot10()});
            Fade* fade = LiveFade();
            fadeFrames.push_back(fade ? fade->GetFrames() : -1);
            clearColours.push_back(game.GetGraphicsDevice().GetClearColor());
            EXPECT_NE(kovolib::ObjectManager::Instance().FindByKind(palvo::kKindSceneRoot), nullptr);
        }
        return running;
    });

    EXPECT_EQ(result, 0);
    EXPECT_TRUE(wrapped);
    ASSERT_EQ(seen.size(), 5u);
    const SceneState expected[] = {
        // The place's archive in slot 10 stays through the battle, which draws its stage from it.
        {4, 1, true, false, ""},   {5, 4, true, false, ""}, {4, 5, true, false, ""},
        {6, 4, true, false, "ending"}, {1, 6, true, false, "title"},
    };
    for (size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i].current, expected[i].current) << i;
        EXPECT_EQ(seen[i].previous, expected[i].previous) << i;
        EXPECT_EQ(seen[i].slot10, expected[i].slot10) << i;
        EXPECT_EQ(seen[i].slot12, expected[i].slot12) << i;
        EXPECT_EQ(seen[i].slot10Archive, expected[i].slot10Archive) << i;
    }
    // The field after a new game opens over 180 frames, after a battle over 30; the ending from white over 240
    // on a white screen, which is black again back at the title.
    EXPECT_EQ(fadeFrames, (std::vector<int32_t>{180, 60, 30, 240, 60}));
    EXPECT_EQ(clearColours, (std::vector<uint32_t>{0, 0, 0, 0xFFFFFFFFu, 0}));

    // The screenshot: named after the local time of the capture, 800 x 600.
    std::vector<std::string> shots;
    for (const auto& entry : std::filesystem::directory_iterator("."))
        if (entry.path().extension() == ".bmp") shots.push_back(entry.path().filename().string());
    ASSERT_EQ(shots.size(), 1u);
    bool named = false;
    for (std::time_t t = shotBefore; t <= shotAfter; ++t) {
        std::tm local{};
        localtime_r(&t, &local);
        named = named || shots[0] == ScreenshotFileName(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                                                        local.tm_hour, local.tm_min, local.tm_sec);
    }
    EXPECT_TRUE(named) << shots[0];
    const auto bmp = platform::ReadWholeFile(shots[0]);
    ASSERT_TRUE(bmp && bmp->size() > 26);
    int32_t width = 0, height = 0;
    std::memcpy(&width, bmp->data() + 18, 4);
    std::memcpy(&height, bmp->data() + 22, 4);
    EXPECT_EQ((*bmp)[0], 'B');
    EXPECT_EQ(width, 800);
    EXPECT_EQ(std::abs(height), 600);

    // The start-up's banners, in order, in the log written at the end.
    const std::string log = testsupport::ReadText("SYSTEM_LOG.log");
    size_t at = 0;
    // The input devices' shared system comes up with the game object, before its start-up.
    for (const char* banner :
         {"=== DirectInput8 Initialize ===", "--- DirectInput8 Initialize ok ---", "=== Direct3D Initialize ===",
          "--- Initialize ok ---", "=== SoundDriver Initialize ===", "SoundDriver Initialize ",
          "=== InputDevice Initialize ===", "--- InputDevice Initialize ok ---", "D3DXCreateEffectFromFile basic ok"}) {
        const size_t found = log.find(banner, at);
        EXPECT_NE(found, std::string::npos) << banner << " missing or out of order in\n" << log;
        if (found != std::string::npos) at = found;
    }
    // No error but the missing pad's (the battle's empty enemy slots included), and no script error.
    std::string errors;
    for (size_t at = log.find("Error::"); at != std::string::npos; at = log.find("Error::", at + 1)) {
        const size_t line = log.rfind('\n', at) + 1;  // npos + 1 = 0 on the first line
        const std::string text = log.substr(line, log.find('\n', at) - line);
        if (text.find("GamePad") == std::string::npos) errors += text + "\n";
    }
    EXPECT_EQ(errors, "");
    EXPECT_EQ(log.find("Lua Error::"), std::string::npos) << log;
}

TEST_F(EndToEnd, FramesFollowTheClock) {
    struct Call {
        uint32_t advance;  // ms before the call
        bool frame;        // a frame ran
    };
    // 10 ms: too early; 7 more make 17: a frame. A 100 ms stall: five calls pay it off 16 ms at a time (100, 84,
    // 68, 52, 36 ms), the sixth runs a frame with 20 ms. 32 ms: skipped, leaving 16; 15 more make 31: a frame.
    const std::vector<Call> calls = {
        {20, true}, {10, false}, {7, true},   {100, false}, {0, false}, {0, false}, {0, false},
        {0, false}, {0, true},   {32, false}, {15, true},   {17, true},  {31, true},
    };
    std::vector<bool> frames;
    std::vector<uint32_t> sleeps;
    std::vector<double> playTimes;
    const int32_t result = Run([&](PalvoGame& game, int call) {
        if (call >= static_cast<int>(calls.size())) return false;
        clock_.Advance(calls[call].advance);
        const uint32_t before = game.GetLastFrameTime();
        clock_.TakeSleptMs();
        const bool running = game.Tick();
        sleeps.push_back(clock_.TakeSleptMs());
        frames.push_back(game.GetLastFrameTime() == platform::NowMs() && game.GetLastFrameTime() != before);
        playTimes.push_back(SystemHub::Instance().GetPlayTime());
        return running;
    });
    EXPECT_EQ(result, 0);
    ASSERT_EQ(frames.size(), calls.size());
    for (size_t i = 0; i < calls.size(); ++i) EXPECT_EQ(frames[i], calls[i].frame) << "call " << i;
    // The early call rests until the frame is due, 7 ms later, in one sleep; the others do not rest.
    for (size_t i = 0; i < calls.size(); ++i) EXPECT_EQ(sleeps[i], i == 1 ? 7u : 0u) << "call " << i;
    // Play time counts the elapsed time of each frame that ran: 20 + 17 + 20 + 31 + 17 + 31 ms.
    EXPECT_NEAR(playTimes.back(), 0.136, 1e-9);
}

TEST_F(EndToEnd, SystemKeysToggleTheDisplayAndQuit) {
    std::vector<int32_t> states;
    std::vector<double> playTimes;
    const int32_t result = Run([&](PalvoGame& game, int call) {
        clock_.Advance(20);
        // Alt and Enter held together over three frames, then let go: one switch to full screen, and the
        // scene stands still while they are held. Then once more: back to the window. Then Alt with F4.
        const bool held = (call >= 1 && call <= 3) || (call >= 6 && call <= 7);
        input_.SetKey(kKeyAlt, held || call >= 10);
        input_.SetKey(kKeyEnter, held);
        input_.SetKey(kKeyF4, call >= 10);
        const bool running = game.Tick();
        states.push_back(SystemHub::Instance().GetDisplayState());
        playTimes.push_back(SystemHub::Instance().GetPlayTime());
        EXPECT_EQ(game.GetWindow().IsFullScreen(), states.back() == kDisplayFullScreen) << call;
        return running && call < 30;
    });
    EXPECT_EQ(result, 0);
    ASSERT_EQ(states.size(), 11u);  // the Alt + F4 frame was the last
    EXPECT_EQ(states, (std::vector<int32_t>{1, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1}));
    // No play time while the toggle keys are held.
    EXPECT_DOUBLE_EQ(playTimes[3], playTimes[0]);
    EXPECT_GT(playTimes[4], playTimes[3]);
    EXPECT_DOUBLE_EQ(playTimes[7], playTimes[5]);
}

TEST_F(EndToEnd, AnInactiveWindowDrawsButDoesNotUpdate) {
    std::vector<int32_t> rootFrames;
    std::vector<double> playTimes;
    const int32_t result = Run([&](PalvoGame& game, int call) {
        clock_.Advance(20);
        if (call == 2) game.OnDeactivate(nullptr, 0, 0);
        if (call == 5) game.OnActivate(nullptr, 1, 0);
        const bool running = game.Tick();
        const auto* root = dynamic_cast<PhaseObjectBase*>(
            kovolib::ObjectManager::Instance().FindByKind(palvo::kKindSceneRoot));
        rootFrames.push_back(root ? root->GetFrameCount() : -1);
        playTimes.push_back(SystemHub::Instance().GetPlayTime());
        EXPECT_EQ(game.GetLastFrameTime(), platform::NowMs());
        return running && call < 6;
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(rootFrames, (std::vector<int32_t>{1, 2, 2, 2, 2, 3, 4}));
    EXPECT_DOUBLE_EQ(playTimes[4], playTimes[1]);
}

}  // namespace
