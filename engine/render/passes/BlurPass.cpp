/*
 * Begin sends the frame into the first chain texture, and End blurs it along the chain and back
 * onto the frame's own target. The running_ flag ties the two together, so an End without a
 * successful Begin does nothing. The targets are made on demand from Begin and dropped when the
 * device is lost, while the effect and the quad stay until Release. BeginSurfaceScene and
 * EndSurfaceScene share one set of saved target, depth buffer and viewport, so surface scenes must
 * not nest.
 */
#include "engine/render/passes/BlurPass.h"

#include "engine/base/SystemLog.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/RenderPassHost.h"

namespace kovolib {

BlurPass::~BlurPass() { Release(); }

bool BlurPass::Create(GraphicsDevice* device, RenderPassHost* host) {
    Attach(device, host);
    // Success is reported even without a device or an effect; IsReady then stays false and Begin
    // leaves the frame alone.
    if (!device_ || !device_->GetDevice()) return true;
    const int w = device_->GetPresentParameters().backBufferWidth;
    const int h = device_->GetPresentParameters().backBufferHeight;
    MakeScreenQuad();
    if (LoadEffect("data/shader/Blur.fxb", "Blur", "No Found Shader File")) {
        centerTexelHandle_ = effect_->GetParameterByName("CenterTexel");
        blurPowerHandle_ = effect_->GetParameterByName("BlurPower");
        texelUHandle_ = effect_->GetParameterByName("TexelU");
        texelVHandle_ = effect_->GetParameterByName("TexelV");
        // One texel in texture coordinates: a 1280 x 720 back buffer gives steps of 0.00078125 and
        // about 0.00139.
        effect_->SetFloat(texelUHandle_, 1.0f / static_cast<float>(w));
        effect_->SetFloat(texelVHandle_, 1.0f / static_cast<float>(h));
    }
    return true;
}

void BlurPass::SetCenter(const Vec2& centre) {
    if (!effect_) return;
    const float value[2] = {centre.x, centre.y};
    effect_->SetFloatArray(centerTexelHandle_, value, 2);
}

void BlurPass::SetPower(float power) {
    if (effect_) effect_->SetFloat(blurPowerHandle_, power);
}

bool BlurPass::IsReady() const {
    if (!IsLoaded() || !quad_ || !chainDepth_) return false;
    for (const auto& t : chain_)
        if (!t) return false;
    return true;
}

void BlurPass::BeginSurfaceScene(platform::Texture* target, const platform::Viewport& viewport) {
    platform::RenderDevice* d = device_->GetDevice();
    // All three are read before anything is bound, since binding a new target 0 resets the
    // viewport and the old one would be lost.
    sceneSavedTarget_ = d->GetRenderTarget(0);
    sceneSavedDepth_ = d->GetDepthSurface();
    sceneSavedViewport_ = d->GetViewport();
    d->SetRenderTarget(0, target);
    d->SetDepthSurface(chainDepth_.get());
    d->SetViewport(viewport);
    d->BeginScene();
}

void BlurPass::EndSurfaceScene() {
    platform::RenderDevice* d = device_->GetDevice();
    d->EndScene();
    d->SetRenderTarget(0, sceneSavedTarget_);
    d->SetDepthSurface(sceneSavedDepth_);
    d->SetViewport(sceneSavedViewport_);
    sceneSavedTarget_ = nullptr;
    sceneSavedDepth_ = nullptr;
}

void BlurPass::OnResetDevice() {
    if (effect_) effect_->OnResetDevice();
}

bool BlurPass::MakeTargets() {
    if (!IsLoaded() || !device_ || !device_->GetDevice()) return IsReady();
    platform::RenderDevice* d = device_->GetDevice();
    const int w = device_->GetPresentParameters().backBufferWidth;
    const int h = device_->GetPresentParameters().backBufferHeight;
    bool made = true;
    bool fresh[kChainLength] = {};
    for (int i = 0; i < kChainLength; ++i) {
        if (!chain_[i]) {
            chain_[i] = d->CreateTexture(w, h, platform::TextureFormat::X8R8G8B8, true);
            fresh[i] = true;
        }
        made = made && chain_[i];
    }
    if (!chainDepth_) chainDepth_ = d->CreateDepthSurface(w, h);
    if (!made || !chainDepth_) {
        SystemLog::Instance().Printf("###Error::BlurPass::OnResetDevice CreateTexture (%d x %d)", w, h);
        return false;
    }
    if (!quad_) return false;
    // Only targets made just now get their defined first content; those kept from before hold content already.
    platform::Texture* saved = d->GetRenderTarget(0);
    const platform::Viewport viewport = d->GetViewport();
    for (int i = 0; i < kChainLength; ++i) {
        if (!fresh[i]) continue;
        platform::Texture* t = chain_[i].get();
        d->SetRenderTarget(0, t);
        d->Clear(platform::kClearTarget | platform::kClearZBuffer, 0xFFFF0000u, 1.0f, 0);
        // The target saved here is t itself, bound just above, so EndSurfaceScene returns to t;
        // the frame's target comes back only after the loop.
        BeginSurfaceScene(t, viewport);
        d->SetTexture(0, nullptr);
        DrawQuad();
        EndSurfaceScene();
    }
    d->SetRenderTarget(0, saved);
    return IsReady();
}

void BlurPass::ReleaseTargets() {
    for (auto& t : chain_) t.reset();
    chainDepth_.reset();
}

void BlurPass::OnLostDevice() {
    if (effect_) effect_->OnLostDevice();
    ReleaseTargets();
}

void BlurPass::Release() {
    effect_.reset();
    quad_.reset();
    for (auto& t : chain_) t.reset();
    chainDepth_.reset();
    running_ = false;
}

void BlurPass::Begin() {
    // MakeTargets has to finish before the frame's surface scene opens, because its fill draws use
    // the same saved slots.
    if (running_ || !MakeTargets()) return;
    // BeginSurfaceScene opens the scene itself, so the frame's clear must not begin a second one
    // inside it.
    host_->EnableBeginScene(false);
    viewport_ = device_->GetDevice()->GetViewport();
    BeginSurfaceScene(chain_[0].get(), viewport_);
    running_ = true;
}

void BlurPass::End() {
    if (!running_) return;
    running_ = false;
    platform::RenderDevice* d = device_->GetDevice();
    using namespace platform;
    // This rebinds the frame's target. Each pair in the loop below saves and restores that same
    // target, so the last draw lands on it.
    EndSurfaceScene();
    // Clamping keeps blur samples beyond an edge from picking up colour from the opposite side of
    // the picture.
    d->SetSamplerState(0, SS::AddressU, TAddress::Clamp);
    d->SetSamplerState(0, SS::AddressV, TAddress::Clamp);
    // Each pass blurs the result of the one before.
    for (int i = 1; i < kChainLength; ++i) {
        // With four targets the steps are 0 to 1, 1 to 2 and 2 to 3.
        BeginSurfaceScene(chain_[i].get(), viewport_);
        d->SetTexture(0, chain_[i - 1].get());
        DrawQuad();
        EndSurfaceScene();
    }
    d->SetSamplerState(0, SS::AddressU, TAddress::Wrap);
    d->SetSamplerState(0, SS::AddressV, TAddress::Wrap);
    // This scene is left open on the frame's target, so later drawing can go on top.
    d->BeginScene();
    // The end of the chain: all three blurs show.
    d->SetTexture(0, chain_[kChainLength - 1].get());
    DrawQuad();
    host_->EnableBeginScene(true);
}

}  // namespace kovolib
