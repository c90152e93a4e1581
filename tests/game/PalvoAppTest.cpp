// The game's application and game object: the single-instance refusal, start-up and shutdown, the pause rules
// of the window messages, and the game executable itself, with and without its data.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/assets/ArchiveManager.h"
#include "engine/base/ReportError.h"
#include "engine/base/SystemLog.h"
#include "engine/render/RenderManager.h"
#include "engine/scene/SceneManager.h"
#include "game/object/GameObjectKeys.h"
#include "game/PalvoApp.h"
#include "game/PalvoGame.h"
#include "game/Screen.h"
#include "game/SoundService.h"
#include "game/SystemConfig.h"
#include "game/SystemHub.h"
#include "platform/Clock.h"
#include "platform/Cp932.h"
#include "platform/FileIO.h"
#include "platform/Input.h"
#include "platform/InstanceLock.h"
#include "platform/Paths.h"
#include "platform/Window.h"
#include "tests/game/GameTestSupport.h"
#include "tests/support/TestSupport.h"

extern char** environ;

using namespace palvo;

namespace {

// In a folder of its own with the data tree, a manual clock and scripted input.
class PalvoAppTest : public gametest::GameFolderTest {};

TEST_F(PalvoAppTest, ASecondCopyIsRefusedAndStillWritesItsLog) {
    platform::InstanceLock first;
    ASSERT_EQ(first.Acquire(WINDOW_CLASS_NAME), platform::InstanceLock::Result::Acquired);
    kovolib::ErrorCapture errors;
    int32_t result;
    {
        PalvoApp second;
        result = second.Run();
    }
    EXPECT_EQ(result, 0);
    ASSERT_EQ(errors.reports().size(), 1u);
    EXPECT_EQ(errors.reports()[0].caption, WINDOW_TITLE);
    EXPECT_EQ(errors.reports()[0].text, platform::Cp932("Arcadelは既に存在しています"));
    EXPECT_NE(testsupport::ReadText("SYSTEM_LOG.log").find("Arcadelは既に存在しています"), std::string::npos);
    EXPECT_FALSE(platform::ReadWholeFile(kSettingsFileName).has_value());  // no game was made

    // Once the first copy lets go, a new one may run.
    first.Release();
    platform::InstanceLock again;
    EXPECT_EQ(again.Acquire(WINDOW_CLASS_NAME), platform::InstanceLock::Result::Acquired);
}

// A clock that closes the game window once the game's tick has read it a number of times, as a player closing
// the window would. Only the main thread's reads count: the sound thread reads the same clock.
class ClosingClock : public platform::ClockSource {
public:
    explicit ClosingClock(int closeAfter) : closeAfter_(closeAfter) {}
    uint32_t NowMs() override {
        const uint32_t now = now_.fetch_add(20) + 20;
        if (std::this_thread::get_id() == main_ && ++reads_ == closeAfter_)
            SystemHub::Instance().GetWindowHandle()->RequestClose();
        return now;
    }
    void Sleep(uint32_t) override {}  // every read moves the clock on 20 ms: no tick is ever early
    int reads() const { return reads_; }

private:
    const std::thread::id main_ = std::this_thread::get_id();
    int closeAfter_;
    int reads_ = 0;
    std::atomic<uint32_t> now_{0};
};

TEST_F(PalvoAppTest, ClosingTheWindowEndsTheRunWithCodeZeroAndTheLog) {
    ClosingClock clock(5);
    platform::SetClockSource(&clock);
    int32_t result;
    {
        PalvoApp app;
        result = app.Run();
    }
    platform::SetClockSource(nullptr);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(clock.reads(), 5);  // no tick after the close
    const std::string log = testsupport::ReadText("SYSTEM_LOG.log");
    EXPECT_NE(log.find("=== Direct3D Initialize ==="), std::string::npos);
    EXPECT_EQ(SystemHub::Instance().GetWindowHandle(), nullptr);
}

TEST_F(PalvoAppTest, GameStartsEveryServiceAndTheTitleAndTakesThemDown) {
    std::string error;
    ASSERT_TRUE(platform::AcquireVideo(&error)) << error;
    {
        kovolib::ErrorCapture errors;
        auto* game = new PalvoGame();
        ASSERT_NE(game, nullptr);
        ASSERT_TRUE(game->Initialize());
        SystemHub& hub = SystemHub::Instance();
        ASSERT_NE(hub.GetWindowHandle(), nullptr);
        EXPECT_TRUE(hub.GetWindowHandle()->IsVisible());
        int w = 0, h = 0;
        hub.GetWindowHandle()->GetClientSize(&w, &h);
        EXPECT_EQ(w, 800);
        EXPECT_EQ(h, 600);
        EXPECT_EQ(hub.GetDisplayState(), kDisplayWindow);
        ASSERT_NE(hub.GetDevice(), nullptr);
        EXPECT_EQ(hub.GetInputManager(), &game->GetInput());
        EXPECT_EQ(game->GetGraphicsDevice().GetClearColor(), 0u);
        EXPECT_EQ(platform::ReadWholeFile(kSettingsFileName)->size(), 60u);
        EXPECT_TRUE(game->GetInput().IsKeyboardReady());
        EXPECT_EQ(kovolib::SceneManager::Instance().GetCurrentScene(), palvo::kSceneTitle);
        EXPECT_EQ(kovolib::SceneRegistry::Instance().size(), 7u);
        EXPECT_NE(hub.GetLuaState(), nullptr);
        EXPECT_NE(kovolib::RenderManager::Instance().GetBasicEffect(), nullptr);
        for (int slot = 0; slot < 6; ++slot) EXPECT_TRUE(kovolib::ArchiveManager::Instance().IsLoaded(slot)) << slot;
        EXPECT_TRUE(game->Tick());
        EXPECT_TRUE(SoundThreadRunning());
        game->Finalize();
        EXPECT_FALSE(SoundThreadRunning());
        EXPECT_EQ(hub.GetDevice(), nullptr);
        EXPECT_EQ(hub.GetWindowHandle(), nullptr);
        EXPECT_EQ(hub.GetLuaState(), nullptr);
        EXPECT_EQ(kovolib::SceneManager::Instance().GetSceneObject(), nullptr);
        EXPECT_EQ(kovolib::SceneRegistry::Instance().size(), 0u);
        EXPECT_EQ(kovolib::ArchiveManager::Instance().EntryCount(), 0u);
        game->Finalize();  // twice, as after a failed start-up: nothing left to take down
        delete game;
        EXPECT_TRUE(errors.reports().empty());
    }
    platform::ReleaseVideo();
}

// The six start-up archives hold every picture, mesh, script and sound of the game: one missing or damaged is
// reported once by name and the start-up ends, where the game used to run on with a report for each entry it then
// lacked (35 without game.dat, 41 without character.dat).
TEST_F(PalvoAppTest, AMissingOrDamagedStartUpArchiveIsReportedOnceAndEndsTheStartUp) {
    const std::filesystem::path tree = std::filesystem::path(gametest::DataTreeFolder()) / "data";
    const auto bytesOf = [&](const char* name) { return *platform::ReadWholeFile((tree / name).string()); };
    std::vector<uint8_t> halfCharacters = bytesOf("character.dat");
    halfCharacters.resize(halfCharacters.size() / 2);
    const struct {
        const char* archive;
        std::optional<std::vector<uint8_t>> bytes;  // none: missing
    } cases[] = {
        {"system.dat", std::nullopt},    {"shader.dat", std::nullopt},      {"game.dat", std::nullopt},
        {"character.dat", std::nullopt}, {"event.dat", std::nullopt},       {"stream_data.dat", std::nullopt},
        {"game.dat", std::vector<uint8_t>(100, 'x')}, {"character.dat", halfCharacters},
    };
    std::string error;
    ASSERT_TRUE(platform::AcquireVideo(&error)) << error;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.archive) + (c.bytes ? " damaged" : " missing"));
        // The game folder's data/ holds every archive of the tree but this one.
        std::filesystem::remove_all("data");
        std::filesystem::create_directory("data");
        for (const auto& entry : std::filesystem::directory_iterator(tree))
            if (entry.path().filename() != c.archive)
                std::filesystem::create_symlink(entry.path(), std::filesystem::path("data") / entry.path().filename());
        if (c.bytes) ASSERT_TRUE(platform::WriteFileAtomic(std::string("data/") + c.archive, *c.bytes));

        kovolib::ErrorCapture errors;
        auto* game = new PalvoGame();
        EXPECT_FALSE(game->Initialize());
        ASSERT_EQ(errors.reports().size(), 1u);
        EXPECT_EQ(errors.reports()[0].text,
                  "data/" + std::string(c.archive) + platform::Cp932(" が見つからないか壊れています。ゲームを終了します。"));
        EXPECT_EQ(SystemHub::Instance().GetLuaState(), nullptr) << "the start-up went on";
        game->Finalize();
        delete game;
        EXPECT_EQ(kovolib::ArchiveManager::Instance().EntryCount(), 0u);
    }
    platform::ReleaseVideo();
}

// A run killed while it wrote its log, its settings or a screenshot leaves the temporary file in the game folder;
// the next start removes each one and logs it, and nothing else.
TEST_F(PalvoAppTest, AStartRemovesWhatAKilledRunLeftInTheGameFolder) {
    const std::vector<std::string> leftovers = {"SYSTEM_LOG.log.tmp4242", "lumivane.sys.tmp77",
                                                "lumivane20240131_235959.bmp.tmp5"};
    const std::vector<std::string> kept = {"SYSTEM_LOG.log.tmpx", "notes.txt.tmp5", "lumivane2024013_235959.bmp.tmp5",
                                           "lumivane20240131-235959.bmp.tmp5", "SYSTEM_LOG.log.tmp"};
    for (const std::string& name : leftovers) ASSERT_TRUE(platform::WriteFileAtomic(name, std::vector<uint8_t>{1}));
    for (const std::string& name : kept) ASSERT_TRUE(platform::WriteFileAtomic(name, std::vector<uint8_t>{1}));
    std::string error;
    ASSERT_TRUE(platform::AcquireVideo(&error)) << error;
    auto* game = new PalvoGame();
    EXPECT_TRUE(game->Initialize());
    game->Finalize();
    delete game;
    platform::ReleaseVideo();
    for (const std::string& name : leftovers) EXPECT_FALSE(std::filesystem::exists(name)) << name;
    for (const std::string& name : kept) EXPECT_TRUE(std::filesystem::exists(name)) << name;
    const std::string log = kovolib::SystemLog::Instance().Text();
    EXPECT_NE(log.find("./SYSTEM_LOG.log.tmp4242, left by a run killed while writing ./SYSTEM_LOG.log, removed"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("./lumivane.sys.tmp77, left by a run killed while writing ./lumivane.sys, removed"),
              std::string::npos);
    EXPECT_NE(log.find("./lumivane20240131_235959.bmp.tmp5, left by a run killed"), std::string::npos);
}

TEST_F(PalvoAppTest, DeactivationAndMinimisingPauseTheGame) {
    auto* game = new PalvoGame();
    ASSERT_NE(game, nullptr);
    SystemHub& hub = SystemHub::Instance();
    struct Step {
        int32_t keepRunning;
        const char* handler;
        uint64_t wParam;
        bool inactive;
    } steps[] = {
        {0, "deactivate", 0, true},  {0, "activate", 1, false}, {1, "deactivate", 0, false},
        {1, "size", platform::kSizeMinimized, true}, {1, "size", platform::kSizeMaximized, true},
        {0, "size", platform::kSizeRestored, false}, {0, "size", platform::kSizeMaximized, false},
    };
    for (const Step& s : steps) {
        hub.SetKeepRunning(s.keepRunning);
        const std::string h = s.handler;
        const int32_t r = h == "deactivate" ? game->OnDeactivate(nullptr, s.wParam, 0)
                          : h == "activate"  ? game->OnActivate(nullptr, s.wParam, 0)
                                             : game->OnSize(nullptr, s.wParam, 0);
        EXPECT_EQ(r, -1);
        EXPECT_EQ(game->IsInactive(), s.inactive) << h << " " << s.wParam << " keep " << s.keepRunning;
    }
    delete game;
}

TEST_F(PalvoAppTest, FocusAndMinimiseEventsOfTheWindowPauseTheGameThroughThePump) {
    // The events go the whole way a system's would: queued, translated, taken by the pump and dispatched to
    // the game's handlers by the window procedure, as the main loop does.
    std::string error;
    ASSERT_TRUE(platform::AcquireVideo(&error)) << error;
    auto* game = new PalvoGame();
    ASSERT_TRUE(game->Initialize());
    SystemHub& hub = SystemHub::Instance();
    platform::Window* window = hub.GetWindowHandle();
    ASSERT_NE(window, nullptr);
    const auto deliver = [&](platform::WindowChange change) {
        ASSERT_TRUE(platform::PostWindowChange(window, change));
        platform::Message m;
        int delivered = 0;
        while (platform::PeekMessage(&m)) {
            ASSERT_NE(m.message, platform::kMsgQuit);
            kovolib::WindowBase::WindowProc(m.window, m.message, m.wParam, m.lParam);
            ++delivered;
        }
        EXPECT_GE(delivered, 1);
    };
    using platform::WindowChange;
    struct Step {
        int32_t keepRunning;
        WindowChange change;
        bool inactive;
    } steps[] = {
        {0, WindowChange::FocusLost, true},   {0, WindowChange::FocusGained, false},
        {1, WindowChange::FocusLost, false},  {1, WindowChange::FocusGained, false},
        {1, WindowChange::Minimized, true},   {1, WindowChange::Restored, false},
        {0, WindowChange::Minimized, true},   {0, WindowChange::Maximized, true},
        {0, WindowChange::Restored, false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << "change " << static_cast<int>(s.change) << ", keep running "
                                        << s.keepRunning);
        hub.SetKeepRunning(s.keepRunning);
        deliver(s.change);
        EXPECT_EQ(game->IsInactive(), s.inactive);
    }
    hub.SetKeepRunning(0);
    game->Finalize();
    delete game;
    platform::ReleaseVideo();
}

// ---- The executable -------------------------------------------------------------------------------------------

// Starts the game in a folder, with its own runtime folder for the lock and stderr to a file.
pid_t StartGame(const std::string& folder, const std::string& runtimeDir) {
    const char* exe = std::getenv("LUMIVANE_GAME_EXE");
    if (!exe) return -1;
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        if (std::string(*e).rfind("XDG_RUNTIME_DIR=", 0) != 0) env.emplace_back(*e);
    env.push_back("XDG_RUNTIME_DIR=" + runtimeDir);
    std::vector<char*> envp;
    for (std::string& s : env) envp.push_back(s.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    posix_spawn_file_actions_addopen(&actions, 2, (folder + "/stderr.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    char* argv[] = {const_cast<char*>(exe), nullptr};
    pid_t pid = -1;
    if (posix_spawn(&pid, exe, &actions, nullptr, argv, envp.data()) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// The exit code, or -1 when the process does not end in time (it is then killed).
int WaitForExit(pid_t pid, int seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < end) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -2;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return -1;
}

// True once the process holds the lock on the file (seen in the kernel's lock table).
bool WaitForLock(pid_t pid, const std::string& lockPath, int seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < end) {
        struct stat st {};
        if (::stat(lockPath.c_str(), &st) == 0) {
            std::ifstream locks("/proc/locks");
            std::string line;
            char holder[32], inode[32];
            std::snprintf(holder, sizeof(holder), " %d ", static_cast<int>(pid));
            std::snprintf(inode, sizeof(inode), ":%llu ", static_cast<unsigned long long>(st.st_ino));
            while (std::getline(locks, line))
                if (line.find("FLOCK") != std::string::npos && line.find(holder) != std::string::npos &&
                    line.find(inode) != std::string::npos)
                    return true;
        }
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) return false;  // it ended instead
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

TEST(GameExecutable, RunsRefusesASecondCopyAndEndsWithCodeZero) {
    if (!std::getenv("LUMIVANE_GAME_EXE")) GTEST_SKIP() << "LUMIVANE_GAME_EXE is not set";
    testsupport::TempDir runtime, firstFolder, secondFolder;
    gametest::LinkDataTree(firstFolder.path());
    const pid_t first = StartGame(firstFolder.path(), runtime.path());
    ASSERT_GT(first, 0);
    const std::string lockPath = runtime.path() + "/lumivane-" + std::to_string(::getuid()) + ".lock";
    ASSERT_TRUE(WaitForLock(first, lockPath, 60)) << testsupport::ReadText(firstFolder.File("stderr.txt"));

    const pid_t second = StartGame(secondFolder.path(), runtime.path());
    ASSERT_GT(second, 0);
    EXPECT_EQ(WaitForExit(second, 60), 0);
    EXPECT_NE(testsupport::ReadText(secondFolder.File("stderr.txt")).find("Arcadelは既に存在しています"),
              std::string::npos);
    EXPECT_NE(testsupport::ReadText(secondFolder.File("SYSTEM_LOG.log")).find("Arcadelは既に存在しています"),
              std::string::npos);

    // Once the first copy has started (its settings file is written after the window, the device and the input
    // are up), a quit request of the system ends it with code 0.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!platform::ReadWholeFile(firstFolder.File("lumivane.sys")) && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    kill(first, SIGTERM);
    EXPECT_EQ(WaitForExit(first, 60), 0) << testsupport::ReadText(firstFolder.File("stderr.txt"));
    const std::string log = testsupport::ReadText(firstFolder.File("SYSTEM_LOG.log"));
    EXPECT_NE(log.find("--- Initialize ok ---"), std::string::npos);
    EXPECT_NE(log.find("--- InputDevice Initialize ok ---"), std::string::npos);
    EXPECT_EQ(testsupport::ReadText(firstFolder.File("lumivane.sys")).size(), 60u);
}

TEST(GameExecutable, WithoutItsDataReportsTheMissingArchivesAndEndsCleanly) {
    if (!std::getenv("LUMIVANE_GAME_EXE")) GTEST_SKIP() << "LUMIVANE_GAME_EXE is not set";
    testsupport::TempDir runtime, folder;
    const pid_t game = StartGame(folder.path(), runtime.path());
    ASSERT_GT(game, 0);
    EXPECT_EQ(WaitForExit(game, 60), 0);
    const std::string log = testsupport::ReadText(folder.File("SYSTEM_LOG.log"));
    EXPECT_NE(log.find("###Error::ArchiveManager::Load data/system.dat into slot 0 failed: the file cannot be opened"),
              std::string::npos)
        << log;
    // One report names them all; the start-up goes no further (it no longer reaches the renderer's shaders).
    const std::string report = "data/system.dat, data/shader.dat, data/game.dat, data/character.dat, data/event.dat, "
                               "data/stream_data.dat が見つからないか壊れています。";
    const std::string stderrText = testsupport::ReadText(folder.File("stderr.txt"));
    EXPECT_NE(stderrText.find(report), std::string::npos) << stderrText;
    EXPECT_EQ(stderrText.find("Error", stderrText.find(report) + report.size()), std::string::npos) << stderrText;
    EXPECT_EQ(log.find("No Found Shader Files"), std::string::npos);
}

}  // namespace
