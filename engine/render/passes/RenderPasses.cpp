// Where the renderer meets its six full-screen passes. Every call the frame, the draw calls and the device
// reset make into a pass goes through one of these hooks, and each hook does nothing while its pass is null,
// so the renderer runs (without the pass's feature) when a pass is missing or failed to build. The renderer's
// own files never see a pass class: the passes are made, driven and deleted from here.
#include "engine/base/SystemLog.h"
#include "engine/render/passes/BlurPass.h"
#include "engine/render/passes/BrightnessPass.h"
#include "engine/render/passes/MonoTonePass.h"
#include "engine/render/passes/ScreenCapturePass.h"
#include "engine/render/passes/ShadowMapPass.h"
#include "engine/render/passes/ShimmerPass.h"
#include "engine/render/LoadingScreen.h"
#include "engine/render/RenderManager.h"
#include "engine/render/RenderManagerHost.h"

namespace kovolib {
namespace {

// A pass made on the graphics heap and built; null (logged) when there is no room, when it fails to build or
// when its effects did not load (the loading has reported why), so that its feature stays off.
template <class Pass>
std::unique_ptr<Pass> MakePass(GraphicsDevice* device, const char* name) {
    std::unique_ptr<Pass> pass(new Pass());
    if (!pass) {
        SystemLog::Instance().Printf("RenderManager::Create%s Error::no room", name);
        return nullptr;
    }
    if (!pass->Create(device, &RenderManagerHost::Instance()) || !pass->IsLoaded()) {
        SystemLog::Instance().Printf("RenderManager::Create%s Error::the pass is off", name);
        pass->Release();
        return nullptr;
    }
    return pass;
}

template <class Pass>
void DestroyPass(std::unique_ptr<Pass>& pass) {
    if (!pass) return;
    pass->Release();
    pass.reset();
}

}  // namespace

// Made and destroyed here, where the pass classes the renderer holds are complete.
RenderManager::RenderManager() = default;
RenderManager::~RenderManager() = default;

// ---- creation: once each; a pass whose Create fails is deleted and stays null ----

void RenderManager::CreatePasses() {
    CreateBlurPass();
    CreateMonoTonePass();
    CreateCapturePass();
    CreateShadowMapPass();
    CreateShimmerPass();
    CreateBrightnessPass();
    // The effects get their reset step; the targets are made when a pass first runs.
    ResetPasses();
}

void RenderManager::CreateCapturePass() {
    if (capturePass_ || !device_) return;
    capturePass_ = MakePass<ScreenCapturePass>(device_, "CapturePass");
}

void RenderManager::CreateMonoTonePass() {
    if (monoTonePass_ || !device_) return;
    monoTonePass_ = MakePass<MonoTonePass>(device_, "MonoTonePass");
}

void RenderManager::CreateBlurPass() {
    if (blurPass_ || !device_) return;
    blurPass_ = MakePass<BlurPass>(device_, "BlurPass");
    if (blurPass_) blurPass_->SetCenter(Vec2(0.5f, 0.5f));
}

void RenderManager::CreateShimmerPass() {
    if (shimmerPass_ || !device_) return;
    shimmerPass_ = MakePass<ShimmerPass>(device_, "ShimmerPass");
}

void RenderManager::CreateShadowMapPass() {
    if (shadowMapPass_ || !device_) return;
    shadowMapPass_ = MakePass<ShadowMapPass>(device_, "ShadowMapPass");
}

void RenderManager::CreateBrightnessPass() {
    if (brightnessPass_ || !device_) return;
    brightnessPass_ = MakePass<BrightnessPass>(device_, "BrightnessPass");
}

// ---- frame ----

void RenderManager::BeginScreenEffectPass(uint32_t mode) {
    switch (mode) {
        case kScreenEffectCapture:
            if (capturePass_) capturePass_->Begin();
            break;
        case kScreenEffectMonoTone:
            if (monoTonePass_) monoTonePass_->Begin();
            break;
        case kScreenEffectBlur:
            if (blurPass_) blurPass_->Begin();
            break;
        case kScreenEffectShimmer:
            if (shimmerPass_) shimmerPass_->Begin();
            break;
        default:
            break;
    }
}

void RenderManager::EndScreenEffectPass(uint32_t mode) {
    switch (mode) {
        case kScreenEffectCapture:
            if (capturePass_) capturePass_->End();
            break;
        case kScreenEffectMonoTone:
            if (monoTonePass_) monoTonePass_->End();
            break;
        case kScreenEffectBlur:
            if (blurPass_) blurPass_->End();
            break;
        case kScreenEffectShimmer:
            if (shimmerPass_) shimmerPass_->End();
            break;
        default:
            break;
    }
}

void RenderManager::BeginShadowPass() {
    if (!shadowMapPass_) return;
    // Renders ObjectManager::DrawShadowPass into the shadow map.
    shadowMapPass_->Begin();
}

void RenderManager::EndShadowPass() {
    if (!shadowMapPass_) return;
    shadowMapPass_->End();
}

bool RenderManager::BeginBrightnessPass() {
    // Without its targets the pass cannot take the scene: the frame is cleared plainly instead.
    if (!brightnessPass_ || !brightnessPass_->MakeTargets()) return false;
    brightnessPass_->Begin();
    return true;
}

bool RenderManager::IsBrightnessActive() const {
    if (!brightnessPass_) return false;
    return brightnessPass_->IsActive();
}

void RenderManager::FlushBrightness() {
    if (bloomOn_) FinishBrightnessPass();
}

void RenderManager::FinishBrightnessPass() {
    if (!brightnessPass_) return;
    brightnessPass_->EndScene();
    brightnessPass_->Filter();
    brightnessPass_->Compose();
}

// ---- draws through a pass ----

bool RenderManager::DrawThroughBrightnessPass(Model* model, bool shadowed) {
    if (!brightnessPass_ || !model || !brightnessPass_->IsReady()) return false;
    // The pass draws 3D models with the world x view x projection.
    meshClip_ = &worldViewProjection_;
    if (shadowed)
        // The map holds this frame's casters only while shadows are on; otherwise it is an old frame's.
        brightnessPass_->DrawModelShadowed(model, shadowOn_ ? shadowMapPass_.get() : nullptr);
    else
        brightnessPass_->DrawModel(model);
    meshClip_ = nullptr;
    return true;
}

bool RenderManager::DrawThroughShadowPass(Model* model, bool is3D) {
    if (!shadowMapPass_ || !model) return false;
    if (is3D) {
        // Receivers draw with the world x view x projection.
        meshClip_ = &worldViewProjection_;
        shadowMapPass_->DrawModel(model);
        meshClip_ = nullptr;
    } else {
        shadowMapPass_->DrawModel2D(model);
    }
    return true;
}

void RenderManager::DrawShadowCasterThroughPass(Model* model, bool is3D, bool scenery) {
    if (!shadowMapPass_ || !model) return;
    const ShadowMapPass::CasterKind kind =
        scenery ? ShadowMapPass::CasterKind::Scenery : ShadowMapPass::CasterKind::Moving;
    if (is3D)
        shadowMapPass_->DrawCaster(model, kind);
    else
        shadowMapPass_->DrawCaster2D(model, kind);
}

// ---- device reset and loss, shutdown ----

void RenderManager::ResetPasses() {
    // A scene holds only the targets of the passes it runs (some 30 MB of them all): a scene's start lets every
    // pass's targets go, and each pass makes its own again when it first runs. The start does this while the
    // loading screen's worker draws, so under the loading lock.
    LoadingScreen::LockGuard lock(GetDevice());
    const auto reset = [](auto& pass) {
        if (!pass) return;
        pass->ReleaseTargets();
        pass->OnResetDevice();
    };
    reset(monoTonePass_);
    reset(blurPass_);
    reset(shimmerPass_);
    reset(shadowMapPass_);
    reset(brightnessPass_);
}

void RenderManager::LosePasses() {
    // The capture pass makes its target in Begin and lets it go in End, so it has no lost step.
    if (monoTonePass_) monoTonePass_->OnLostDevice();
    if (blurPass_) blurPass_->OnLostDevice();
    if (shimmerPass_) shimmerPass_->OnLostDevice();
    if (shadowMapPass_) shadowMapPass_->OnLostDevice();
    if (brightnessPass_) brightnessPass_->OnLostDevice();
}

void RenderManager::DestroyPasses() {
    DestroyPass(capturePass_);
    DestroyPass(monoTonePass_);
    DestroyPass(blurPass_);
    DestroyPass(shimmerPass_);
    DestroyPass(shadowMapPass_);
    DestroyPass(brightnessPass_);
}

}  // namespace kovolib
