/*
 * Creates and owns the render device, and keeps the viewport, camera and projection matrices that
 * drawing code reads. Initialize has to succeed before anything can be drawn; without a device
 * BeginFrame, Present and Reset simply return. Each frame runs from BeginFrame, which clears and
 * rebuilds the two products of the replaceable view matrix, to Present, which closes the scene and
 * shows it. The 2D product is computed in Initialize alone, so a replaced view or orthographic
 * matrix does not affect it.
 */
#include "engine/render/GraphicsDevice.h"

#include <string>

#include "engine/base/Constants.h"
#include "engine/base/SystemLog.h"
#include "platform/Window.h"

namespace kovolib {

// Identity everywhere gives the matrix getters defined values before Initialize has run.
GraphicsDevice::GraphicsDevice() {
    for (Matrix* m : {&screen_, &view_, &view2D_, &projection_, &ortho_, &ortho2D_, &viewProjection_,
                      &screenViewProjection_, &viewProjection2D_})
        m->SetIdentity();
}

GraphicsDevice::~GraphicsDevice() { Release(); }

bool GraphicsDevice::Initialize(platform::Window* window, int sizeIndex) {
    SystemLog& log = SystemLog::Instance();
    log.Printf("%s", "\n=== Direct3D Initialize ===");
    // A device made earlier goes first: let go after the new one, it would leave no context current.
    Release();
    window_ = window;
    if (!window) {
        log.Printf("%s", "###Error::Direct3DCreate9");
        return false;
    }
    log.Printf("%s", "Direct3DCreate9 ok");
    int desktopWidth = 0, desktopHeight = 0;
    if (!platform::GetDesktopSize(&desktopWidth, &desktopHeight)) {
        log.Printf("###Error::GetAdapterDisplayMode (%d)", -1);
        return false;
    }
    log.Printf("%s", "GetAdapterDisplayMode ok");
    if (sizeIndex < 0 || sizeIndex >= kResolutionCount) {
        log.Printf("###Error::GraphicsDevice::Initialize size index %d", sizeIndex);
        return false;
    }
    // The size is stored before the device exists, so it stays readable even when creation fails.
    presentParameters_.backBufferWidth = RESOLUTION_WIDTHS[sizeIndex];
    presentParameters_.backBufferHeight = RESOLUTION_HEIGHTS[sizeIndex];
    multisampleAvailable_ = false;

    // The same three tries as ever, from the most capable renderer down.
    struct Attempt {
        platform::RenderDevice::Renderer renderer;
        const char* type;
        const char* processing;
    } attempts[] = {
        {platform::RenderDevice::Renderer::Accelerated, "Direct3D CreateDevice::D3DDEVTYPE_HAL",
         "Direct3D CreateDevice::D3DCREATE_HARDWARE_VERTEXPROCESSING"},
        {platform::RenderDevice::Renderer::Any, "Direct3D CreateDevice::D3DDEVTYPE_HAL",
         "Direct3D CreateDevice::D3DCREATE_SOFTWARE_VERTEXPROCESSING"},
        {platform::RenderDevice::Renderer::Software, "Direct3D CreateDevice::D3DDEVTYPE_REF",
         "Direct3D CreateDevice::D3DCREATE_SOFTWARE_VERTEXPROCESSING"},
    };
    std::string error;
    // The first renderer that can be created ends the loop; the error text is logged only when all
    // three tries fail.
    for (const Attempt& a : attempts) {
        device_ = platform::RenderDevice::Create(window, presentParameters_.backBufferWidth,
                                                 presentParameters_.backBufferHeight, a.renderer, &error);
        if (device_) {
            log.Printf("%s", a.type);
            log.Printf("%s", a.processing);
            break;
        }
    }
    if (!device_) {
        log.Printf("###Error::Direct3D CreateDevice (%s)", error.c_str());
        return false;
    }
    log.Printf("Renderer: %s", device_->rendererName().c_str());

    deviceLost_ = false;
    const int w = presentParameters_.backBufferWidth, h = presentParameters_.backBufferHeight;
    // Kept as a member because Reset applies the same viewport again.
    viewport_ = platform::Viewport{0, 0, w, h, 0.0f, 1.0f};
    device_->SetViewport(viewport_);

    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    screen_.SetIdentity();
    // Scale by half the size, flip y, then move the origin to the top left corner. With an 800 x
    // 600 buffer, clip point (1, 1) becomes (400 + 400, -300 + 300) = (800, 0).
    screen_.m[0][0] = fw / 2.0f;
    screen_.m[1][1] = -fh / 2.0f;
    screen_.m[2][2] = 1.0f;
    screen_.m[3][0] = fw / 2.0f;
    screen_.m[3][1] = fh / 2.0f;
    screen_.m[3][2] = 0.0f;
    // The eye sits 500 in front of the origin looking along +z. With the near and far planes at 1
    // and 800, world z from -499 to 300 is visible.
    view_ = MatrixLookAtLH(Vec3(0.0f, 0.0f, -500.0f), Vec3(0.0f, 0.0f, 0.0f), Vec3(0.0f, 1.0f, 0.0f));
    view2D_ = view_;
    projection_ = MatrixPerspectiveFovLH(45.0f * 0.017453292f, fw / fh, 1.0f, 800.0f);
    // The volume is as wide and high as the back buffer, so one unit covers one pixel.
    ortho_ = MatrixOrthoLH(fw, fh, 1.0f, 800.0f);
    ortho2D_ = ortho_;
    viewProjection_ = MatrixMultiply(view_, projection_);
    screenViewProjection_ = MatrixMultiply(view_, ortho_);
    viewProjection2D_ = MatrixMultiply(view2D_, ortho2D_);

    // The camera and projection are folded into the world transform by whoever draws; the device's own stay
    // identity.
    const Matrix identity = Matrix::Identity();
    device_->SetTransform(platform::RenderDevice::TransformType::View, &identity.m[0][0]);
    device_->SetTransform(platform::RenderDevice::TransformType::Projection, &identity.m[0][0]);
    // A colour set before Initialize is replaced here; call SetClearColor afterwards.
    clearColor_ = 0xFF0000FF;
    log.Printf("%s", "--- Initialize ok ---\n");
    return true;
}

// Only the device goes; the window pointer, sizes and matrices keep their values.
void GraphicsDevice::Release() { device_.reset(); }

void GraphicsDevice::BeginFrame() {
    if (!device_) return;
    device_->Clear(platform::kClearTarget | platform::kClearZBuffer, clearColor_, 1.0f, 0);
    device_->BeginScene();
    // Picks up matrices replaced since the last frame. It also means that a product set directly
    // through SetViewProjection or SetScreenViewProjection lasts only until the next BeginFrame.
    viewProjection_ = MatrixMultiply(view_, projection_);
    screenViewProjection_ = MatrixMultiply(view_, ortho_);
}

void GraphicsDevice::Present() {
    if (!device_) return;
    device_->EndScene();
    device_->Present();
}

bool GraphicsDevice::CheckDevice() { return true; }

// Works on the existing device and the stored viewport; sizes and matrices are not recomputed.
void GraphicsDevice::Reset() {
    if (!device_) return;
    device_->SetViewport(viewport_);
    device_->ApplyStandingState();
}

}  // namespace kovolib
