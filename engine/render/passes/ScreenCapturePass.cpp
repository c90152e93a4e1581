/*
 * Redirects the frame into a texture made afresh in Begin and, in End, draws that texture over the
 * restored target. A set capture_ marks a running capture: Begin leaves at once while it is set,
 * and End does nothing without it, so after a failed Begin the frame simply stays on its own
 * target.
 */
#include "engine/render/passes/ScreenCapturePass.h"

#include <algorithm>
#include <cmath>

#include "engine/base/SystemLog.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/RenderPassHost.h"
#include "platform/RenderDevice.h"

namespace kovolib {

ScreenCapturePass::~ScreenCapturePass() { Release(); }

bool ScreenCapturePass::Create(GraphicsDevice* device, RenderPassHost* host) {
    Attach(device, host);
    divisor_ = 1.0f;
    MakeScreenQuad();
    return true;
}

void ScreenCapturePass::Begin() {
    if (!device_ || !device_->GetDevice() || !quad_ || capture_) return;
    platform::RenderDevice* d = device_->GetDevice();
    const int bw = device_->GetPresentParameters().backBufferWidth;
    const int bh = device_->GetPresentParameters().backBufferHeight;
    // The divisor only ever shrinks the capture, and never to nothing.
    float divisor = divisor_;
    // Written as a negation so that a NaN divisor also becomes 1.
    if (!(divisor >= 1.0f)) divisor = 1.0f;
    // At 800 x 600 a divisor of 1000 becomes 600, and the capture is 1 x 1.
    divisor = std::min(divisor, static_cast<float>(std::min(bw, bh)));
    const int width = static_cast<int>(static_cast<float>(bw) / divisor);
    const int height = static_cast<int>(static_cast<float>(bh) / divisor);
    capture_ = d->CreateTexture(width, height, platform::TextureFormat::A8R8G8B8, true);
    if (!capture_) {
        // Begin tries again at its next call, so the flag keeps a lasting failure to one log line.
        if (!failureLogged_)
            SystemLog::Instance().Printf("###Error::ScreenCapturePass::Begin CreateTexture (%d x %d)", width, height);
        failureLogged_ = true;
        return;
    }
    savedTarget_ = d->GetRenderTarget(0);
    d->SetRenderTarget(0, capture_.get());
}

void ScreenCapturePass::End() {
    if (!capture_) return;
    platform::RenderDevice* d = device_->GetDevice();
    // The capture must stop being the render target before it is read as a texture.
    d->SetRenderTarget(0, savedTarget_);
    savedTarget_ = nullptr;
    d->SetSamplerState(0, platform::SS::MinFilter, platform::TFilter::Point);
    d->SetSamplerState(0, platform::SS::MagFilter, platform::TFilter::Point);
    d->SetTexture(0, capture_.get());
    host_->SetWorld2D(Matrix::Identity());
    host_->DrawModel(quad_.get());
    capture_.reset();
}

void ScreenCapturePass::Release() {
    quad_.reset();
    savedTarget_ = nullptr;
    capture_.reset();
}

}  // namespace kovolib
