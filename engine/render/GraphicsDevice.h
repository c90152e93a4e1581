#pragma once
// The game's graphics device wrapper: the device, its back buffer of one of the five sizes, the viewport, the
// fixed camera and projection matrices, and the clear colour.
#include <cstdint>
#include <memory>

#include "engine/base/Math.h"
#include "platform/RenderDevice.h"

namespace platform {
class Window;
}

namespace kovolib {

struct PresentParameters {
    int backBufferWidth = 0;
    int backBufferHeight = 0;
};

class GraphicsDevice {
public:
    GraphicsDevice();
    ~GraphicsDevice();
    GraphicsDevice(const GraphicsDevice&) = delete;
    GraphicsDevice& operator=(const GraphicsDevice&) = delete;

    // Creates the device for the window with a back buffer of the indexed size (0..4), the viewport and the
    // matrices; clear colour 0xFF0000FF. False after logging the reason; what was made stays for Release.
    bool Initialize(platform::Window* window, int sizeIndex);
    // Releases the device; a second call does nothing.
    void Release();

    // Clears the current target and depth to the clear colour (depth 1.0) and recomputes view x projection and
    // view x orthographic.
    void BeginFrame();
    void Present();
    // The device is never lost: true.
    bool CheckDevice();
    // After a window / full-screen switch: the viewport and the standing state again.
    void Reset();

    void SetClearColor(uint32_t argb) { clearColor_ = argb; }
    uint32_t GetClearColor() const { return clearColor_; }
    bool IsDeviceLost() const { return deviceLost_; }
    bool IsMultisampleAvailable() const { return multisampleAvailable_; }
    const PresentParameters& GetPresentParameters() const { return presentParameters_; }
    const platform::Viewport& GetViewport() const { return viewport_; }
    platform::RenderDevice* GetDevice() const { return device_.get(); }
    platform::Window* GetWindow() const { return window_; }

    void SetViewMatrix(const Matrix& m) { view_ = m; }
    void SetProjectionMatrix(const Matrix& m) { projection_ = m; }
    void SetOrthoMatrix(const Matrix& m) { ortho_ = m; }
    void SetViewProjection(const Matrix& m) { viewProjection_ = m; }
    void SetScreenViewProjection(const Matrix& m) { screenViewProjection_ = m; }

    // Clip space to back-buffer pixels (y downwards).
    const Matrix* GetScreenMatrix() const { return &screen_; }
    const Matrix* GetView3DMatrix() const { return &view_; }
    const Matrix* GetView2DMatrix() const { return &view2D_; }
    const Matrix* GetProjectionMatrix() const { return &projection_; }
    const Matrix* GetOrthoMatrix() const { return &ortho_; }
    const Matrix* GetProjection2DMatrix() const { return &ortho2D_; }
    const Matrix* GetViewProjection() const { return &viewProjection_; }
    const Matrix* GetScreenViewProjection() const { return &screenViewProjection_; }
    // The fixed 2D camera: screen units, origin at the centre, y upwards.
    const Matrix* GetViewProjection2D() const { return &viewProjection2D_; }

private:
    platform::Window* window_ = nullptr;
    std::unique_ptr<platform::RenderDevice> device_;
    PresentParameters presentParameters_;
    platform::Viewport viewport_;
    bool deviceLost_ = false;
    Matrix screen_, view_, view2D_, projection_, ortho_, ortho2D_, viewProjection_, screenViewProjection_,
        viewProjection2D_;
    uint32_t clearColor_ = 0;
    bool multisampleAvailable_ = false;
};

}  // namespace kovolib
