#pragma once
// The monotone screen effect: the frame is drawn into a full-size target, run through the monotone effect into
// a second one, and both are drawn back, the processed picture over the plain one by its alpha.
#include <memory>

#include "engine/render/passes/RenderPass.h"

namespace platform {
class Texture;
}

namespace kovolib {

class MonoTonePass : public RenderPass {
public:
    MonoTonePass() = default;
    ~MonoTonePass() override;

    // The full-screen quad and the effect; true whatever the loading gave (IsReady tells).
    bool Create(GraphicsDevice* device, RenderPassHost* host);
    // The effect's reset step; the targets are made at the pass's first use.
    void OnResetDevice();
    // The effect's lost step; the targets go.
    void OnLostDevice();
    void Release();
    // Makes both targets when the scene target is missing (nothing without the effect); then IsReady.
    bool MakeTargets();
    // Lets both targets go; the next use makes them again.
    void ReleaseTargets();
    // Loaded, with its targets: the pass can run.
    bool IsReady() const;

    // Draws the frame into the scene target (nothing happens while the pass is not ready).
    void Begin();
    // The monotone picture into the output target, then both over the frame's target.
    void End();

private:
    EffectHandle sepiaColorHandle_ = kNoHandle;
    EffectHandle centerTexelHandle_ = kNoHandle;
    EffectHandle radiusHandle_ = kNoHandle;
    std::unique_ptr<platform::Texture> scene_;
    std::unique_ptr<platform::Texture> output_;
    platform::Texture* savedTarget_ = nullptr;
};

}  // namespace kovolib
