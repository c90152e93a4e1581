#pragma once
// The growing blur: the frame is drawn into the first of a chain of four full-size targets, each later one
// receives a blur of the one before, and the last is drawn blurred once more over the frame's target. The
// chain targets are drawn as scenes of their own, with their own depth buffer and the frame's viewport.
#include <memory>

#include "engine/base/Math.h"
#include "engine/render/passes/RenderPass.h"
#include "platform/RenderDevice.h"

namespace kovolib {

class BlurPass : public RenderPass {
public:
    static constexpr int kChainLength = 4;

    BlurPass() = default;
    ~BlurPass() override;

    // The full-screen quad and the effect (texel steps of the back buffer); true.
    bool Create(GraphicsDevice* device, RenderPassHost* host);
    // Centre of the blur in texture coordinates; kept by the effect, so nothing happens without one.
    void SetCenter(const Vec2& centre);
    // Strength of the blur, 0 for none; kept by the effect, so nothing happens without one.
    void SetPower(float power);

    // The effect's reset step; the chain is made at the pass's first use.
    void OnResetDevice();
    // The effect's lost step; the chain goes.
    void OnLostDevice();
    void Release();
    // Makes the chain targets and their depth buffer when missing (nothing without the effect) and gives each
    // target made defined content; targets kept from before are left as they are. Then IsReady.
    bool MakeTargets();
    // Lets the chain and its depth buffer go; the next use makes them again.
    void ReleaseTargets();
    // Loaded, with its targets: the pass can run.
    bool IsReady() const;

    // Stops the frame's clear from beginning a scene and begins the frame in chain target 0 (nothing happens
    // while the pass is not ready).
    void Begin();
    // The three chain blurs, then the last target blurred over the frame's target; scene beginning is on again.
    void End();

    platform::Texture* GetChainTexture(int index) const { return chain_[index].get(); }

private:
    // A scene of its own in a chain target: the target with the chain's depth buffer and the given viewport,
    // then back to what was bound before.
    void BeginSurfaceScene(platform::Texture* target, const platform::Viewport& viewport);
    void EndSurfaceScene();

    EffectHandle centerTexelHandle_ = kNoHandle;
    EffectHandle blurPowerHandle_ = kNoHandle;
    EffectHandle texelUHandle_ = kNoHandle;
    EffectHandle texelVHandle_ = kNoHandle;
    std::unique_ptr<platform::Texture> chain_[kChainLength];
    std::unique_ptr<platform::DepthSurface> chainDepth_;
    platform::Viewport viewport_;
    // What a surface scene put aside.
    platform::Texture* sceneSavedTarget_ = nullptr;
    platform::DepthSurface* sceneSavedDepth_ = nullptr;
    platform::Viewport sceneSavedViewport_;
    bool running_ = false;  // Begin redirected the frame
};

}  // namespace kovolib
