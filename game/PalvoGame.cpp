#include "game/PalvoGame.h"

#include "engine/ArchiveManager.h"
#include "engine/ReportError.h"
#include "game/Screen.h"
#include "game/SoundService.h"
#include "game/SystemConfig.h"
#include "game/SystemHub.h"
#include "platform/Clock.h"
#include "platform/Cp932.h"
#include "platform/Window.h"

namespace palvo {

bool PalvoGame::Initialize() {
    SystemHub& hub = SystemHub::Instance();
    if (!window_.Create(WINDOW_CLASS_NAME, WINDOW_TITLE, kScreenSizeIndex, true, false, true)) {
        kovolib::ReportError("Error", platform::Cp932("ウィンドウの作成に失敗しました"));
        return false;
    }
    hub.SetDisplayState(kDisplayWindow);
    window_.SetListener(this);
    if (!device_.Initialize(window_.GetHandle(), kScreenSizeIndex)) {
        kovolib::ReportError("Error", platform::Cp932("Direct3Dの作成に失敗しました"));
        return false;
    }
    hub.SetGraphicsDevice(&device_);
    // The archives that stay from start-up to shutdown; a missing one shows up later as missing entries.
    kovolib::ArchiveManager& archives = kovolib::ArchiveManager::Instance();
    archives.Clear();
    const char* paths[] = {"data/system.dat", "data/shader.dat", "data/game.dat",
                           "data/character.dat", "data/event.dat", "data/stream_data.dat"};
    for (int slot = 0; slot < 6; ++slot) archives.Load(paths[slot], slot);
    // Without an audio device the game goes on silent.
    StartUpSound(soundDriver_, hub.Sound());
    if (!input_.Initialize(window_.GetHandle(), 30, 4, 1, 6, 1, 6)) {
        kovolib::ReportError("Error", platform::Cp932("DirectInputの作成に失敗しました"));
        return false;
    }
    input_.GetPad().SetDeadZone(5000);
    hub.SetInputManager(&input_);
    window_.GetHandle()->Show();
    hub.SetWindowHandle(window_.GetHandle());
    if (!SystemConfig::Instance().LoadAndApply()) return false;
    device_.SetClearColor(0);
    lastFrameTime_ = platform::NowMs();
    hub.SetPlayTime(0.0);
    inactive_ = false;
    return true;
}

bool PalvoGame::Tick() {
    const uint32_t now = platform::NowMs();
    if (now - lastFrameTime_ <= 16) return true;
    input_.Update();
    device_.BeginFrame();
    device_.Present();
    lastFrameTime_ = now;
    return true;
}

void PalvoGame::Finalize() {
    SystemHub& hub = SystemHub::Instance();
    // The sound thread is stopped and joined before the driver is finalised.
    ShutDownSound(soundDriver_);
    hub.SetSoundDriver(nullptr);
    device_.Release();
    window_.Destroy();
    kovolib::ArchiveManager::Instance().ReleaseAll();
    // Nothing the record points to outlives the game object.
    hub.SetGraphicsDevice(nullptr);
    hub.SetInputManager(nullptr);
    hub.SetWindowHandle(nullptr);
}

int32_t PalvoGame::OnActivate(kovolib::WindowHandle, uint64_t, int64_t) {
    inactive_ = false;
    return -1;
}

int32_t PalvoGame::OnDeactivate(kovolib::WindowHandle, uint64_t, int64_t) {
    if (SystemHub::Instance().GetKeepRunning() == 0) inactive_ = true;
    return -1;
}

int32_t PalvoGame::OnSize(kovolib::WindowHandle, uint64_t wParam, int64_t) {
    if (wParam == platform::kSizeMinimized)
        inactive_ = true;
    else if (wParam == platform::kSizeRestored)
        inactive_ = false;
    return -1;
}

}  // namespace palvo
