#pragma once
// The stage the drawing tests and benchmarks share: the video system, the game window (size index 1: 800 x 600,
// hidden) with the graphics device on it, the texture manager, the renderer with its six passes, and archives
// built in memory. Each step answers whether it worked (with the reason); the callers decide what a failure
// means, so no test framework is needed here. Closing takes everything down in the program's order.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/app/GameWindow.h"
#include "engine/render/GraphicsDevice.h"

namespace kovolib {
class ArchiveWriter;
}

namespace platform {
class RenderDevice;
}

namespace stage {

using Bytes = std::vector<uint8_t>;

// The archive entry (below "data/") of the renderer's basic mesh effect, and the file the data tool writes for it.
constexpr const char* kBasicEffectEntry = "shader/sx_basic.fxb";
Bytes BasicEffectFile();

class Stage {
public:
    Stage() = default;
    // Close.
    ~Stage();
    Stage(const Stage&) = delete;
    Stage& operator=(const Stage&) = delete;

    // The video system and the window, titled; false with the reason.
    bool OpenWindow(const char* title, std::string* error);
    // OpenWindow, then the graphics device on the window; false with the reason.
    bool OpenDevice(const char* title, std::string* error);
    // The texture manager on the device (after OpenDevice).
    void StartTextures();
    // StartTextures, then the renderer; false with the reason.
    bool StartRenderer(std::string* error);
    // The renderer's six passes in their order, then its first state reset (after StartRenderer); false when the
    // renderer has no device.
    bool StartPasses();

    // Mounts the archive image (copied into the archive heap) as path in the slot; false when the archive
    // manager refuses it.
    bool Mount(const std::string& path, int slot, const Bytes& archive);
    bool Mount(const std::string& path, int slot, const kovolib::ArchiveWriter& writer);

    // The loading screen, the renderer, the textures, the archives, the device, the window and the video system,
    // in this order (the program's). Does nothing when the stage was not used since it was last closed.
    void Close();

    kovolib::GameWindowEx& window() { return window_; }
    kovolib::GraphicsDevice& device() { return device_; }
    platform::RenderDevice* gl() { return device_.GetDevice(); }

private:
    kovolib::GameWindowEx window_;
    kovolib::GraphicsDevice device_;
    bool video_ = false;
    bool used_ = false;  // something was opened, started or mounted since the last Close
};

}  // namespace stage
