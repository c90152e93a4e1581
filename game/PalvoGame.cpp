#include "game/PalvoGame.h"

#include <ctime>
#include <string>
#include <string_view>

#include "effects/EffectPlayer.h"
#include "engine/assets/ArchiveManager.h"
#include "engine/base/Random.h"
#include "engine/base/ReportError.h"
#include "engine/base/SystemLog.h"
#include "engine/render/LoadingScreen.h"
#include "engine/render/MoviePlayer.h"
#include "engine/render/RenderManager.h"
#include "engine/render/TextureManager.h"
#include "engine/scene/ObjectConstants.h"
#include "engine/scene/SceneManager.h"
#include "engine/text/FontManager.h"
#include "game/data/SaveData.h"
#include "game/event/EventLua.h"
#include "game/GameArchives.h"
#include "game/GameDataShutdown.h"
#include "game/GameSaveLink.h"
#include "game/GameScenes.h"
#include "game/object/GameObjectKeys.h"
#include "game/object/EffectLauncher.h"
#include "game/Screen.h"
#include "game/SoundService.h"
#include "game/SystemConfig.h"
#include "game/SystemHub.h"
#include "game/widget/CaptionObjects.h"
#include "platform/Clock.h"
#include "platform/Cp932.h"
#include "platform/FileIO.h"
#include "platform/RenderDevice.h"
#include "platform/Window.h"

namespace palvo {
namespace {

// The archives that stay loaded from start-up to shutdown, in slots 0 to 5.
constexpr const char* kStartUpArchives[] = {"data/system.dat", "data/shader.dat", "data/game.dat",
                                            "data/character.dat", "data/event.dat", "data/stream_data.dat"};

constexpr const char* kLoadingIcons[] = {
    "data/game/load/orlen_walk_000.bmp", "data/game/load/orlen_walk_001.bmp", "data/game/load/orlen_walk_002.bmp",
    "data/game/load/orlen_walk_003.bmp", "data/game/load/orlen_walk_004.bmp", "data/game/load/orlen_walk_005.bmp",
    "data/game/load/orlen_walk_006.bmp", "data/game/load/orlen_walk_007.bmp", "data/game/load/orlen_walk_008.bmp",
    "data/game/load/orlen_walk_009.bmp",
};

// A switch that finds no scene, or a scene that fails to start, ends the program; the loading screen the old
// scene's end started must not be left running.
void StopLoadingScreenAfterFailedStart(int32_t) { kovolib::LoadingScreen::Stop(); }

}  // namespace

std::string ScreenshotFileName(int year, int month, int day, int hour, int minute, int second) {
    char name[kovolib::kFormatBufferSize];
    kovolib::FormatString(name, "lumivane%04d%02d%02d_%02d%02d%02d.bmp", year, month, day, hour, minute, second);
    return name;
}

void RemoveGameFolderLeftovers() {
    const auto isGameFile = [](const std::string& name) {
        if (name == kovolib::kSystemLogFileName || name == kSettingsFileName) return true;
        // The names ScreenshotFileName makes.
        constexpr std::string_view kScreenshot = "lumivane########_######.bmp";
        if (name.size() != kScreenshot.size()) return false;
        for (size_t i = 0; i < name.size(); ++i)
            if (kScreenshot[i] == '#' ? name[i] < '0' || name[i] > '9' : name[i] != kScreenshot[i]) return false;
        return true;
    };
    for (const platform::AtomicWriteLeftover& leftover : platform::FindAtomicWriteLeftovers(".", isGameFile)) {
        const bool removed = platform::RemoveFile(leftover.path);
        kovolib::SystemLog::Instance().Printf("PalvoGame::Initialize: %s, left by a run killed while writing %s, %s",
                                              leftover.path.c_str(), leftover.target.c_str(),
                                              removed ? "removed" : "cannot be removed");
    }
}

bool PalvoGame::Initialize() {
    RemoveGameFolderLeftovers();
    SystemHub& hub = SystemHub::Instance();
    // The timer here counts whole milliseconds already; there is no resolution to raise.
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

    // Every picture, mesh, script and sound of the game lives in these six archives: without one of them the
    // game would limp on with an error for each thing it lacks (a message box each, for a person). It says
    // once which ones are missing or damaged and ends (the log has each one's reason).
    kovolib::ArchiveManager::Instance().Clear();
    std::string missing;
    for (int slot = 0; slot < 6; ++slot)
        if (!LoadGameArchive(kStartUpArchives[slot], slot))
            missing += (missing.empty() ? "" : ", ") + std::string(kStartUpArchives[slot]);
    if (!missing.empty()) {
        kovolib::ReportError("Error", missing + platform::Cp932(" が見つからないか壊れています。ゲームを終了します。"));
        return false;
    }

    // Without an audio device the game goes on silent. From here on the sound thread updates the driver.
    StartUpSound(soundDriver_, hub.Sound());

    if (!input_.Initialize(window_.GetHandle(), 30, 4, 1, 6, 1, 6)) {
        kovolib::ReportError("Error", platform::Cp932("DirectInputの作成に失敗しました"));
        return false;
    }
    input_.GetPad().SetDeadZone(5000);
    hub.SetInputManager(&input_);
    window_.GetHandle()->Show();

    RegisterGameScenes();
    InstallGameSaveLink();

    // The renderer reports its own failures; it starts the particle-effect player installed before it.
    kovolib::EffectPlayer::Install();
    kovolib::RenderManager& renderer = kovolib::RenderManager::Instance();
    if (!renderer.Initialize(&device_)) return false;
    renderer.CreatePasses();

    kovolib::FontManager::Instance().Init(window_.GetHandle());
    hub.SetWindowHandle(window_.GetHandle());
    // Captions and choices become panels and boxes of the scene that shows them.
    hub.SetCaptionHooks(&CaptionObjects::Instance());

    // A full-screen setting requests the switch, which the first frame makes.
    if (!SystemConfig::Instance().LoadAndApply()) return false;

    kovolib::SceneManager& scenes = kovolib::SceneManager::Instance();
    scenes.SetStartFailedHook(&StopLoadingScreenAfterFailedStart);
    scenes.Init();
    if (!scenes.StartScene(kSceneTitle)) {
        // Without a current scene no frame could be updated or drawn.
        kovolib::ReportError("Error", "PalvoGame::Initialize Error::the title scene did not start");
        return false;
    }
    if (kovolib::GraphicsDevice* device = hub.GetGraphicsDevice()) device->SetClearColor(0);

    SetupEventLua();
    kovolib::LoadingScreen::Initialize(kLoadingIcons, 330.0f, 230.0f, 10, 6);
    kovolib::SeedAllRandom(static_cast<uint32_t>(std::time(nullptr)));

    lastFrameTime_ = platform::NowMs();
    hub.SetPlayTime(0.0);
    inactive_ = false;
    return true;
}

bool PalvoGame::Tick() {
    const uint32_t now = platform::NowMs();
    // Unsigned, so the wrap of the millisecond counter does no harm.
    const uint32_t elapsed = now - lastFrameTime_;
    if (elapsed <= 16) {
        // Too early: rest until the frame is due (17 ms after the last), instead of waking every millisecond.
        platform::SleepMs(17 - elapsed);
        return true;
    }
    if (elapsed >= 32) {
        // After a stall the missed frames are skipped, 16 ms of the backlog per call, not caught up.
        lastFrameTime_ += 16;
        return true;
    }

    kovolib::NewErrorFrame();
    // A movie, were one playing, pauses with the game.
    kovolib::MoviePlayer::Instance().Update(inactive_);
    input_.Update();
    SystemHub& hub = SystemHub::Instance();
    kovolib::SceneManager& scenes = kovolib::SceneManager::Instance();
    int32_t state = hub.GetDisplayState();

    if (input_.IsHeld(kButtonAlt) && input_.IsHeld(kButtonF4)) scenes.SetNextScene(kovolib::kSceneQuit);

    // While Alt and Enter are held the scene stands still; the display switches once, in the frame the two
    // come together, rather than flipping back and forth every frame they stay held.
    const bool toggle = input_.IsHeld(kButtonAlt) && input_.IsHeld(kButtonEnter);
    if (toggle && (input_.IsTriggered(kButtonAlt) || input_.IsTriggered(kButtonEnter))) {
        if (state == kDisplayWindow)
            state = kDisplayToFullScreen;
        else if (state == kDisplayFullScreen)
            state = kDisplayToWindow;
    }

    if (input_.IsTriggered(kButtonScreenshot)) TakeScreenshot();

    if (state >= kDisplayToFullScreen) SwitchDisplay(state == kDisplayToFullScreen);

    if (!inactive_ && !toggle) {
        hub.AddPlayTime(elapsed);
        // The program ends here; nothing more is drawn and the frame clock stays.
        if (!scenes.Update()) return false;
    }
    const bool shown = !drawGate_ || drawGate_();
    platform::RenderDevice* muted = shown ? nullptr : device_.GetDevice();
    if (muted) muted->setDiscardingOutput(true);
    const bool drawn = scenes.Draw();
    if (muted) muted->setDiscardingOutput(false);
    if (!drawn) return false;
    lastFrameTime_ = now;
    return true;
}

void PalvoGame::TakeScreenshot() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    const std::string name = ScreenshotFileName(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                                                local.tm_min, local.tm_sec);
    kovolib::RenderManager& renderer = kovolib::RenderManager::Instance();
    renderer.CaptureScreen(1.0f);
    renderer.WriteCaptureFile(name);
}

void PalvoGame::SwitchDisplay(bool fullScreen) {
    window_.SetFullScreen(fullScreen);
    // The kept picture of a held frame was made for the old display.
    kovolib::RenderManager::Instance().DropHeldFrame();
    if (kovolib::GraphicsDevice* device = kovolib::RenderManager::Instance().GetGraphicsDevice()) device->Reset();
    if (platform::Window* window = window_.GetHandle()) window->Show();
    SystemHub::Instance().SetDisplayState(fullScreen ? kDisplayFullScreen : kDisplayWindow);
    platform::ShowCursor(!fullScreen);
}

void PalvoGame::Finalize() {
    SystemHub& hub = SystemHub::Instance();
    // Stopped and joined first: the thread must be out of the driver before the driver goes.
    StopSoundThread();
    kovolib::SceneManager::Instance().Shutdown();
    // The effect meshes and the particle effects go after the scene's end, while their textures still exist.
    EffectLauncher::Instance().ReleaseMeshes();
    kovolib::EffectPlayer::Instance().Shutdown();
    ReleasePartyData();
    ReleaseInventory();
    ClearEventState();
    SaveData::Instance().FreeAll();
    kovolib::TextureManager::Instance().ReleaseAll();
    soundDriver_.Finalize();
    hub.SetSoundDriver(nullptr);
    // Everything that lives on the device goes before it: the loading screen's worker context and icons, the
    // fonts, the renderer's effect, passes and models, and the textures still shared.
    kovolib::LoadingScreen::Release();
    kovolib::FontManager::Shutdown();
    kovolib::RenderManager::Instance().Shutdown();
    kovolib::TextureManager::Instance().Shutdown();
    device_.Release();
    window_.Destroy();
    ShutdownMapData();
    kovolib::ArchiveManager::Instance().ReleaseAll();
    CloseEventLua();
    // Nothing the record points to outlives the game object.
    hub.SetGraphicsDevice(nullptr);
    hub.SetInputManager(nullptr);
    hub.SetWindowHandle(nullptr);
    hub.SetCaptionHooks(nullptr);
}

void PalvoGame::RegisterSe(const char* path, int32_t id) { palvo::RegisterSe(soundDriver_, path, id); }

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
