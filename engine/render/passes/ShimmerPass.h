#pragma once
// The heat haze: the frame is drawn into a texture, the distortion image is drawn, turned and scaled, at a
// point of the world into a mid-grey distortion target, and the frame is drawn back displaced by it.
#include <memory>
#include <string>

#include "engine/base/Math.h"
#include "engine/base/MemoryManager.h"
#include "engine/render/Effect.h"
#include "engine/render/Model.h"

namespace platform {
class Texture;
}

namespace kovolib {

class GraphicsDevice;
class RenderPassHost;

class ShimmerPass : public GraphicsHeapAllocated {
public:
    static constexpr const char* kImagePath = "data/system/shimmer.bmp";

    ShimmerPass() = default;
    ~ShimmerPass();
    ShimmerPass(const ShimmerPass&) = delete;
    ShimmerPass& operator=(const ShimmerPass&) = delete;

    // The quads, the effect ("Param" = param), a reset of the textures held by id and the shared distortion
    // image; true.
    bool Create(GraphicsDevice* device, RenderPassHost* host);
    // Strength of the displacement; 0 leaves the frame as it is.
    void SetParam(float value);
    void SetAngle(float value) { angle_ = value; }
    void SetScale(float value) { scale_ = value; }
    void SetCenter(const Vec3& centre) { centre_ = centre; }
    float GetParam() const { return param_; }

    // Makes the distortion and scene targets when missing.
    void OnResetDevice();
    void OnLostDevice();
    void Release();
    // The effect and its technique were loaded: without them the pass stays off.
    bool IsLoaded() const { return effect_ && technique_ != kNoHandle; }
    // Loaded, with its targets: the pass can run.
    bool IsReady() const;

    // Draws the frame into the scene target (nothing happens while the pass is not ready).
    void Begin();
    // Draws the distortion image and the displaced frame over the frame's target.
    void End();

    platform::Texture* GetDistortionTexture() const { return distortion_.get(); }

private:
    void DrawQuad();

    float param_ = 0.1f;
    float angle_ = 0.0f;
    float scale_ = 1.0f;
    Vec3 centre_;
    std::unique_ptr<Effect> effect_;
    EffectHandle technique_ = kNoHandle;
    EffectHandle matHandle_ = kNoHandle;
    EffectHandle paramHandle_ = kNoHandle;
    SharedTexture* image_ = nullptr;  // shared entry, given back at Release
    std::unique_ptr<platform::Texture> distortion_;
    std::unique_ptr<platform::Texture> scene_;
    platform::Texture* savedTarget_ = nullptr;
    GraphicsDevice* device_ = nullptr;
    RenderPassHost* host_ = nullptr;
    std::unique_ptr<Model2D> screenQuad_;
    std::unique_ptr<Model2D> distortionQuad_;
};

}  // namespace kovolib
