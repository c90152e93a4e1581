/*
 * Brings the engine's shared managers, a window and a graphics device up in steps and takes them
 * down together. The managers are process-wide singletons, so what one stage leaves in them would
 * reach the next; each step therefore marks the stage used, and Close clears everything once. The
 * error pointer must not be null, as failures write through it.
 */
#include "tests/stage/Stage.h"

#include "engine/assets/ArchiveFile.h"
#include "engine/assets/ArchiveManager.h"
#include "engine/assets/EffectFile.h"
#include "engine/render/BasicEffect.h"
#include "engine/render/LoadingScreen.h"
#include "engine/render/RenderManager.h"
#include "engine/render/TextureManager.h"
#include "platform/Window.h"

namespace stage {

Bytes BasicEffectFile() {
    const std::string text = kovolib::WriteEffect(kovolib::BasicEffectDesc());
    return Bytes(text.begin(), text.end());
}

Stage::~Stage() { Close(); }

bool Stage::OpenWindow(const char* title, std::string* error) {
    // Set before anything can fail, so Close also cleans up after a half-finished opening.
    used_ = true;
    // Video is acquired once however often a window is opened, matching the single release in
    // Close.
    if (!video_) {
        if (!platform::AcquireVideo(error)) return false;
        video_ = true;
    }
    if (!window_.Create("lumivane", title, 1, true, false, true)) {
        *error = "no window";
        return false;
    }
    return true;
}

bool Stage::OpenDevice(const char* title, std::string* error) {
    if (!OpenWindow(title, error)) return false;
    if (!device_.Initialize(window_.GetHandle(), 1)) {
        *error = "no device";
        return false;
    }
    return true;
}

void Stage::StartTextures() {
    used_ = true;
    kovolib::TextureManager::Instance().Reset(device_.GetDevice());
}

bool Stage::StartRenderer(std::string* error) {
    StartTextures();
    if (!kovolib::RenderManager::Instance().Initialize(&device_)) {
        *error = "renderer not initialised";
        return false;
    }
    return true;
}

bool Stage::StartPasses() {
    kovolib::RenderManager& renderer = kovolib::RenderManager::Instance();
    // The passes must exist before the reset; only the reset's result is reported.
    renderer.CreatePasses();
    return renderer.ResetState();
}

bool Stage::Mount(const std::string& path, int slot, const Bytes& archive) {
    used_ = true;
    return kovolib::ArchiveManager::Instance().LoadFromMemory(path, slot, archive.data(), archive.size());
}

bool Stage::Mount(const std::string& path, int slot, const kovolib::ArchiveWriter& writer) {
    return Mount(path, slot, writer.Build());
}

void Stage::Close() {
    if (!used_) return;
    // Cleared first, so the destructor does nothing after an explicit Close.
    used_ = false;
    kovolib::LoadingScreen::Release();
    kovolib::RenderManager::Instance().Shutdown();
    kovolib::TextureManager::Instance().Shutdown();
    kovolib::ArchiveManager::Instance().ReleaseAll();
    device_.Release();
    window_.Destroy();
    if (video_) platform::ReleaseVideo();
    video_ = false;
}

}  // namespace stage
