#pragma once
// The mosaic: the frame is drawn into a target reduced by a divisor and stretched back over the screen with
// point sampling, each captured pixel becoming a block of divisor x divisor screen pixels.
#include <memory>

#include "engine/render/passes/RenderPass.h"

namespace platform {
class Texture;
}

namespace kovolib {

class ScreenCapturePass : public RenderPass {
public:
    ScreenCapturePass() = default;
    ~ScreenCapturePass() override;

    // Divisor 1, the full-screen quad; true.
    bool Create(GraphicsDevice* device, RenderPassHost* host);
    // Used by the next begin step.
    void SetDivisor(float divisor) { divisor_ = divisor; }
    float GetDivisor() const { return divisor_; }
    // Makes the capture target (back-buffer size / divisor, truncated) and draws the frame into it. A divisor
    // below 1 counts as 1, one beyond the back buffer's smaller side as that side, so the capture is never empty.
    void Begin();
    // Back to the frame's target; the capture stretched over it with point sampling (left so until the next
    // scene start); the capture target released.
    void End();
    void Release();
    // Nothing to load: the pass draws without an effect.
    bool IsLoaded() const override { return true; }

    // The capture target of the running frame, null outside the begin and end steps.
    platform::Texture* GetCaptureTexture() const { return capture_.get(); }

private:
    std::unique_ptr<platform::Texture> capture_;
    platform::Texture* savedTarget_ = nullptr;
    float divisor_ = 1.0f;
    bool failureLogged_ = false;
};

}  // namespace kovolib
