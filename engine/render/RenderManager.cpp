#include "engine/render/RenderManager.h"

#include <algorithm>
#include <cstring>

#include "engine/assets/ArchiveManager.h"
#include "engine/assets/BmpFile.h"
#include "engine/base/ReportError.h"
#include "engine/base/SystemLog.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/LoadingScreen.h"
#include "engine/render/PassEffect.h"
#include "engine/render/RenderFontDevice.h"
#include "engine/scene/EffectPlayerHooks.h"
#include "engine/scene/ObjectManager.h"
#include "platform/FileIO.h"
#include "platform/RenderDevice.h"

namespace kovolib {
namespace {

// The standing ambient colour (0.5, 0.5, 0.5, 1) as a device word: each channel x 255 + 0.5, truncated.
constexpr uint32_t kStandingAmbient = 0xFF808080u;

void ReportMissingModel() { ReportError("Error", "Render Error::Not Found MDL_ID"); }

}  // namespace

RenderManager& RenderManager::Instance() {
    static RenderManager manager;
    return manager;
}

platform::RenderDevice* RenderManager::GetDevice() const { return device_ ? device_->GetDevice() : nullptr; }

IEffectPlayer& RenderManager::Effects() const { return ObjectManager::Instance().GetEffectPlayer(); }

bool RenderManager::Initialize(GraphicsDevice* device) {
    SystemLog& log = SystemLog::Instance();
    device_ = device;
    RenderFontDevice::Install();
    if (!basicEffect_) {
        platform::RenderDevice* d = GetDevice();
        if (!d) {
            // Nothing to run shader programs on.
            ReportError("Error", "VertexShader or PixelShader Version Error");
            log.Printf("%s", "VertexShader or PixelShader Version Error");
            return false;
        }
        if (LoadPassEffect(d, kBasicEffectPath, "basic", "No Found Shader Files", &basicEffect_) != kPassEffectOk)
            return false;
        defShader_ = basicEffect_->GetTechniqueByName("defshader");
        fogShader_ = basicEffect_->GetTechniqueByName("fogshader");
        worldParam_ = basicEffect_->GetParameterByName("WorldMatrix");
        wvpParam_ = basicEffect_->GetParameterByName("WVProjMatrix");
        lightParam_ = basicEffect_->GetParameterByName("Light");
        ambientParam_ = basicEffect_->GetParameterByName("Ambient");
        lightColorParam_ = basicEffect_->GetParameterByName("LightColor");
        cameraPosParam_ = basicEffect_->GetParameterByName("CameraPos");
        fogColorParam_ = basicEffect_->GetParameterByName("FogColor");
        fogNearFarParam_ = basicEffect_->GetParameterByName("FogNearFar");
        if (defShader_ == kNoHandle || fogShader_ == kNoHandle)
            log.Printf("RenderManager::Initialize Error::%s lacks defshader or fogshader", kBasicEffectPath);
        basicEffect_->SetTechnique(defShader_);
        fogOn_ = false;
    }
    beginSceneEnabled_ = true;
    // A second initialisation must not leak what the first one made.
    DestroyPasses();
    shadowOn_ = false;
    bloomOn_ = false;
    multisampleOn_ = device_ && device_->IsMultisampleAvailable();
    lastModelId_ = 0;
    DropHeldFrame();
    DeleteModels();
    Effects().Initialize(device_);
    ResetState();
    return device_ != nullptr;
}

void RenderManager::Shutdown() {
    RenderFontDevice::Shutdown();
    ReleaseModels();
    basicEffect_.reset();
    defShader_ = fogShader_ = kNoHandle;
    worldParam_ = wvpParam_ = lightParam_ = ambientParam_ = lightColorParam_ = cameraPosParam_ = fogColorParam_ =
        fogNearFarParam_ = kNoHandle;
    DestroyPasses();
    resetCallbacks_.clear();
    lostCallbacks_.clear();
    beginSceneEnabled_ = fogOn_ = shadowOn_ = bloomOn_ = multisampleOn_ = false;
    screenEffectMode_ = frameScreenEffect_ = kScreenEffectNone;
    holdOn_ = false;
    DropHeldFrame();
    device_ = nullptr;
}

// ---- state ----

bool RenderManager::ResetState() {
    OnResetDevice();
    screenEffectMode_ = kScreenEffectNone;
    return device_ != nullptr;
}

void RenderManager::OnResetDevice() {
    DropHeldFrame();
    if (platform::RenderDevice* d = GetDevice()) {
        // Alpha blending with source alpha, alpha test from 1, no culling, depth test off with writes on, stage
        // 0 colour from the texture and alpha = texture x vertex, sampler 0 wrapped and linear.
        d->ApplyStandingState();
        d->SetRenderState(platform::RS::SeparateAlphaBlendEnable, 0);
        d->SetRenderState(platform::RS::Lighting, 0);
        d->SetRenderState(platform::RS::Ambient, kStandingAmbient);
        d->SetRenderState(platform::RS::MultisampleAntialias, multisampleOn_ ? 1 : 0);
    }
    const Vec3 light = Vec3(1.0f, -1.0f, 1.0f).Normalized();
    lightDirection_ = Vec4{light.x, light.y, light.z, 1.0f};
    ambient_ = Vec3(0.5f, 0.5f, 0.5f);
    lightColor_ = Vec3(0.5f, 0.5f, 0.5f);
    fogColor_ = Vec3(1.0f, 1.0f, 1.0f);
    fogRange_[0] = 0.0f;
    fogRange_[1] = 5000.0f;
    if (basicEffect_) basicEffect_->OnResetDevice();
    ResetPasses();
    Effects().OnResetDevice();
    // A copy, so a callback that registers or removes callbacks does not disturb the walk.
    const std::vector<Callback> callbacks = resetCallbacks_;
    for (Callback callback : callbacks) callback();
}

void RenderManager::OnLostDevice() {
    DropHeldFrame();
    if (basicEffect_) basicEffect_->OnLostDevice();
    LosePasses();
    // The encoded capture stays, so a thumbnail taken before the loss can still be written.
    captureTexture_.reset();
    Effects().OnLostDevice();
    const std::vector<Callback> callbacks = lostCallbacks_;
    for (Callback callback : callbacks) callback();
}

void RenderManager::AddLostCallback(Callback callback) { lostCallbacks_.push_back(callback); }
void RenderManager::AddResetCallback(Callback callback) { resetCallbacks_.push_back(callback); }

void RenderManager::RemoveLostCallback(Callback callback) {
    const auto it = std::find(lostCallbacks_.begin(), lostCallbacks_.end(), callback);
    if (it != lostCallbacks_.end()) lostCallbacks_.erase(it);
}

void RenderManager::RemoveResetCallback(Callback callback) {
    const auto it = std::find(resetCallbacks_.begin(), resetCallbacks_.end(), callback);
    if (it != resetCallbacks_.end()) resetCallbacks_.erase(it);
}

// ---- frame ----

bool RenderManager::BeginFrame() {
    frameScreenEffect_ = kScreenEffectNone;
    showingHeld_ = keepingHeld_ = false;
    if (!device_) return false;
    const bool ok = device_->CheckDevice();
    if (screenEffectMode_ != kScreenEffectNone && !device_->IsDeviceLost()) {
        screenEffectMode_ &= ~kScreenEffectPending;
        BeginScreenEffectPass(screenEffectMode_);
        frameScreenEffect_ = screenEffectMode_;
    }
    if (!ok) return false;
    if (shadowOn_) BeginShadowPass();
    if (!(bloomOn_ && BeginBrightnessPass())) device_->BeginFrame();
    return true;
}

void RenderManager::EndFrame() {
    if (!device_) return;
    if (showingHeld_) {
        // The kept picture stands for the passes and the main pass (up to its hold line, from which the main
        // pass is drawn over it): the post pass is drawn over that (from its own line, when the picture was
        // taken there).
        if (heldAtLine_) ObjectManager::Instance().DrawFromHoldLine();
        if (heldAtPostLine_)
            ObjectManager::Instance().DrawPostPassFromHoldLine();
        else
            ObjectManager::Instance().DrawPostPass();
        Effects().DrawPost();
        device_->Present();
        return;
    }
    // A frame begun in the bloom targets is finished from them even when bloom was switched off while it was
    // drawn: otherwise the frame, and every later one, would stay in the pass's target and never be shown.
    if (IsBrightnessActive()) FinishBrightnessPass();
    // The effect whose begin step ran this frame ends it, even when the mode was cleared while the frame was
    // drawn; a mode requested meanwhile begins with the next frame.
    if (frameScreenEffect_ != kScreenEffectNone) EndScreenEffectPass(frameScreenEffect_);
    frameScreenEffect_ = kScreenEffectNone;
    if (shadowOn_) EndShadowPass();
    if (keepingHeld_ && heldAtPostLine_) {
        ObjectManager::Instance().DrawPostPass([this] { KeepHeldFrame(); });
    } else {
        if (keepingHeld_) KeepHeldFrame();
        ObjectManager::Instance().DrawPostPass();
    }
    keepingHeld_ = false;
    Effects().DrawPost();
    device_->Present();
}

bool RenderManager::DrawFrame() {
    frameScreenEffect_ = kScreenEffectNone;
    showingHeld_ = keepingHeld_ = false;
    if (!device_) return false;
    if (BeginHeldFrame()) {
        EndFrame();
        return true;
    }
    // A hold line of the main pass takes the picture as the main pass reaches it; otherwise it is taken as the
    // post pass reaches its line, or at the main pass's end (EndFrame).
    const bool keepAtLine = keepingHeld_ && heldAtLine_;
    const bool keep = keepingHeld_ && !keepAtLine;
    if (!BeginFrame()) return false;
    keepingHeld_ = keep;
    if (keepAtLine)
        ObjectManager::Instance().Draw([this] { KeepHeldFrame(); });
    else
        ObjectManager::Instance().Draw();
    EndFrame();
    return true;
}

void RenderManager::SetFrameHold(bool on) {
    holdOn_ = on;
    if (!on) DropHeldFrame();
}

void RenderManager::DropHeldFrame() {
    heldValid_ = false;
    if (!heldFrame_) return;
    LoadingScreen::LockGuard lock;
    heldFrame_.reset();
}

bool RenderManager::BeginHeldFrame() {
    heldAtLine_ = heldAtPostLine_ = false;
    if (!holdOn_) return false;
    platform::RenderDevice* d = GetDevice();
    bool still = false;
    uint64_t signature = ObjectManager::Instance().MainPassSignature(&still);
    // The passes change the picture of the same objects.
    signature = signature * 1099511628211ull ^ ((shadowOn_ ? 1u : 0u) | (bloomOn_ ? 2u : 0u));
    // Bloom adds the glow of the whole main pass at the frame's end, after the line: a picture taken at the
    // line would lack it.
    heldAtLine_ = ObjectManager::Instance().HoldLine() != nullptr;
    heldAtPostLine_ = !heldAtLine_ && ObjectManager::Instance().PostHoldLine() != nullptr;
    if (!d || !still || (heldAtLine_ && bloomOn_) || screenEffectMode_ != kScreenEffectNone ||
        device_->IsDeviceLost() || d->discardingOutput() || !device_->CheckDevice()) {
        DropHeldFrame();
        return false;
    }
    platform::Texture* back = d->BackBuffer();
    if (heldFrame_ && (heldFrame_->width() != back->width() || heldFrame_->height() != back->height()))
        DropHeldFrame();
    // A change under the hold keeps the texture for the next picture: only its pixels are stale.
    if (signature != heldSignature_) heldValid_ = false;
    if (!heldValid_) {
        frameSignature_ = signature;
        keepingHeld_ = true;
        return false;
    }
    device_->BeginFrame();
    if (!d->StretchRect(heldFrame_.get(), nullptr, back, nullptr, platform::TFilter::Point)) {
        // Nothing was drawn yet but the clear: the frame is drawn whole instead.
        DropHeldFrame();
        return false;
    }
    showingHeld_ = true;
    return true;
}

void RenderManager::KeepHeldFrame() {
    platform::RenderDevice* d = GetDevice();
    if (!d || d->discardingOutput()) return;
    platform::Texture* back = d->BackBuffer();
    if (!heldFrame_ || heldFrame_->width() != back->width() || heldFrame_->height() != back->height()) {
        LoadingScreen::LockGuard lock(d);
        heldFrame_ = d->CreateTexture(back->width(), back->height(), platform::TextureFormat::A8R8G8B8, true);
    }
    if (!heldFrame_ || !d->StretchRect(back, nullptr, heldFrame_.get(), nullptr, platform::TFilter::Point)) {
        DropHeldFrame();
        return;
    }
    heldSignature_ = frameSignature_;
    heldValid_ = true;
}

bool RenderManager::BeginSimpleFrame() {
    if (!device_ || !device_->CheckDevice()) return false;
    // The loading screen's worker runs this while the main thread loads a scene and sets its cameras: the
    // frame is cleared and begun on the worker's context, and the camera products (which the device
    // wrapper's BeginFrame would recompute) are left to the main thread's frames.
    if (platform::RenderDevice* d = GetDevice()) {
        d->Clear(platform::kClearTarget | platform::kClearZBuffer, device_->GetClearColor(), 1.0f, 0);
        d->BeginScene();
    }
    return true;
}

void RenderManager::PresentOnly() {
    if (device_) device_->Present();
}

bool RenderManager::SetScreenEffect(uint32_t mode) {
    if (mode == kScreenEffectNone) {
        screenEffectMode_ = kScreenEffectNone;
        return false;
    }
    if (screenEffectMode_ != kScreenEffectNone) return false;
    screenEffectMode_ = mode | kScreenEffectPending;
    return true;
}

void RenderManager::FogOn() {
    fogOn_ = true;
    if (basicEffect_) basicEffect_->SetTechnique(fogShader_);
}

void RenderManager::FogOff() {
    fogOn_ = false;
    if (basicEffect_) basicEffect_->SetTechnique(defShader_);
}

void RenderManager::SetMultisample(bool on) {
    multisampleOn_ = on && device_ && device_->IsMultisampleAvailable();
    if (platform::RenderDevice* d = GetDevice()) d->SetRenderState(platform::RS::MultisampleAntialias, multisampleOn_);
}

void RenderManager::SetLightDirection(const Vec3& direction) {
    const Vec3 n = direction.Normalized();
    lightDirection_ = Vec4{n.x, n.y, n.z, 1.0f};
}

// ---- models ----

MDL_ID RenderManager::AddModel(std::unique_ptr<Model> model) {
    if (!model) {
        SystemLog::Instance().Printf("RenderManager::CreateModel Error::no room for model %d",
                                     static_cast<int>(lastModelId_ + 1));
        return kNoModel;
    }
    models_[++lastModelId_] = std::move(model);
    return lastModelId_;
}

MDL_ID RenderManager::CreateModel3D(SxMesh* mesh) { return AddModel(std::unique_ptr<Model>(new Model3D(mesh))); }

MDL_ID RenderManager::CreateModel2D(float halfWidth, float halfHeight, float vTop, float vBottom, float uLeft,
                                    float uRight) {
    std::unique_ptr<Model2D> model(new Model2D());
    if (model) model->SetCenteredQuad(halfWidth, halfHeight, vTop, vBottom, uLeft, uRight);
    return AddModel(std::move(model));
}

MDL_ID RenderManager::CreateModel2DTopLeft(float width, float height, float vLow, float vHigh, float uLow,
                                           float uHigh) {
    std::unique_ptr<Model2D> model(new Model2D());
    if (model) model->SetCornerQuad(width, height, vLow, vHigh, uLow, uHigh);
    return AddModel(std::move(model));
}

MDL_ID RenderManager::CreateModel2DBottom(float halfWidth, float halfHeight, float vTop, float vBottom, float uLeft,
                                          float uRight) {
    std::unique_ptr<Model2D> model(new Model2D());
    if (model) model->SetBottomQuad(halfWidth, halfHeight, vTop, vBottom, uLeft, uRight);
    return AddModel(std::move(model));
}

Model* RenderManager::GetModel(MDL_ID id) const {
    const auto it = models_.find(id);
    return it == models_.end() ? nullptr : it->second.get();
}

Model* RenderManager::FindModelOrReport(MDL_ID id) const {
    Model* model = GetModel(id);
    if (!model) ReportMissingModel();
    return model;
}

void RenderManager::DrawVertexArray(Model* model) {
    platform::RenderDevice* d = GetDevice();
    void* vertices = model ? model->GetVertices() : nullptr;
    if (!d || !vertices) return;
    d->SetFVF(model->GetFVF());
    d->DrawPrimitiveUP(model->GetPrimitiveType(), model->GetPrimitiveCount(), vertices, model->GetStride());
}

bool RenderManager::TintQuad(Model* model, uint32_t argb) {
    // Only the 2D quad layout has its colour word right after the three position floats.
    if (model->GetFVF() != platform::kFvfXyzDiffuseTex1 || model->GetStride() != sizeof(Vertex2D)) return false;
    auto* bytes = static_cast<uint8_t*>(model->GetVertices());
    if (!bytes) return false;
    for (uint32_t i = 0; i < model->GetVertexCount(); ++i)
        std::memcpy(bytes + i * sizeof(Vertex2D) + offsetof(Vertex2D, color), &argb, sizeof(argb));
    return true;
}

void RenderManager::DrawModelById(MDL_ID id) { DrawVertexArray(FindModelOrReport(id)); }

void RenderManager::DrawModelAlpha(MDL_ID id, float alpha) {
    // Outside 0..1 the byte would wrap (1.2 would draw almost transparent): held to the range instead.
    if (!(alpha > 0.0f)) alpha = 0.0f;
    if (alpha > 1.0f) alpha = 1.0f;
    const uint32_t a = static_cast<uint32_t>(alpha * 255.0f) & 0xFFu;
    DrawTinted(id, a << 24, "DrawModelAlpha");
}

void RenderManager::DrawModelColor(MDL_ID id, uint32_t argb) { DrawTinted(id, argb, "DrawModelColor"); }

void RenderManager::DrawTinted(MDL_ID id, uint32_t argb, const char* caller) {
    Model* model = FindModelOrReport(id);
    if (!model) return;
    if (!TintQuad(model, argb)) {
        SystemLog::Instance().Printf("RenderManager::%s Error::MDL_ID %d is not a 2D quad", caller,
                                     static_cast<int>(id));
        return;
    }
    DrawVertexArray(model);
    TintQuad(model, kModelNeutralColor);
}

void RenderManager::DrawModel(Model* model) { DrawVertexArray(model); }

void RenderManager::DrawModel3D(MDL_ID id) {
    Model* model = FindModelOrReport(id);
    if (!model) return;
    if (bloomOn_ && DrawThroughBrightnessPass(model, false)) return;
    DrawBasic(model);
}

void RenderManager::DrawModel3DShadowed(MDL_ID id) {
    if (!bloomOn_) {
        DrawModel3DReceiveShadow(id);
        return;
    }
    Model* model = FindModelOrReport(id);
    if (!model) return;
    if (DrawThroughBrightnessPass(model, true)) return;
    if (shadowOn_ && DrawThroughShadowPass(model, true)) return;
    DrawBasic(model);
}

void RenderManager::DrawModel3DReceiveShadow(MDL_ID id) {
    Model* model = FindModelOrReport(id);
    if (!model) return;
    if (shadowOn_ && DrawThroughShadowPass(model, true)) return;
    DrawBasic(model);
}

bool RenderManager::DrawsOrderFree(MDL_ID id) const {
    const Model* model = GetModel(id);
    const platform::RenderDevice* device = GetDevice();
    return model && device && model->DrawsOrderFree(*device);
}

void RenderManager::DrawModel3DBasic(MDL_ID id) {
    if (Model* model = FindModelOrReport(id)) DrawBasic(model);
}

void RenderManager::DrawBasic(Model* model) {
    if (!basicEffect_ || !GetDevice()) return;
    if (!basicEffect_->Begin(nullptr)) return;
    Effect& e = *basicEffect_;
    e.SetMatrix(worldParam_, world_);
    e.SetMatrix(wvpParam_, worldViewProjection_);
    e.SetVector(lightParam_, lightDirection_);
    e.SetVector(cameraPosParam_, eyePosition_);
    e.SetVector(ambientParam_, Vec4{ambient_.x, ambient_.y, ambient_.z, 1.0f});
    e.SetVector(lightColorParam_, Vec4{lightColor_.x, lightColor_.y, lightColor_.z, 1.0f});
    e.SetVector(fogColorParam_, Vec4{fogColor_.x, fogColor_.y, fogColor_.z, 1.0f});
    e.SetFloatArray(fogNearFarParam_, fogRange_, 2);
    if (e.BeginPass(0)) {
        meshClip_ = &worldViewProjection_;
        model->Draw();
        meshClip_ = nullptr;
        e.EndPass();
    }
    e.End();
}

void RenderManager::DrawModelShadowed(MDL_ID id) {
    Model* model = FindModelOrReport(id);
    if (!model) return;
    if (shadowOn_ && DrawThroughShadowPass(model, false)) return;
    DrawVertexArray(model);
}

void RenderManager::DrawShadowCaster3D(MDL_ID id) {
    if (!shadowOn_ || !device_ || device_->IsDeviceLost()) return;
    if (Model* model = FindModelOrReport(id)) DrawShadowCasterThroughPass(model, true, false);
}

void RenderManager::DrawShadowCaster(MDL_ID id) {
    if (!shadowOn_ || !device_ || device_->IsDeviceLost()) return;
    if (Model* model = FindModelOrReport(id)) DrawShadowCasterThroughPass(model, false, false);
}

void RenderManager::DrawSceneryShadowCaster3D(MDL_ID id) {
    if (!shadowOn_ || !device_ || device_->IsDeviceLost()) return;
    if (Model* model = FindModelOrReport(id)) DrawShadowCasterThroughPass(model, true, true);
}

void RenderManager::DrawSceneryShadowCaster(MDL_ID id) {
    if (!shadowOn_ || !device_ || device_->IsDeviceLost()) return;
    if (Model* model = FindModelOrReport(id)) DrawShadowCasterThroughPass(model, false, true);
}

// ---- transforms ----

void RenderManager::SetWorld2D(const Matrix& m) {
    world_ = device_ ? MatrixMultiply(m, *device_->GetViewProjection2D()) : m;
    if (platform::RenderDevice* d = GetDevice())
        d->SetTransform(platform::RenderDevice::TransformType::World, &world_.m[0][0]);
}

void RenderManager::SetWorld3D(const Matrix& m) {
    SetWorldThrough(m, device_ ? device_->GetViewProjection() : nullptr);
}

void RenderManager::SetWorldOrtho(const Matrix& m) {
    SetWorldThrough(m, device_ ? device_->GetScreenViewProjection() : nullptr);
}

void RenderManager::SetWorldThrough(const Matrix& m, const Matrix* camera) {
    world_ = m;
    worldViewProjection_ = camera ? MatrixMultiply(m, *camera) : m;
    if (platform::RenderDevice* d = GetDevice())
        d->SetTransform(platform::RenderDevice::TransformType::World, &worldViewProjection_.m[0][0]);
}

Vec2 RenderManager::ProjectPerspective(const Matrix& world, const Vec3& point) const {
    return device_ ? Project(world, point, *device_->GetViewProjection()) : Vec2();
}

Vec2 RenderManager::ProjectOrtho(const Matrix& world, const Vec3& point) const {
    return device_ ? Project(world, point, *device_->GetScreenViewProjection()) : Vec2();
}

Vec2 RenderManager::Project(const Matrix& world, const Vec3& point, const Matrix& camera) const {
    const Matrix m = MatrixMultiply(MatrixMultiply(world, camera), *device_->GetScreenMatrix());
    const Vec4 p = Vec3Transform(point, m);
    return Vec2(p.x / p.w, p.y / p.w);
}

// ---- release and capture ----

void RenderManager::DeleteModels() { models_.clear(); }

void RenderManager::ReleaseModels() {
    lastModelId_ = 0;
    DeleteModels();
    ReleaseCapture();
    Effects().DestroyAll();
}

void RenderManager::ReleaseCapture() {
    {
        // A scene's end releases the capture while the loading screen's worker already draws.
        LoadingScreen::LockGuard lock;
        captureTexture_.reset();
    }
    captureBuffer_.clear();
    captureBuffer_.shrink_to_fit();
}

void RenderManager::CaptureScreen(float scale) {
    ReleaseCapture();
    platform::RenderDevice* d = GetDevice();
    if (!d) return;
    platform::Texture* back = d->BackBuffer();
    const float w = static_cast<float>(back->width()) * scale;
    const float h = static_cast<float>(back->height()) * scale;
    // A scale that makes a size below one pixel or beyond the device's limit leaves no capture.
    const int width = w >= 1.0f && w < 65536.0f ? static_cast<int>(w) : 0;
    const int height = h >= 1.0f && h < 65536.0f ? static_cast<int>(h) : 0;
    {
        LoadingScreen::LockGuard lock(d);
        captureTexture_ = d->CreateTexture(width, height, platform::TextureFormat::A8R8G8B8, true);
    }
    if (!captureTexture_) {
        SystemLog::Instance().Printf("RenderManager::CaptureScreen Error::no %d x %d capture (scale %g)", width, height,
                                     static_cast<double>(scale));
        return;
    }
    std::vector<uint32_t> argb(static_cast<size_t>(width) * height);
    if (!d->StretchRect(back, nullptr, captureTexture_.get(), nullptr, platform::TFilter::Point) ||
        !d->ReadPixels(captureTexture_.get(), 0, 0, width, height, argb.data())) {
        SystemLog::Instance().Printf("%s", "RenderManager::CaptureScreen Error::the back buffer cannot be read");
        return;
    }
    // The back buffer's alpha is whatever the last draws left there; the picture is stored opaque, so that a
    // save thumbnail loads back as the screen looked.
    std::vector<uint8_t> rgba(argb.size() * 4);
    for (size_t i = 0; i < argb.size(); ++i) {
        rgba[4 * i + 0] = static_cast<uint8_t>(argb[i] >> 16);
        rgba[4 * i + 1] = static_cast<uint8_t>(argb[i] >> 8);
        rgba[4 * i + 2] = static_cast<uint8_t>(argb[i]);
        rgba[4 * i + 3] = 0xFF;
    }
    captureBuffer_ = WriteBmp32(rgba.data(), width, height);
}

bool RenderManager::WriteCaptureFile(const std::string& path) {
    if (captureBuffer_.empty()) return false;
    if (!platform::WriteFileAtomic(path, captureBuffer_)) {
        SystemLog::Instance().Printf("RenderManager::WriteCaptureFile Error::%s cannot be written", path.c_str());
        return false;
    }
    return true;
}

}  // namespace kovolib
