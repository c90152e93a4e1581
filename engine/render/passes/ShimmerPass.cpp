/*
 * Runs a full-screen distortion around whatever is drawn between Begin and End. Begin diverts
 * render target 0 into scene_. End fills distortion_, puts the former target back and draws the
 * screen quad with distortion_ on stage 0 and scene_ on stage 1. savedTarget_ ties the two
 * together: it is set only while a Begin is open, so an End without one does nothing. Both targets
 * are made on demand by Begin.
 */
#include "engine/render/passes/ShimmerPass.h"

#include "engine/base/SystemLog.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/RenderPassHost.h"
#include "engine/render/TextureManager.h"
#include "platform/RenderDevice.h"

namespace kovolib {

ShimmerPass::~ShimmerPass() { Release(); }

bool ShimmerPass::Create(GraphicsDevice* device, RenderPassHost* host) {
    Attach(device, host);
    // True comes back even with nothing set up; IsReady is what tells whether the pass can run.
    if (!device_ || !device_->GetDevice() || !host_) return true;
    MakeScreenQuad();
    distortionQuad_.reset(new Model2D());
    if (distortionQuad_) distortionQuad_->SetCenteredQuad(200.0f, 200.0f, 0.0f, 1.0f, 0.0f, 1.0f);
    if (LoadEffect("data/shader/Shimmer.fxb", "Shimmer", "No Found Shader Files")) {
        paramHandle_ = effect_->GetParameterByName("Param");
        // SetParam may have run before there was an effect, so the stored value is handed over
        // here.
        effect_->SetFloat(paramHandle_, param_);
    }
    host_->ResetTextures();
    image_ = host_->LoadSharedTexture(kImagePath);
    return true;
}

void ShimmerPass::SetParam(float value) {
    param_ = value;
    if (effect_) effect_->SetFloat(paramHandle_, value);
}

void ShimmerPass::OnResetDevice() {
    if (effect_) effect_->OnResetDevice();
}

bool ShimmerPass::MakeTargets() {
    if (!IsLoaded() || !device_ || !device_->GetDevice()) return IsReady();
    platform::RenderDevice* d = device_->GetDevice();
    const int w = device_->GetPresentParameters().backBufferWidth;
    const int h = device_->GetPresentParameters().backBufferHeight;
    // Each target is made only when missing, so if one creation fails the other is kept and the
    // next Begin tries again.
    if (!distortion_) distortion_ = d->CreateTexture(w, h, platform::TextureFormat::A8R8G8B8, true);
    if (!scene_) scene_ = d->CreateTexture(w, h, platform::TextureFormat::A8R8G8B8, true);
    if (!distortion_ || !scene_)
        SystemLog::Instance().Printf("###Error::ShimmerPass::OnResetDevice CreateTexture (%d x %d)", w, h);
    return IsReady();
}

void ShimmerPass::ReleaseTargets() {
    distortion_.reset();
    scene_.reset();
}

// Dropping the targets here also lets the next Begin size them to the back buffer of that moment.
void ShimmerPass::OnLostDevice() {
    if (effect_) effect_->OnLostDevice();
    ReleaseTargets();
}

void ShimmerPass::Release() {
    effect_.reset();
    quad_.reset();
    distortionQuad_.reset();
    distortion_.reset();
    scene_.reset();
    savedTarget_ = nullptr;
    if (image_ && host_) host_->ReleaseSharedTexture(&image_);
    // The emptied reference keeps a second Release, such as the destructor's, from giving the
    // image back twice.
    image_ = SharedTextureRef{};
}

// The shared image is not required: End copes without it.
bool ShimmerPass::IsReady() const {
    return IsLoaded() && quad_ && distortionQuad_ && distortion_ && scene_;
}

void ShimmerPass::Begin() {
    // A second Begin before End must not save scene_ as the target to return to.
    if (savedTarget_ || !MakeTargets()) return;
    platform::RenderDevice* d = device_->GetDevice();
    savedTarget_ = d->GetRenderTarget(0);
    d->SetRenderTarget(0, scene_.get());
}

void ShimmerPass::End() {
    if (!savedTarget_) return;
    platform::RenderDevice* d = device_->GetDevice();
    using namespace platform;
    d->SetRenderTarget(0, distortion_.get());
    d->Clear(kClearTarget, 0x80808080u, 1.0f, 0);
    d->SetRenderState(RS::Lighting, 0);
    d->SetRenderState(RS::ZWriteEnable, 0);
    // Without its image (reported when it was loaded) the distortion stays mid grey: no displacement, where a
    // quad without texture would push the picture about in a square.
    if (platform::Texture* image = host_->GetSharedTexture(image_)) {
        d->SetTexture(0, image);
        // Scale, turn, then move, so the quad turns about its own middle: with scale_ 2 a point
        // 100 from the middle lands 200 from centre_.
        const Matrix world = MatrixMultiply(MatrixMultiply(MatrixScaling(scale_, scale_, scale_),
                                                           MatrixRotationZ(angle_)),
                                            MatrixTranslation(centre_.x, centre_.y, centre_.z));
        host_->SetWorldOrtho(world);
        host_->DrawModel(distortionQuad_.get());
    }
    // Blending goes off so the displaced frame replaces what the target held.
    d->SetRenderState(RS::AlphaBlendEnable, 0);
    d->SetRenderState(RS::ZWriteEnable, 1);
    // distortion_ must stop being the render target before it is sampled below.
    d->SetRenderTarget(0, savedTarget_);
    savedTarget_ = nullptr;

    d->SetSamplerState(1, SS::MinFilter, TFilter::Point);
    d->SetSamplerState(1, SS::MagFilter, TFilter::Point);
    d->SetSamplerState(1, SS::MipFilter, TFilter::None);
    d->SetTexture(0, distortion_.get());
    d->SetTexture(1, scene_.get());
    DrawQuad();

    // scene_ is unbound because the next Begin renders into it.
    d->SetTexture(1, nullptr);
    // These are fixed values, not the ones found on entry; later drawing that needs others must
    // set them itself.
    d->SetSamplerState(0, SS::AddressU, TAddress::Wrap);
    d->SetSamplerState(0, SS::AddressV, TAddress::Wrap);
    d->SetRenderState(RS::AlphaBlendEnable, 1);
    d->SetRenderState(RS::BlendOp, BlendOp::Add);
    d->SetRenderState(RS::SrcBlend, Blend::SrcAlpha);
    d->SetRenderState(RS::DestBlend, Blend::InvSrcAlpha);
    d->SetRenderState(RS::ZEnable, 0);
    d->SetRenderState(RS::ZWriteEnable, 1);
    d->SetRenderState(RS::ZFunc, Cmp::LessEqual);
    d->SetSamplerState(0, SS::MagFilter, TFilter::Linear);
    d->SetSamplerState(0, SS::MinFilter, TFilter::Linear);
}

}  // namespace kovolib
