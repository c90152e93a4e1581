/*
 * Draws the casters' depth as seen from the light into a square map, then draws receivers with
 * that map bound. Begin sets the frame's effect values and has the host walk its casters up to
 * three times: to build a key of the scenery, to redraw the scenery's own map if that key changed,
 * and to draw the moving casters over a copy of it. walk_ tells the caster methods which walk is
 * running. The moving casters' area is remembered, so that the next frame restores only that part
 * of the map.
 */
#include "engine/render/passes/ShadowMapPass.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "engine/base/SystemLog.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/Model.h"
#include "engine/render/PassEffect.h"
#include "engine/render/RenderPassHost.h"
#include "platform/RenderDevice.h"

namespace kovolib {
namespace {

// Indexed by the Parameter values below: a name and its enumerator must keep the same position.
const char* const kParameterNames[ShadowMapPass::kParameterCount] = {
    "WorldMatrix", "WVProjMatrix", "LightWPos", "LightVProjMatrix", "LightColor", "Ambient", "CameraPos",
    "FogColor", "FogNearFar"};
enum Parameter {
    kWorldMatrix, kWVProjMatrix, kLightWPos, kLightVProjMatrix, kLightColor, kAmbient, kCameraPos, kFogColor,
    kFogNearFar
};

Vec4 WithOne(const Vec3& v) { return Vec4{v.x, v.y, v.z, 1.0f}; }

// Sends every point to the middle of the map at depth 0, nearer than anything the map can hold: no shadow.
Matrix NoShadow() {
    Matrix m;
    m.m[3][3] = 1.0f;
    return m;
}

}  // namespace

ShadowMapPass::~ShadowMapPass() { Release(); }

// Returns true even without a device or an effect, so the caller has to ask IsLoaded as well, as
// MakePass does. The light matrix gets a usable value before the first Begin.
bool ShadowMapPass::Create(GraphicsDevice* device, RenderPassHost* host) {
    Attach(device, host);
    lightViewProjection_ = NoShadow();
    if (!device_ || !device_->GetDevice()) return true;
    if (LoadPassEffect(device_->GetDevice(), "data/shader/ShadowMap.fxb", "ShadowMap", "No Found Shader File",
                       &effect_) == kPassEffectOk) {
        shadowTechnique_ = effect_->GetTechniqueByName("Shadow");
        sceneTechnique_ = effect_->GetTechniqueByName("Scene");
        sceneLightTechnique_ = effect_->GetTechniqueByName("SceneLight");
        for (int i = 0; i < kParameterCount; ++i) parameters_[i] = effect_->GetParameterByName(kParameterNames[i]);
        // Receivers drawn before the first begin step find the 2D technique, as after every begin step.
        effect_->SetTechnique(sceneTechnique_);
    }
    return true;
}

void ShadowMapPass::OnResetDevice() {
    if (effect_) effect_->OnResetDevice();
}

// Makes only what is missing, so Begin can call it each time and a set that was left incomplete is
// filled in later. A new texture holds no picture yet, hence the flag cleared beside each of the
// two maps.
bool ShadowMapPass::MakeTargets() {
    if (!IsLoaded() || !device_ || !device_->GetDevice()) return IsReady();
    platform::RenderDevice* d = device_->GetDevice();
    if (!map_) {
        map_ = d->CreateTexture(kMapSize, kMapSize, platform::TextureFormat::R32F, true);
        mapHoldsScenery_ = false;
        if (!map_) {
            SystemLog::Instance().Printf("%s", "###Error::ShadowMapPass::OnResetDevice CreateTexture");
            return false;
        }
    }
    if (!depth_) {
        depth_ = d->CreateDepthSurface(kMapSize, kMapSize);
        if (!depth_)
            SystemLog::Instance().Printf("%s", "###Error::ShadowMapPass::OnResetDevice CreateDepthStencilSurface");
    }
    if (!sceneryMap_) {
        sceneryMap_ = d->CreateTexture(kMapSize, kMapSize, platform::TextureFormat::R32F, true);
        sceneryDrawn_ = false;
        if (!sceneryMap_) SystemLog::Instance().Printf("%s", "###Error::ShadowMapPass::OnResetDevice CreateTexture");
    }
    return IsReady();
}

// Both flags describe what the textures hold, so they fall with them. sceneryKey_ may stay, as it
// counts only while sceneryDrawn_ is set.
void ShadowMapPass::ReleaseTargets() {
    map_.reset();
    depth_.reset();
    sceneryMap_.reset();
    sceneryDrawn_ = false;
    mapHoldsScenery_ = false;
}

void ShadowMapPass::OnLostDevice() {
    if (effect_) effect_->OnLostDevice();
    ReleaseTargets();
}

void ShadowMapPass::Release() {
    ReleaseTargets();
    effect_.reset();
}

bool ShadowMapPass::IsReady() const {
    return IsLoaded() && map_ && depth_ && sceneryMap_;
}

// The light matrix is settled before any caster is walked, because the key, the caster draws and
// the moved area depend on it. The render target and depth surface in force are put back
// afterwards. When the targets cannot be made, the effect values and the 2D technique are still
// set.
void ShadowMapPass::Begin() {
    if (!effect_ || !device_ || !device_->GetDevice() || !host_) return;
    platform::RenderDevice* d = device_->GetDevice();
    effect_->SetVector3(parameters_[kLightWPos], lightPosition_);

    // A light camera whose eye is its target has no direction to look in.
    const bool lightSet = !(lightPosition_.x == lightTarget_.x && lightPosition_.y == lightTarget_.y &&
                            lightPosition_.z == lightTarget_.z);
    if (lightSet) {
        unsetLightLogged_ = false;
        const Matrix view = MatrixLookAtLH(lightPosition_, lightTarget_, Vec3(0.0f, 1.0f, 0.0f));
        // scale_ is the world size of one texel: at 0.5, a caster 10 units wide across the light's
        // view covers 20 texels.
        const Matrix projection = MatrixOrthoLH(kMapSize * scale_, kMapSize * scale_, near_, far_);
        lightViewProjection_ = MatrixMultiply(view, projection);
    } else {
        // Logged once for each spell without a direction; a usable light clears the flag again.
        if (!unsetLightLogged_)
            SystemLog::Instance().Printf("%s", "ShadowMapPass::Begin light position equals its target: no shadows");
        unsetLightLogged_ = true;
        lightViewProjection_ = NoShadow();
    }
    effect_->SetMatrix(parameters_[kLightVProjMatrix], lightViewProjection_);

    effect_->SetVector(parameters_[kCameraPos], host_->GetEyePosition());
    effect_->SetVector(parameters_[kAmbient], WithOne(host_->GetAmbient()));
    effect_->SetVector(parameters_[kLightColor], WithOne(host_->GetLightColor()));
    effect_->SetVector(parameters_[kFogColor], WithOne(host_->GetFogColor()));
    const Vec2 fog = host_->GetFogRange();
    const float range[2] = {fog.x, fog.y};
    effect_->SetFloatArray(parameters_[kFogNearFar], range, 2);

    if (MakeTargets()) {
        platform::Texture* savedTarget = d->GetRenderTarget(0);
        platform::DepthSurface* savedDepth = d->GetDepthSurface();
        if (lightSet && effect_->SetTechnique(shadowTechnique_)) {
            DrawCasters(d);
        } else {
            // With no casters to draw, the map is cleared to the farthest depth so that an earlier
            // frame's shadows do not linger. It then no longer matches the scenery map, and the
            // next DrawCasters copies the whole of it.
            d->SetRenderTarget(0, map_.get());
            d->SetDepthSurface(depth_.get());
            d->Clear(platform::kClearTarget | platform::kClearZBuffer, 0xFFFFFFFFu, 1.0f, 0);
            mapHoldsScenery_ = false;
        }
        d->SetRenderTarget(0, savedTarget);
        d->SetDepthSurface(savedDepth);
    }
    // 2D receivers draw with the technique in force: it is always this one after the begin step.
    effect_->SetTechnique(sceneTechnique_);
}

void ShadowMapPass::DrawCasters(platform::RenderDevice* d) {
    // The light matrix opens the key: a moved light changes the depths, so the scenery is redrawn
    // even if no caster changed.
    walkKey_.clear();
    AppendKey(&lightViewProjection_, sizeof(lightViewProjection_));
    // This walk draws nothing: TakesCaster records each scenery caster and refuses them all.
    walk_ = Walk::Key;
    host_->DrawShadowCasters();
    walk_ = Walk::None;
    if (!sceneryDrawn_ || walkKey_ != sceneryKey_) {
        d->SetRenderTarget(0, sceneryMap_.get());
        d->SetDepthSurface(depth_.get());
        d->Clear(platform::kClearTarget | platform::kClearZBuffer, 0xFFFFFFFFu, 1.0f, 0);
        WalkCasters(d, Walk::Scenery);
        // Swapping keeps both buffers' memory in use; the old key left in walkKey_ is cleared at
        // the next call.
        sceneryKey_.swap(walkKey_);
        sceneryDrawn_ = true;
        // The map still shows the former scenery, so the copy below must be a full one.
        mapHoldsScenery_ = false;
        ++sceneryDraws_;
    }
    restoredTexels_ = 0;
    // Outside the area the moving casters covered last time, the map already equals the scenery,
    // so only that area is copied back. The whole map is copied when it does not hold this scenery
    // or when the area could not be worked out.
    if (!mapHoldsScenery_ || movedAll_) {
        d->StretchRect(sceneryMap_.get(), nullptr, map_.get(), nullptr, platform::TFilter::Point);
        restoredTexels_ = static_cast<uint64_t>(kMapSize) * kMapSize;
    } else if (movedArea_[2] > movedArea_[0] && movedArea_[3] > movedArea_[1]) {
        const platform::IntRect area{movedArea_[0], movedArea_[1], movedArea_[2], movedArea_[3]};
        d->StretchRect(sceneryMap_.get(), &area, map_.get(), &area, platform::TFilter::Point);
        // An area from (10, 20) to (110, 70) counts 100 x 50 = 5000 texels.
        restoredTexels_ = static_cast<uint64_t>(movedArea_[2] - movedArea_[0]) * (movedArea_[3] - movedArea_[1]);
    }
    mapHoldsScenery_ = true;
    // Emptied after the restore and before the moving walk, which gathers the area for the next
    // frame's restore.
    movedAll_ = false;
    movedArea_[0] = movedArea_[1] = movedArea_[2] = movedArea_[3] = 0;
    // The moving casters go over the scenery without a depth buffer: the map keeps the nearer depth of the two
    // in each texel, as a depth test would.
    d->SetRenderTarget(0, map_.get());
    d->SetDepthSurface(nullptr);
    const uint32_t blend = d->GetRenderState(platform::RS::AlphaBlendEnable);
    const uint32_t blendOp = d->GetRenderState(platform::RS::BlendOp);
    d->SetRenderState(platform::RS::AlphaBlendEnable, 1);
    // Where the scenery left 0.6 and a moving caster writes 0.4, the texel becomes 0.4; a caster
    // at 0.8 leaves 0.6.
    d->SetRenderState(platform::RS::BlendOp, platform::BlendOp::Min);
    WalkCasters(d, Walk::Moving);
    d->SetRenderState(platform::RS::AlphaBlendEnable, blend);
    d->SetRenderState(platform::RS::BlendOp, blendOp);
}

// Opens the effect once for the whole walk, while each caster opens its own pass inside it. The
// technique must be selected beforehand. Depth testing is switched on for both walks but has a
// surface to work with only in the scenery walk.
void ShadowMapPass::WalkCasters(platform::RenderDevice* d, Walk walk) {
    const bool beginScene = host_->IsBeginSceneEnabled();
    if (beginScene) d->BeginScene();
    effect_->Begin(nullptr);
    d->SetRenderState(platform::RS::ZEnable, 1);
    walk_ = walk;
    host_->DrawShadowCasters();
    walk_ = Walk::None;
    d->SetRenderState(platform::RS::ZEnable, 0);
    effect_->End();
    if (beginScene) d->EndScene();
}

// The key is the casters' raw bytes end to end, compared whole rather than hashed, so a caster
// added, removed or drawn in another order changes it.
void ShadowMapPass::AppendKey(const void* bytes, size_t size) {
    const auto* b = static_cast<const uint8_t*>(bytes);
    walkKey_.insert(walkKey_.end(), b, b + size);
}

// True tells the caller to draw the caster. The scenery and moving walks each take their own kind,
// the key walk takes none, and outside a walk both kinds are drawn.
bool ShadowMapPass::TakesCaster(Model* model, bool is3D, CasterKind kind) {
    switch (walk_) {
        case Walk::Key: {
            if (kind != CasterKind::Scenery) return false;
            // Everything the caster's depth in the map depends on: for a mesh its frame (it sets its own
            // textures and alpha test), for a flat model its vertices, texture and the alpha test in force.
            platform::RenderDevice* d = device_ ? device_->GetDevice() : nullptr;
            AppendKey(&model, sizeof(model));
            AppendKey(&host_->GetWorld(), sizeof(Matrix));
            if (is3D) {
                const auto* mesh = dynamic_cast<const Model3D*>(model);
                // A model that is not a Model3D puts three zeros here.
                const int32_t frame[3] = {mesh ? mesh->frame() : 0, mesh && mesh->visible(),
                                          mesh && mesh->animating()};
                AppendKey(frame, sizeof(frame));
                return false;
            }
            const platform::Texture* texture = d ? d->GetTexture(0) : nullptr;
            const uint32_t states[3] = {d ? d->GetRenderState(platform::RS::AlphaTestEnable) : 0u,
                                        d ? d->GetRenderState(platform::RS::AlphaRef) : 0u,
                                        d ? d->GetRenderState(platform::RS::AlphaFunc) : 0u};
            AppendKey(&texture, sizeof(texture));
            AppendKey(states, sizeof(states));
            // The vertices go in by content, so rewriting them in place also changes the key: four
            // vertices of 24 bytes add 96 bytes.
            if (const void* vertices = model->GetVertices())
                AppendKey(vertices, static_cast<size_t>(model->GetVertexCount()) * model->GetStride());
            return false;
        }
        case Walk::Scenery:
            return kind == CasterKind::Scenery;
        case Walk::Moving:
            if (kind != CasterKind::Moving) return false;
            // A mesh's vertices are placed by its draw (an animated one moves them): its area is taken after.
            if (!is3D) AddMovedArea(model, false);
            return true;
        case Walk::None:
            break;
    }
    return true;
}

// Widens movedArea_, kept as left, top, right, bottom with the last two exclusive, by the texels
// one moving caster can touch. Where no area can be worked out it sets movedAll_, and the next
// frame restores the whole map.
void ShadowMapPass::AddMovedArea(Model* model, bool is3D) {
    // The points whose light-space box holds the caster: a flat model's vertices, or the corners of a mesh's
    // bounds (the light's projection is orthographic, so the corners' box holds every vertex's).
    std::vector<Vec3>& points = movedPoints_;
    points.clear();
    if (is3D) {
        Vec3 low, high;
        if (!model->GetBounds(&low, &high)) {
            movedAll_ = true;
            return;
        }
        if (low.x > high.x || low.y > high.y || low.z > high.z) return;  // no vertices
        // Each bit of the corner number picks low or high on one axis: corner 5 is high x, low y,
        // high z.
        for (int corner = 0; corner < 8; ++corner)
            points.emplace_back(corner & 1 ? high.x : low.x, corner & 2 ? high.y : low.y, corner & 4 ? high.z : low.z);
    } else {
        const auto* bytes = static_cast<const uint8_t*>(model->GetVertices());
        const uint32_t fvf = model->GetFVF();
        // Only untransformed positions can be sent through the world matrix, and three floats need
        // a stride of at least 12 bytes.
        if (!bytes || (fvf & platform::kFvfXyz) == 0 || (fvf & platform::kFvfXyzRhw) != 0 || model->GetStride() < 12) {
            movedAll_ = true;
            return;
        }
        for (uint32_t i = 0; i < model->GetVertexCount(); ++i) {
            float p[3];
            std::memcpy(p, bytes + static_cast<size_t>(i) * model->GetStride(), sizeof(p));
            points.emplace_back(p[0], p[1], p[2]);
        }
    }
    // The points as the shadow technique places them: through the world and the light's orthographic
    // view-projection, then from the map's -1..1 to texels, rows from the top.
    const Matrix toLight = MatrixMultiply(host_->GetWorld(), lightViewProjection_);
    // The box starts inside out, so the points can only widen it.
    float left = kMapSize, top = kMapSize, right = 0.0f, bottom = 0.0f;
    for (const Vec3& point : points) {
        const Vec3 c = Vec3TransformCoord(point, toLight);
        // x = -1 gives column 0 and x = 0.5 gives three quarters of the map's width; y is flipped,
        // so y = 1 gives row 0.
        const float u = (c.x * 0.5f + 0.5f) * kMapSize, v = (0.5f - c.y * 0.5f) * kMapSize;
        if (!std::isfinite(u) || !std::isfinite(v)) {
            movedAll_ = true;
            return;
        }
        left = std::min(left, u);
        right = std::max(right, u);
        top = std::min(top, v);
        bottom = std::max(bottom, v);
    }
    // Two texels more on each side than the vertices reach, for the rasteriser's rounding.
    const auto texel = [](float t) { return static_cast<int>(std::clamp(t, -4.0f, kMapSize + 4.0f)); };
    // A box from 10.4 to 20.2 becomes 8 to 23: rounded outwards to 10 and 21, then widened by two.
    // The clamp comes before the conversion to int, which is undefined for a float out of int's
    // range.
    const int l = std::max(texel(std::floor(left)) - 2, 0), t = std::max(texel(std::floor(top)) - 2, 0);
    const int r = std::min(texel(std::ceil(right)) + 2, kMapSize), b = std::min(texel(std::ceil(bottom)) + 2, kMapSize);
    if (r <= l || b <= t) return;
    // An empty area is replaced, not merged: its zeros would stretch the result to the map's top
    // left corner.
    if (movedArea_[2] <= movedArea_[0] || movedArea_[3] <= movedArea_[1]) {
        movedArea_[0] = l, movedArea_[1] = t, movedArea_[2] = r, movedArea_[3] = b;
        return;
    }
    movedArea_[0] = std::min(movedArea_[0], l);
    movedArea_[1] = std::min(movedArea_[1], t);
    movedArea_[2] = std::max(movedArea_[2], r);
    movedArea_[3] = std::max(movedArea_[3], b);
}

// Runs inside the effect's Begin and End, which WalkCasters supplies. The world matrix is set
// before BeginPass, so it needs no CommitChanges.
void ShadowMapPass::DrawCaster(Model* model, CasterKind kind) {
    if (!effect_ || !model || !TakesCaster(model, true, kind)) return;
    effect_->SetMatrix(parameters_[kWorldMatrix], host_->GetWorld());
    effect_->BeginPass(0);
    model->Draw();
    effect_->EndPass();
    // Taken with the world matrix the draw has just used.
    if (walk_ == Walk::Moving) AddMovedArea(model, true);
}

// Differs from DrawCaster in drawing through the host; the moved area was already taken in
// TakesCaster, before the draw.
void ShadowMapPass::DrawCaster2D(Model* model, CasterKind kind) {
    if (!effect_ || !model || !TakesCaster(model, false, kind)) return;
    effect_->SetMatrix(parameters_[kWorldMatrix], host_->GetWorld());
    effect_->BeginPass(0);
    host_->DrawModel(model);
    effect_->EndPass();
}

// A lit model gets the "SceneLight" technique and draws itself; an unlit one goes through the host
// with the technique in force. The light's values and matrix are those the last Begin set.
void ShadowMapPass::DrawReceiver(Model* model, bool lit) {
    if (!effect_ || !model) return;
    platform::RenderDevice* d = device_->GetDevice();
    // The technique has to be chosen before the effect's Begin.
    if (lit) effect_->SetTechnique(sceneLightTechnique_);
    d->SetTexture(1, map_.get());
    // Fogged as the basic effect fogs the other meshes: only while the renderer's fog is on.
    const Vec2 fog = host_->GetFogRange();
    const float range[2] = {fog.x, fog.y};
    // The largest float as near and far puts the fog's start beyond the scene's distances.
    const float none[2] = {std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
    effect_->SetFloatArray(parameters_[kFogNearFar], host_->IsFogOn() ? range : none, 2);
    effect_->Begin(nullptr);
    effect_->SetMatrix(parameters_[kWorldMatrix], host_->GetWorld());
    effect_->SetMatrix(parameters_[kWVProjMatrix], host_->GetWorldViewProjection());
    effect_->BeginPass(0);
    if (lit)
        model->Draw();
    else
        host_->DrawModel(model);
    effect_->EndPass();
    effect_->End();
    // The map must not stay bound as a texture, since the next Begin makes it a render target
    // again.
    d->SetTexture(1, nullptr);
    // Puts back the technique that DrawModel2D relies on without selecting it.
    if (lit) effect_->SetTechnique(sceneTechnique_);
}

void ShadowMapPass::DrawModel(Model* model) { DrawReceiver(model, true); }

void ShadowMapPass::DrawModel2D(Model* model) { DrawReceiver(model, false); }

}  // namespace kovolib
