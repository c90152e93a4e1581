/*
 * Start-up goes in two stages: InitApplication takes the instance lock and starts video, then
 * InitGame builds and initialises the game. ExitGame undoes the second stage, and the destructor
 * gives video back.
 */
#include "game/PalvoApp.h"

#include <string>

#include "engine/base/ReportError.h"
#include "engine/base/SystemLog.h"
#include "game/PalvoGame.h"
#include "game/Screen.h"
#include "platform/Cp932.h"
#include "platform/Window.h"

namespace palvo {

PalvoApp::~PalvoApp() {
    if (videoStarted_) platform::ReleaseVideo();
}

bool PalvoApp::InitApplication() {
    // The lock comes before video, so a second copy leaves without having started the window
    // system.
    switch (lock_.Acquire(WINDOW_CLASS_NAME)) {
    case platform::InstanceLock::Result::Acquired:
        break;
    case platform::InstanceLock::Result::HeldElsewhere:
        kovolib::ReportError(WINDOW_TITLE, platform::Cp932("Arcadelは既に存在しています"));
        return false;
    case platform::InstanceLock::Result::Unavailable:
        // Without a runtime folder the test cannot be made; the program runs rather than refusing itself.
        kovolib::SystemLog::Instance().Printf("###Error::PalvoApp::InitApplication no lock file %s",
                                              platform::InstanceLock::PathFor(WINDOW_CLASS_NAME).c_str());
        break;
    }
    std::string error;
    if (!platform::AcquireVideo(&error)) {
        kovolib::SystemLog::Instance().Printf("###Error::PalvoApp::InitApplication %s", error.c_str());
        kovolib::ReportError(WINDOW_TITLE, platform::Cp932("ウィンドウクラスの登録に失敗"));
        return false;
    }
    // Set only after AcquireVideo has succeeded, so the destructor releases video only if this
    // object acquired it.
    videoStarted_ = true;
    return true;
}

bool PalvoApp::InitGame() {
    std::unique_ptr<PalvoGame> game(new PalvoGame());
    if (!game) {
        // The object heap has reported its shortage; there is no game to initialise.
        kovolib::SystemLog::Instance().Printf("%s", "###Error::PalvoApp::InitGame the game object was not made");
        return false;
    }
    // Stored before Initialize runs, so that if it returns false the partly started game is still
    // there for ExitGame to finalise.
    game_ = std::move(game);
    return game_->Initialize();
}

void PalvoApp::ExitGame() {
    // Without a game, or on a second call after the reset below, there is nothing to do.
    if (!game_) return;
    game_->Finalize();
    game_.reset();
}

}  // namespace palvo
