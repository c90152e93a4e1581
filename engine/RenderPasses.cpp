// Where the renderer meets its six full-screen passes. Every call the frame, the draw calls and the device
// reset make into a pass goes through one of these hooks, and each hook does nothing while its pass is null,
// so the renderer runs (without the pass's feature) when a pass is missing or failed to build.
//
// The pass classes are built separately; until a pass is wired in here its Create call leaves the slot null
// and its hooks are inert. Wiring a pass in means filling the lines marked "pass:" below with its calls.
#include "engine/RenderManager.h"

namespace kovolib {

// ---- creation: once each; a pass whose Create fails is deleted and stays null ----

void RenderManager::CreateCapturePass() {
    if (capturePass_ || !device_) return;
    // pass: capturePass_ = new ScreenCapturePass; Create(device_), else delete.
}

void RenderManager::CreateMonoTonePass() {
    if (monoTonePass_ || !device_) return;
    // pass: monoTonePass_ = new MonoTonePass; Create(device_), else delete.
}

void RenderManager::CreateBlurPass() {
    if (blurPass_ || !device_) return;
    // pass: blurPass_ = new BlurPass; Create(device_), else delete; then SetCenter(0.5, 0.5).
}

void RenderManager::CreateShimmerPass() {
    if (shimmerPass_ || !device_) return;
    // pass: shimmerPass_ = new ShimmerPass; Create(device_), else delete.
}

void RenderManager::CreateShadowMapPass() {
    if (shadowMapPass_ || !device_) return;
    // pass: shadowMapPass_ = new ShadowMapPass; Create(device_), else delete.
}

void RenderManager::CreateBrightnessPass() {
    if (brightnessPass_ || !device_) return;
    // pass: brightnessPass_ = new BrightnessPass; Create(device_), else delete.
}

// ---- frame ----

void RenderManager::BeginScreenEffectPass(uint32_t mode) {
    switch (mode) {
        case kScreenEffectCapture:
            if (capturePass_) {
                // pass: capturePass_->Begin();
            }
            break;
        case kScreenEffectMonoTone:
            if (monoTonePass_) {
                // pass: monoTonePass_->Begin();
            }
            break;
        case kScreenEffectBlur:
            if (blurPass_) {
                // pass: blurPass_->Begin();
            }
            break;
        case kScreenEffectShimmer:
            if (shimmerPass_) {
                // pass: shimmerPass_->Begin();
            }
            break;
        default:
            break;
    }
}

void RenderManager::EndScreenEffectPass(uint32_t mode) {
    switch (mode) {
        case kScreenEffectCapture:
            if (capturePass_) {
                // pass: capturePass_->End();
            }
            break;
        case kScreenEffectMonoTone:
            if (monoTonePass_) {
                // pass: monoTonePass_->End();
            }
            break;
        case kScreenEffectBlur:
            if (blurPass_) {
                // pass: blurPass_->End();
            }
            break;
        case kScreenEffectShimmer:
            if (shimmerPass_) {
                // pass: shimmerPass_->End();
            }
            break;
        default:
            break;
    }
}

void RenderManager::BeginShadowPass() {
    if (!shadowMapPass_) return;
    // pass: shadowMapPass_->Begin();  (renders ObjectManager::DrawShadowPass into the shadow map)
}

void RenderManager::EndShadowPass() {
    if (!shadowMapPass_) return;
    // pass: shadowMapPass_->End();
}

bool RenderManager::BeginBrightnessPass() {
    if (!brightnessPass_) return false;
    // pass: brightnessPass_->Begin(); return true;
    return false;
}

bool RenderManager::IsBrightnessActive() const {
    if (!brightnessPass_) return false;
    // pass: return brightnessPass_->IsActive();
    return false;
}

void RenderManager::FlushBrightness() {
    if (!bloomOn_ || !brightnessPass_) return;
    // pass: brightnessPass_->EndScene(); brightnessPass_->Filter(); brightnessPass_->Compose();
}

// ---- draws through a pass ----

bool RenderManager::DrawThroughBrightnessPass(Model* model, bool shadowed) {
    if (!brightnessPass_ || !model) return false;
    // pass: shadowed ? brightnessPass_->DrawModelShadowed(model) : brightnessPass_->DrawModel(model);
    // return true;
    (void)shadowed;
    return false;
}

bool RenderManager::DrawThroughShadowPass(Model* model, bool is3D) {
    if (!shadowMapPass_ || !model) return false;
    // pass: is3D ? shadowMapPass_->DrawModel(model) : shadowMapPass_->DrawModel2D(model); return true;
    (void)is3D;
    return false;
}

void RenderManager::DrawShadowCasterThroughPass(Model* model, bool is3D) {
    if (!shadowMapPass_ || !model) return;
    // pass: is3D ? shadowMapPass_->DrawCaster(model) : shadowMapPass_->DrawCaster2D(model);
    (void)is3D;
}

// ---- device reset and loss, shutdown ----

void RenderManager::ResetPasses() {
    // pass: in this order, each when present: monotone, blur, shimmer, shadow map, brightness ->OnResetDevice().
}

void RenderManager::LosePasses() {
    // pass: in this order, each when present: monotone, blur, shimmer, shadow map, brightness ->OnLostDevice().
    // The capture pass makes its target in Begin and lets it go in End, so it has no lost step.
}

void RenderManager::DestroyPasses() {
    // pass: in this order, each when present: capture, monotone, blur, shimmer, shadow map, brightness ->
    // Release(), then delete.
    capturePass_ = nullptr;
    monoTonePass_ = nullptr;
    blurPass_ = nullptr;
    shimmerPass_ = nullptr;
    shadowMapPass_ = nullptr;
    brightnessPass_ = nullptr;
}

}  // namespace kovolib
