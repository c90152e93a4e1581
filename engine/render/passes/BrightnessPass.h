#pragma once
// The bloom pass. While it is active the frame's 3D models draw into two full-size targets at once: the lit
// scene and, beside it, the scene's bright parts. Finishing the pass tone-maps the bright image into a quarter-
// size target, blurs it a number of times between two quarter targets and adds it over the scene in the target
// the frame was drawn into before. The scene goes straight into that target when it has the scene's size (no
// copy); only a smaller target (the mosaic's capture) takes it from a scene target of its own, scaled.
//
// Only the pass's own draws put anything but black into the bright image (other effects write black there, as
// does a black clear), and a black image adds no glow: the bright target is bound only from the first draw
// through the pass on (cleared black then), and a frame without one skips the tone mapping, blur and glow.
#include <cstdint>
#include <memory>

#include "engine/render/passes/RenderPass.h"

namespace platform {
class Texture;
}

namespace kovolib {

class ShadowMapPass;

class BrightnessPass : public RenderPass {
public:
    static constexpr int kTechniqueCount = 4;
    static constexpr int kParameterCount = 10;
    // A blur count from outside is kept within these bounds: at least one blur runs, so the compose always has
    // a result of this frame, and a wild count cannot stall the frame.
    static constexpr int kMinBlurCount = 1;
    static constexpr int kMaxBlurCount = 16;

    BrightnessPass() = default;
    ~BrightnessPass() override;

    // Loads the three effects; false (nothing else set) when one fails. Otherwise border 0.4, add colour 1.3,
    // blur count 3 and the two screen rectangles; the targets are made at the pass's first use.
    bool Create(GraphicsDevice* device, RenderPassHost* host);
    // The effects' reset steps; hands the quarter targets' texel size to the blur.
    void OnResetDevice();
    // The targets go; the effects' lost steps.
    void OnLostDevice();
    void Release();
    // Makes the targets that are missing (nothing without the effects); then IsReady.
    bool MakeTargets();
    // Lets the targets go; the next use makes them again.
    void ReleaseTargets();
    // Its three effects were loaded (Create fails otherwise).
    bool IsLoaded() const override { return brightness_ && toneMapping_ && blur_; }

    // The effects, rectangles and targets are all there: the pass can run.
    bool IsReady() const;
    bool IsActive() const { return active_; }

    // Binds the scene and bright targets, hands the frame's light, eye and fog values to the effect, clears
    // and begins the scene. A pass that is not ready clears the current target plainly instead.
    void Begin();
    // Whether this frame's scene has the bright target bound (a draw through the pass, or a clear colour that is
    // not black), so that it may hold a glow.
    bool IsBrightBound() const { return brightBound_; }
    // Draws a 3D model into both targets (the fog technique while fog is on).
    void DrawModel(Model* model);
    // The same, receiving the shadow map of the shadow pass.
    void DrawModelShadowed(Model* model, const ShadowMapPass* shadow);
    // The finishing steps, in this order: back to the frame's target; tone map and blur; compose.
    void EndScene();
    void Filter();
    void Compose();

    void SetAddColor(float value) { addColor_ = value; }
    void SetBorder(float value) { border_ = value; }
    void SetBlurCount(int count);

    float GetAddColor() const { return addColor_; }
    float GetBorder() const { return border_; }
    int GetBlurCount() const { return blurCount_; }
    platform::Texture* GetQuarterTexture(int index) const { return quarter_[index & 1].get(); }
    platform::Texture* GetLastBlurResult() const { return lastBlurResult_; }

private:
    int LoadEffects();
    void DrawThrough(Model* model, int technique, const ShadowMapPass* shadow);
    // The frame target has the scene's size: the scene is drawn straight into it, not copied.
    bool FitsScene(const platform::Texture* target) const;
    // Binds the bright target beside the scene's, cleared black, when it is not bound yet.
    void BindBright();

    std::unique_ptr<Effect> brightness_;
    std::unique_ptr<Effect> toneMapping_;
    std::unique_ptr<Effect> blur_;
    EffectHandle techniques_[kTechniqueCount] = {kNoHandle, kNoHandle, kNoHandle, kNoHandle};
    EffectHandle parameters_[kParameterCount] = {};
    EffectHandle addColorHandle_ = kNoHandle;
    EffectHandle nextUHandle_ = kNoHandle;
    EffectHandle nextVHandle_ = kNoHandle;
    std::unique_ptr<platform::Texture> scene_;
    std::unique_ptr<platform::Texture> bright_;
    std::unique_ptr<platform::Texture> quarter_[2];
    platform::Texture* savedTarget_ = nullptr;
    platform::Texture* lastBlurResult_ = nullptr;
    std::unique_ptr<ModelRect> fullRect_;
    std::unique_ptr<ModelRect> quarterRect_;
    float addColor_ = 0.0f;
    float border_ = 0.0f;
    int blurCount_ = 0;
    bool active_ = false;
    bool brightBound_ = false;  // the bright target is bound in this frame's scene
    bool glowDue_ = false;      // the scene ended had the bright target bound
    bool finishing_ = false;  // EndScene ended an active scene; Filter and Compose are due
};

}  // namespace kovolib
