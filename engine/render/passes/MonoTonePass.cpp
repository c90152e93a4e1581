/*
 * Begin redirects the frame into scene_, and End makes a processed copy in output_ and draws both
 * onto the frame's own target. A set savedTarget_ marks the pass as running and links the two
 * calls. The two textures are made together at first use and released together.
 */
#include "engine/render/passes/MonoTonePass.h"

#include "engine/base/SystemLog.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/RenderPassHost.h"
#include "platform/RenderDevice.h"

namespace kovolib {

MonoTonePass::~MonoTonePass() { Release(); }

bool MonoTonePass::Create(GraphicsDevice* device, RenderPassHost* host) {
    Attach(device, host);
    if (!device_ || !device_->GetDevice()) return true;
    MakeScreenQuad();
    if (LoadEffect("data/shader/MonoTone.fxb", "MonoTone", "No Found Shader Files")) {
        sepiaColorHandle_ = effect_->GetParameterByName("SepiaColor");
        centerTexelHandle_ = effect_->GetParameterByName("CenterTexel");
        radiusHandle_ = effect_->GetParameterByName("Radius");
    }
    // A missing effect is no failure here; IsReady stays false and Begin does nothing.
    return true;
}

void MonoTonePass::OnResetDevice() {
    if (effect_) effect_->OnResetDevice();
}

bool MonoTonePass::MakeTargets() {
    // scene_ alone tells whether the targets exist, because they are kept only as a pair.
    if (!IsLoaded() || !device_ || !device_->GetDevice() || scene_) return IsReady();
    platform::RenderDevice* d = device_->GetDevice();
    const int w = device_->GetPresentParameters().backBufferWidth;
    const int h = device_->GetPresentParameters().backBufferHeight;
    scene_ = d->CreateTexture(w, h, platform::TextureFormat::A8R8G8B8, true);
    // This format stores alpha, which End needs to mix the processed picture over the plain one.
    if (scene_) output_ = d->CreateTexture(w, h, platform::TextureFormat::A8R8G8B8, true);
    if (!scene_ || !output_) {
        SystemLog::Instance().Printf("###Error::MonoTonePass::OnResetDevice CreateTexture (%d x %d)", w, h);
        // A lone scene_ would make the check at the top skip every later attempt.
        scene_.reset();
        output_.reset();
    }
    return IsReady();
}

void MonoTonePass::ReleaseTargets() {
    scene_.reset();
    output_.reset();
}

void MonoTonePass::OnLostDevice() {
    if (effect_) effect_->OnLostDevice();
    ReleaseTargets();
}

void MonoTonePass::Release() {
    effect_.reset();
    quad_.reset();
    scene_.reset();
    output_.reset();
    savedTarget_ = nullptr;
}

bool MonoTonePass::IsReady() const { return IsLoaded() && quad_ && scene_ && output_; }

void MonoTonePass::Begin() {
    // A second Begin would save scene_ as the frame's target and lose the real one.
    if (savedTarget_ || !MakeTargets()) return;
    platform::RenderDevice* d = device_->GetDevice();
    savedTarget_ = d->GetRenderTarget(0);
    d->SetRenderTarget(0, scene_.get());
}

void MonoTonePass::End() {
    if (!savedTarget_) return;
    platform::RenderDevice* d = device_->GetDevice();
    d->EndScene();
    d->SetRenderTarget(0, output_.get());
    d->SetTexture(0, scene_.get());
    d->Clear(platform::kClearTarget | platform::kClearZBuffer, 0, 1.0f, 0);
    d->BeginScene();
    DrawQuad();
    // The scene stays open across this switch and after End.
    d->SetRenderTarget(0, savedTarget_);
    savedTarget_ = nullptr;
    // The processed picture lies over the plain one, mixed by its alpha under the standing blending.
    d->SetTexture(0, scene_.get());
    host_->DrawModel(quad_.get());
    // Under source-alpha blending, an alpha of 0.25 here shows a quarter processed and three
    // quarters plain.
    d->SetTexture(0, output_.get());
    host_->DrawModel(quad_.get());
}

}  // namespace kovolib
