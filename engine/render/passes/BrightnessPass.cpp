/*
 * A frame runs through Begin, the model draws, EndScene, Filter and Compose, in that order. Begin
 * picks the targets, the draws fill the scene and bright images, Filter turns the bright image
 * into a blurred glow, and Compose puts the result on the frame's target. State flags carry the
 * frame along: active_ covers the drawing, brightBound_ notes that a glow is possible, and
 * EndScene turns them into finishing_ and glowDue_ for the last two steps. A step whose flag is
 * not set does no pass work, so a frame that never became active passes through without being
 * composed.
 */
#include "engine/render/passes/BrightnessPass.h"

#include <algorithm>

#include "engine/base/SystemLog.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/PassEffect.h"
#include "engine/render/passes/ShadowMapPass.h"
#include "engine/render/RenderPassHost.h"
#include "platform/RenderDevice.h"

namespace kovolib {
namespace {

// The order must match the Technique enum, whose values index techniques_: kFogShadow is 3 and
// picks the fourth name.
const char* const kTechniqueNames[BrightnessPass::kTechniqueCount] = {
    "brightness_sampling", "brightness_sampling_fog", "brightness_sampling_shadow",
    "brightness_sampling_fog_shadow"};
enum Technique { kPlain, kFog, kShadow, kFogShadow };

// The order must match the Parameter enum in the same way; a name added to one list alone shifts
// the handles after it.
const char* const kParameterNames[BrightnessPass::kParameterCount] = {
    "LightDir", "LightColor", "Ambient", "CameraPos", "FogColor", "FogNearFar", "World", "WorldViewProjection",
    "BrightnessBorder", "LightVProjMatrix"};
enum Parameter {
    kLightDir, kLightColor, kAmbient, kCameraPos, kFogColor, kFogNearFar, kWorld, kWorldViewProjection,
    kBrightnessBorder, kLightVProjMatrix
};

const char* const kMissing = "No Found Shader File";

Vec4 WithOne(const Vec3& v) { return Vec4{v.x, v.y, v.z, 1.0f}; }

}  // namespace

BrightnessPass::~BrightnessPass() { Release(); }

// Stops at the first effect that fails. Effects loaded before it stay held, but IsLoaded wants all
// three, so the pass remains unusable. Tone mapping and blur get their technique once here, while
// the brightness effect gets one for each draw.
int BrightnessPass::LoadEffects() {
    platform::RenderDevice* d = device_->GetDevice();
    if (LoadPassEffect(d, "data/shader/brightness_multi_sampling.fxb", "brightness_multi_sampling", kMissing,
                       &brightness_) != kPassEffectOk)
        return kPassEffectFailed;
    for (int i = 0; i < kTechniqueCount; ++i) techniques_[i] = brightness_->GetTechniqueByName(kTechniqueNames[i]);
    for (int i = 0; i < kParameterCount; ++i) parameters_[i] = brightness_->GetParameterByName(kParameterNames[i]);

    if (LoadPassEffect(d, "data/shader/tone_mapping.fxb", "tone_mapping", kMissing, &toneMapping_) != kPassEffectOk)
        return kPassEffectFailed;
    addColorHandle_ = toneMapping_->GetParameterByName("AddColor");
    toneMapping_->SetTechnique(toneMapping_->GetTechniqueByName("tone_mapping"));

    if (LoadPassEffect(d, "data/shader/blur_filter.fxb", "blur_filter", kMissing, &blur_) != kPassEffectOk)
        return kPassEffectFailed;
    nextUHandle_ = blur_->GetParameterByName("NextU");
    nextVHandle_ = blur_->GetParameterByName("NextV");
    blur_->SetTechnique(blur_->GetTechniqueByName("blur_filter"));
    return kPassEffectOk;
}

bool BrightnessPass::Create(GraphicsDevice* device, RenderPassHost* host) {
    Attach(device, host);
    if (!device_ || !device_->GetDevice() || LoadEffects() != kPassEffectOk) return false;
    border_ = 0.4f;
    addColor_ = 1.3f;
    blurCount_ = 3;
    active_ = false;
    const float w = static_cast<float>(device_->GetPresentParameters().backBufferWidth);
    const float h = static_cast<float>(device_->GetPresentParameters().backBufferHeight);
    // Either may be missing when the graphics heap is full; the pass is then not ready.
    fullRect_.reset(new ModelRect());
    if (fullRect_) fullRect_->SetRect(0.0f, h, 0.0f, w, 0.0f, 1.0f, 0.0f, 1.0f, 0xFFFFFFFFu);
    quarterRect_.reset(new ModelRect());
    // The rectangle matches the quarter targets: a 1280 x 720 back buffer gives 320 x 180, with
    // texture coordinates still covering the whole source.
    if (quarterRect_) quarterRect_->SetRect(0.0f, h / 4.0f, 0.0f, w / 4.0f, 0.0f, 1.0f, 0.0f, 1.0f, 0xFFFFFFFFu);
    return true;
}

// A count of 0 becomes 1 and a count of 40 becomes 16.
void BrightnessPass::SetBlurCount(int count) { blurCount_ = std::clamp(count, kMinBlurCount, kMaxBlurCount); }

bool BrightnessPass::IsReady() const {
    return brightness_ && toneMapping_ && blur_ && fullRect_ && quarterRect_ && scene_ && bright_ && quarter_[0] &&
           quarter_[1];
}

bool BrightnessPass::MakeTargets() {
    if (!IsLoaded() || !device_ || !device_->GetDevice()) return IsReady();
    platform::RenderDevice* d = device_->GetDevice();
    const int w = device_->GetPresentParameters().backBufferWidth;
    const int h = device_->GetPresentParameters().backBufferHeight;
    // Leaves an existing target alone. When creation fails the caller returns at once, and targets
    // made before the failure are kept for the next try.
    const auto make = [&](std::unique_ptr<platform::Texture>* target, int width, int height) {
        if (!*target) *target = d->CreateTexture(width, height, platform::TextureFormat::X8R8G8B8, true);
        if (*target) return true;
        SystemLog::Instance().Printf("###Error::BrightnessPass::OnResetDevice CreateTexture (%d x %d)", width,
                                     height);
        return false;
    };
    // Each target is made when it is missing, so a target that failed once comes back with a later use.
    if (!make(&scene_, w, h) || !make(&bright_, w, h)) return false;
    if (!make(&quarter_[0], w >> 2, h >> 2) || !make(&quarter_[1], w >> 2, h >> 2)) return false;
    return IsReady();
}

void BrightnessPass::OnResetDevice() {
    if (!device_ || !device_->GetDevice()) return;
    const int w = device_->GetPresentParameters().backBufferWidth;
    const int h = device_->GetPresentParameters().backBufferHeight;
    for (Effect* e : {brightness_.get(), toneMapping_.get(), blur_.get()})
        if (e) e->OnResetDevice();
    if (blur_) {
        // Sets the distance between neighbouring texels of a quarter target: 1280 x 720 gives
        // 1/320 = 0.003125 and 1/180, about 0.00556. Create does not set these, so the blur
        // depends on this method having run.
        blur_->SetFloat(nextUHandle_, 1.0f / (static_cast<float>(w) / 4.0f));
        blur_->SetFloat(nextVHandle_, 1.0f / (static_cast<float>(h) / 4.0f));
    }
}

void BrightnessPass::ReleaseTargets() {
    scene_.reset();
    bright_.reset();
    // With the targets gone there is nothing left to finish, so a pending Filter or Compose must
    // fall through.
    finishing_ = false;
    glowDue_ = false;
    quarter_[0].reset();
    quarter_[1].reset();
    // This points into quarter_ without owning it, so it would dangle after the resets above.
    lastBlurResult_ = nullptr;
}

void BrightnessPass::OnLostDevice() {
    ReleaseTargets();
    for (Effect* e : {brightness_.get(), toneMapping_.get(), blur_.get()})
        if (e) e->OnLostDevice();
    // An EndScene that follows then only ends the device's scene and rebinds no targets.
    active_ = false;
    brightBound_ = false;
}

void BrightnessPass::Release() {
    // Runs first so that the effects get their lost step while they still exist.
    OnLostDevice();
    brightness_.reset();
    toneMapping_.reset();
    blur_.reset();
    fullRect_.reset();
    quarterRect_.reset();
    savedTarget_ = nullptr;
}

void BrightnessPass::Begin() {
    if (!device_ || !device_->GetDevice()) return;
    // Without targets the frame is begun plainly and active_ is not set, so the finishing steps
    // leave it as drawn.
    if (!MakeTargets()) {
        device_->BeginFrame();
        return;
    }
    platform::RenderDevice* d = device_->GetDevice();
    // Remembered before the rebinding below, so that EndScene can return to it.
    savedTarget_ = d->GetRenderTarget(0);
    // A frame target of the scene's size takes the scene itself, and the compose only adds the glow to it; a
    // smaller one (the mosaic's capture) gets the scene from the scene target, scaled, when the frame is
    // composed.
    d->SetRenderTarget(0, FitsScene(savedTarget_) ? savedTarget_ : scene_.get());
    // A clear colour that is not black leaves it in the bright image wherever nothing covers it.
    brightBound_ = (device_->GetClearColor() & 0x00FFFFFFu) != 0;
    // Slot 1 is set in both cases, so no earlier binding lingers. Only the colour bits decide:
    // 0xFF000000 counts as black and leaves the bright target out, while 0xFF202020 binds it.
    d->SetRenderTarget(1, brightBound_ ? bright_.get() : nullptr);
    brightness_->SetFloat(parameters_[kBrightnessBorder], border_);
    const Vec4& light = host_->GetLightDirection();
    brightness_->SetVector3(parameters_[kLightDir], Vec3(light.x, light.y, light.z));
    brightness_->SetVector(parameters_[kCameraPos], host_->GetEyePosition());
    brightness_->SetVector(parameters_[kAmbient], WithOne(host_->GetAmbient()));
    brightness_->SetVector(parameters_[kLightColor], WithOne(host_->GetLightColor()));
    brightness_->SetVector(parameters_[kFogColor], WithOne(host_->GetFogColor()));
    const Vec2 fog = host_->GetFogRange();
    const float range[2] = {fog.x, fog.y};
    brightness_->SetFloatArray(parameters_[kFogNearFar], range, 2);
    // Both target slots must be settled by now, because the clear in here acts on whatever is
    // bound.
    device_->BeginFrame();
    active_ = true;
}

// Needs a target that is not null and a made scene_; both callers check that the targets exist
// first.
bool BrightnessPass::FitsScene(const platform::Texture* target) const {
    return target->width() == scene_->width() && target->height() == scene_->height();
}

void BrightnessPass::BindBright() {
    // Outside an active pass nothing may be bound to slot 1, and after the first draw of a frame a
    // second clear would wipe the glow gathered so far.
    if (!active_ || brightBound_) return;
    platform::RenderDevice* d = device_->GetDevice();
    // The clear takes every bound target: the bright one is cleared alone, as the frame's only target, before it
    // joins the scene's. Binding target 0 resets the viewport, which is put back.
    platform::Texture* scene = d->GetRenderTarget(0);
    const platform::Viewport viewport = d->GetViewport();
    d->SetRenderTarget(0, bright_.get());
    // Only colour is cleared. The depth buffer still holds the scene drawn so far, and later
    // models must be tested against it.
    d->Clear(platform::kClearTarget, 0, 1.0f, 0);
    d->SetRenderTarget(0, scene);
    d->SetRenderTarget(1, bright_.get());
    d->SetViewport(viewport);
    brightBound_ = true;
}

void BrightnessPass::DrawThrough(Model* model, int technique, const ShadowMapPass* shadow) {
    if (!brightness_ || !model) return;
    platform::RenderDevice* d = device_->GetDevice();
    // Comes before the effect begins, since the first draw of a frame may have to rebind and clear
    // targets.
    BindBright();
    brightness_->SetTechnique(techniques_[technique]);
    brightness_->Begin(nullptr);
    // The matrices are taken from the host at each draw, so the model's world transform must be
    // set there beforehand.
    brightness_->SetMatrix(parameters_[kWorld], host_->GetWorld());
    brightness_->SetMatrix(parameters_[kWorldViewProjection], host_->GetWorldViewProjection());
    if (shadow) brightness_->SetMatrix(parameters_[kLightVProjMatrix], shadow->GetLightViewProjection());
    brightness_->BeginPass(0);
    if (shadow) d->SetTexture(1, shadow->GetShadowMap());
    model->Draw();
    // Stage 1 is emptied so that later draws do not sample the shadow map and it is free to serve
    // as a target again.
    if (shadow) d->SetTexture(1, nullptr);
    brightness_->EndPass();
    brightness_->End();
}

void BrightnessPass::DrawModel(Model* model) { DrawThrough(model, host_ && host_->IsFogOn() ? kFog : kPlain, nullptr); }

void BrightnessPass::DrawModelShadowed(Model* model, const ShadowMapPass* shadow) {
    if (!shadow) {
        DrawModel(model);
        return;
    }
    DrawThrough(model, host_ && host_->IsFogOn() ? kFogShadow : kShadow, shadow);
}

void BrightnessPass::EndScene() {
    if (!device_ || !device_->GetDevice()) return;
    platform::RenderDevice* d = device_->GetDevice();
    // The device's scene is ended even when the pass was not active, because Begin opened a plain
    // one in that case.
    d->EndScene();
    const bool wasActive = active_;
    active_ = false;
    if (!wasActive) return;
    d->SetRenderTarget(0, savedTarget_);
    d->SetRenderTarget(1, nullptr);
    savedTarget_ = nullptr;
    finishing_ = true;
    // Handed over before brightBound_ is cleared for the next frame; Filter and Compose read only
    // this copy.
    glowDue_ = brightBound_;
    brightBound_ = false;
}

void BrightnessPass::Filter() {
    // Only a scene drawn through the pass in this frame is filtered and composed: without one the targets hold
    // an old frame.
    if (!finishing_ || !IsReady() || !glowDue_) return;
    platform::RenderDevice* d = device_->GetDevice();
    using platform::SS::AddressU;
    using platform::SS::AddressV;
    // First stage: the full-size bright image is drawn, tone-mapped, into quarter target 0, which
    // the blur then reads.
    d->SetTexture(0, bright_.get());
    d->SetSamplerState(0, AddressU, platform::TAddress::Clamp);
    d->SetSamplerState(0, AddressV, platform::TAddress::Clamp);

    platform::Texture* saved = d->GetRenderTarget(0);
    d->SetRenderTarget(0, quarter_[0].get());
    d->Clear(platform::kClearTarget | platform::kClearZBuffer, 0, 1.0f, 0);
    toneMapping_->SetFloat(addColorHandle_, addColor_);
    d->BeginScene();
    toneMapping_->Begin(nullptr);
    toneMapping_->BeginPass(0);
    host_->DrawModel(quarterRect_.get());
    toneMapping_->EndPass();
    toneMapping_->End();
    d->EndScene();

    d->SetTexture(0, quarter_[0].get());
    d->SetRenderTarget(0, quarter_[1].get());
    d->Clear(platform::kClearTarget | platform::kClearZBuffer, 0, 1.0f, 0);
    // Each blur must replace what its target held; with blending on, the older image would show
    // through.
    d->SetRenderState(platform::RS::AlphaBlendEnable, 0);
    // The passes alternate between the two quarter targets, each reading the other; the last one written is
    // what the compose adds.
    for (int i = 0; i < blurCount_; ++i) {
        d->BeginScene();
        blur_->Begin(nullptr);
        blur_->BeginPass(0);
        host_->DrawModel(quarterRect_.get());
        blur_->EndPass();
        blur_->End();
        d->EndScene();
        // Swaps the roles for the next round. With three blurs the image goes from 0 to 1, 1 to 0
        // and 0 to 1, so lastBlurResult_ ends as quarter target 1; with two it ends as target 0.
        d->SetRenderTarget(0, quarter_[i % 2].get());
        d->SetTexture(0, quarter_[(i + 1) % 2].get());
        lastBlurResult_ = quarter_[(i + 1) % 2].get();
    }

    d->SetRenderTarget(0, saved);
    // This scene stays open on the frame's target, ready for the compose.
    d->BeginScene();
    d->SetSamplerState(0, AddressU, platform::TAddress::Wrap);
    d->SetSamplerState(0, AddressV, platform::TAddress::Wrap);
    d->SetRenderState(platform::RS::AlphaBlendEnable, 1);
}

void BrightnessPass::Compose() {
    // The flag is used up here, so a second Compose in the same frame draws nothing.
    const bool due = finishing_;
    finishing_ = false;
    if (!due || !IsReady() || (glowDue_ && !lastBlurResult_)) return;
    platform::RenderDevice* d = device_->GetDevice();
    // The frame may be going into a smaller target than the back buffer (the mosaic's capture).
    const platform::Texture* target = d->GetRenderTarget(0);
    const float w = static_cast<float>(target->width()), h = static_cast<float>(target->height());
    // Sized anew each time, as the target can change between frames; a 640 x 360 target gets the
    // whole picture scaled into it.
    fullRect_->SetRect(0.0f, h, 0.0f, w, 0.0f, 1.0f, 0.0f, 1.0f, 0xFFFFFFFFu);
    if (!FitsScene(target)) {
        // The scene copy replaces the target's content. It has to come before the glow, which is
        // added on top of it.
        d->SetRenderState(platform::RS::AlphaBlendEnable, 0);
        d->SetTexture(0, scene_.get());
        host_->DrawModel(fullRect_.get());
    }
    if (!glowDue_) {
        // A black bright image: the glow would add nothing but its alpha of 1, which is all that is written.
        d->SetRenderState(platform::RS::AlphaBlendEnable, 0);
        d->SetRenderState(platform::RS::ColorWriteEnable, 0x8);
        d->SetTexture(0, nullptr);
        host_->DrawModel(fullRect_.get());
        // All four channels are written again; otherwise later draws would change nothing but
        // alpha.
        d->SetRenderState(platform::RS::ColorWriteEnable, 0xF);
        d->SetRenderState(platform::RS::AlphaBlendEnable, 1);
        return;
    }
    // The glow's alpha is 1, so the frame ends opaque either way.
    d->SetRenderState(platform::RS::AlphaBlendEnable, 1);
    d->SetRenderState(platform::RS::BlendOp, platform::BlendOp::Add);
    // Source and destination both count in full: a scene value of 0.5 and a glow of 0.2 give 0.7,
    // and black glow leaves the scene unchanged.
    d->SetRenderState(platform::RS::SrcBlend, platform::Blend::One);
    d->SetRenderState(platform::RS::DestBlend, platform::Blend::One);
    d->SetTexture(0, lastBlurResult_);
    host_->DrawModel(fullRect_.get());
    // Puts back ordinary alpha blending for whatever is drawn next.
    d->SetRenderState(platform::RS::SrcBlend, platform::Blend::SrcAlpha);
    d->SetRenderState(platform::RS::DestBlend, platform::Blend::InvSrcAlpha);
}

}  // namespace kovolib
