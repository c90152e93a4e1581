#pragma once
// The game on the data tree the data tool makes: the tree is built once per test program, and each test runs
// in a folder of its own that links to it (settings, log and screenshots land in that folder).
#include <gtest/gtest.h>

#include <lua.hpp>

#include <filesystem>
#include <string>

#include "engine/base/ReportError.h"
#include "engine/base/SystemLog.h"
#include "engine/scene/ObjectManager.h"
#include "game/PalvoGame.h"
#include "game/SystemConfig.h"
#include "game/SystemHub.h"
#include "platform/Clock.h"
#include "platform/Input.h"
#include "platform/InstanceLock.h"
#include "platform/Paths.h"
#include "platform/Window.h"
#include "tests/support/TestSupport.h"
#include "tests/support/GeneratedTree.h"
#include "tools/DataTree.h"

namespace gametest {

// The folder holding data/ and stream_data/ as the data tool writes them.
inline const std::string& DataTreeFolder() { return testsupport::GeneratedTreeFolder(); }

// Links every top-level folder of the data tree into the folder, as if the game folder held them.
inline void LinkDataTree(const std::string& folder) {
    for (const auto& entry : std::filesystem::directory_iterator(DataTreeFolder()))
        std::filesystem::create_symlink(entry.path(), std::filesystem::path(folder) / entry.path().filename());
}

// A field entered without a place's map script has no event check: a stand-in that starts no event. False
// when the game has no script state or the stand-in does not load.
inline bool DefineStandInEventCheck() {
    lua_State* lua = palvo::SystemHub::Instance().GetLuaState();
    return lua && luaL_dostring(lua, "function EventCheck() return false end") == 0;
}

// A test in a folder of its own with the data tree, a manual clock, scripted input and a clean record.
class GameFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        LinkDataTree(dir_.path());
        platform::SetRuntimeDirOverride(dir_.path());
        platform::SetInputBackend(&input_);
        platform::SetClockSource(&clock_);
        palvo::SystemHub::Instance().Reset();
        palvo::SystemConfig::Instance().Reset();
        kovolib::SystemLog::Release();
    }
    void TearDown() override {
        platform::SetClockSource(nullptr);
        platform::SetInputBackend(nullptr);
        platform::SetRuntimeDirOverride("");
        palvo::SystemHub::Instance().Reset();
        palvo::SystemConfig::Instance().Reset();
    }

    testsupport::TempDir dir_;
    testsupport::ScopedChdir cd_{dir_.path()};
    platform::FakeInputBackend input_;
    platform::ManualClock clock_{1000};
};

// The game started on the data tree (the title scene current), finalised and deleted at the end.
class StartedGameTest : public GameFolderTest {
protected:
    void SetUp() override {
        GameFolderTest::SetUp();
        std::string error;
        ASSERT_TRUE(platform::AcquireVideo(&error)) << error;
        video_ = true;
        game_ = new palvo::PalvoGame();
        ASSERT_NE(game_, nullptr);
        ASSERT_TRUE(game_->Initialize()) << kovolib::SystemLog::Instance().Text();
    }
    void TearDown() override {
        if (game_) {
            game_->Finalize();
            delete game_;
        }
        if (video_) platform::ReleaseVideo();
        GameFolderTest::TearDown();
    }

    // One frame through the game's tick: 20 ms later.
    bool Frame() {
        clock_.Advance(20);
        return game_->Tick();
    }

    kovolib::ErrorCapture errors_;
    palvo::PalvoGame* game_ = nullptr;
    bool video_ = false;
};

}  // namespace gametest
