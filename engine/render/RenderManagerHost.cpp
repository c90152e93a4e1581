/*
 * Forwards each call of the render-pass interface to the engine's singletons: frame values, world
 * transforms and model draws to the render manager, the shadow pass to the object manager,
 * textures to the texture manager. The host holds no data of its own, so a getter shows whatever
 * the render manager holds at that moment, and a world set through it replaces the one the rest of
 * the renderer uses.
 */
#include "engine/render/RenderManagerHost.h"

#include "engine/render/RenderManager.h"
#include "engine/render/TextureManager.h"
#include "engine/scene/ObjectManager.h"

namespace kovolib {
namespace {

RenderManager& Renderer() { return RenderManager::Instance(); }

}  // namespace

RenderManagerHost& RenderManagerHost::Instance() {
    static RenderManagerHost host;
    return host;
}

const Matrix& RenderManagerHost::GetWorld() const { return Renderer().GetWorld(); }
const Matrix& RenderManagerHost::GetWorldViewProjection() const { return Renderer().GetWorldViewProjection(); }
void RenderManagerHost::SetWorld2D(const Matrix& m) { Renderer().SetWorld2D(m); }
void RenderManagerHost::SetWorldOrtho(const Matrix& m) { Renderer().SetWorldOrtho(m); }
const Vec4& RenderManagerHost::GetLightDirection() const { return Renderer().GetLightDirection(); }
// The render manager hands out a pointer here, as for the ambient colour, so it must not be null.
const Vec4& RenderManagerHost::GetEyePosition() const { return *Renderer().GetEyePosition(); }
const Vec3& RenderManagerHost::GetAmbient() const { return *Renderer().GetAmbient(); }
const Vec3& RenderManagerHost::GetLightColor() const { return Renderer().GetLightColor(); }
const Vec3& RenderManagerHost::GetFogColor() const { return Renderer().GetFogColor(); }

Vec2 RenderManagerHost::GetFogRange() const {
    // Two consecutive floats, near then far: {10, 500} becomes Vec2(10, 500).
    const float* range = Renderer().GetFogNearFar();
    return Vec2(range[0], range[1]);
}

bool RenderManagerHost::IsFogOn() const { return Renderer().IsFogOn(); }
bool RenderManagerHost::IsBeginSceneEnabled() const { return Renderer().IsBeginSceneEnabled(); }
void RenderManagerHost::EnableBeginScene(bool enable) { Renderer().EnableBeginScene(enable); }
void RenderManagerHost::DrawModel(Model* model) { Renderer().DrawModel(model); }
void RenderManagerHost::DrawShadowCasters() { ObjectManager::Instance().DrawShadowPass(); }
void RenderManagerHost::ResetTextures() { TextureManager::Instance().Reset(Renderer().GetDevice()); }

SharedTextureRef RenderManagerHost::LoadSharedTexture(const std::string& path) {
    SharedTextureRef entry;
    // The true asks for a report on failure. The call's result is dropped, so callers test the
    // returned reference, which is false while its generation is 0.
    TextureManager::Instance().LoadShared(path, &entry, true);
    return entry;
}

void RenderManagerHost::ReleaseSharedTexture(SharedTextureRef* entry) { TextureManager::Instance().ReleaseShared(entry); }

platform::Texture* RenderManagerHost::GetSharedTexture(SharedTextureRef entry) const {
    return TextureManager::Instance().GetSharedTexture(entry);
}

}  // namespace kovolib
