#pragma once
// The heat haze: the frame is drawn into a texture, the distortion image is drawn, turned and scaled, at a
// point of the world into a mid-grey distortion target, and the frame is drawn back displaced by it.
#include <memory>
#include <string>

#include "engine/base/Math.h"
#include "engine/render/passes/RenderPass.h"

namespace platform {
class Texture;
}

namespace kovolib {

class ShimmerPass : public RenderPass {
public:
    static constexpr const char* kImagePath = "data/system/shimmer.bmp";

    ShimmerPass() = default;
    ~ShimmerPass() override;

    // The quads, the effect ("Param" = param), a reset of the textures held by id and the shared distortion
    // image; true.
    bool Create(GraphicsDevice* device, RenderPassHost* host);
    // Strength of the displacement; 0 leaves the frame as it is.
    void SetParam(float value);
    void SetAngle(float value) { angle_ = value; }
    void SetScale(float value) { scale_ = value; }
    void SetCenter(const Vec3& centre) { centre_ = centre; }
    float GetParam() const { return param_; }

    // The effect's reset step; the targets are made at the pass's first use.
    void OnResetDevice();
    // The effect's lost step; the targets go.
    void OnLostDevice();
    void Release();
    // Makes the distortion and scene targets when missing (nothing without the effect); then IsReady.
    bool MakeTargets();
    // Lets both targets go; the next use makes them again.
    void ReleaseTargets();
    // Loaded, with its targets: the pass can run.
    bool IsReady() const;

    // Draws the frame into the scene target (nothing happens while the pass is not ready).
    void Begin();
    // Draws the distortion image and the displaced frame over the frame's target.
    void End();

    platform::Texture* GetDistortionTexture() const { return distortion_.get(); }

private:
    float param_ = 0.1f;
    float angle_ = 0.0f;
    float scale_ = 1.0f;
    Vec3 centre_;
    EffectHandle paramHandle_ = kNoHandle;
    SharedTextureRef image_;  // shared entry, given back at Release
    std::unique_ptr<platform::Texture> distortion_;
    std::unique_ptr<platform::Texture> scene_;
    platform::Texture* savedTarget_ = nullptr;
    std::unique_ptr<Model2D> distortionQuad_;
};

}  // namespace kovolib
