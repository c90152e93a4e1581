#pragma once
// The shadow-map pass. Every frame with shadows on starts by drawing the depth of the shadow casters, seen
// from a light camera with an orthographic projection, into a 1024 x 1024 float map; receivers are then drawn
// with the map and the light's view-projection, darkened where a caster lies nearer the light.
//
// Casters are of two kinds. The scenery (a place's ground, walls and front) stands still: it is drawn into a
// map of its own, kept from frame to frame and drawn again only when the light or any scenery caster changed
// (its model, world matrix, texture or alpha test). Every frame that map is copied into the frame's map and
// the casters that may move are added over it, each texel keeping the nearest depth, which is the map drawing
// every caster each frame would give. The casters are walked three times in a begin step (the scenery's key,
// the scenery when it changed, the moving casters), so an object's draw-shadow slot must only draw.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/base/Math.h"
#include "engine/render/passes/RenderPass.h"

namespace platform {
class DepthSurface;
class Texture;
}  // namespace platform

namespace kovolib {

class ShadowMapPass : public RenderPass {
public:
    static constexpr int kMapSize = 1024;
    static constexpr int kParameterCount = 9;

    ShadowMapPass() = default;
    ~ShadowMapPass() override;

    // Loads the effect (no technique selected); true.
    bool Create(GraphicsDevice* device, RenderPassHost* host);
    void SetLightPosition(float x, float y, float z) { lightPosition_.Set(x, y, z); }
    void SetLightTarget(float x, float y, float z) { lightTarget_.Set(x, y, z); }
    void SetNear(float value) { near_ = value; }
    void SetFar(float value) { far_ = value; }
    // The map covers 1024 x scale world units square.
    void SetOrthoScale(float value) { scale_ = value; }

    // The effect's reset step; the map is made at the pass's first use.
    void OnResetDevice();
    // The effect's lost step; the map and its depth surface go.
    void OnLostDevice();
    void Release();
    // Makes the map and its depth surface when missing (nothing without the effect); then IsReady.
    bool MakeTargets();
    // Lets the map and its depth surface go; the next begin step makes them again.
    void ReleaseTargets();

    // The effect and its techniques were loaded: without them the pass stays off.
    bool IsLoaded() const override {
        return effect_ && shadowTechnique_ != kNoHandle && sceneTechnique_ != kNoHandle &&
               sceneLightTechnique_ != kNoHandle;
    }
    // Loaded, with the map and its depth surface: the pass can run.
    bool IsReady() const;

    // Hands the light and the frame's values to the effect and draws the casters into the map; leaves the
    // technique for 2D receivers selected. While the light still looks at itself (position equal to target)
    // there is no light direction: the casters are skipped and receivers see no shadow.
    void Begin();
    void End() {}
    // Which casters a draw belongs to (see above). Scenery models keep their vertices while they are drawn.
    enum class CasterKind { Moving, Scenery };
    // A caster's depth into the map (called from the objects' draw-shadow slots during Begin).
    void DrawCaster(Model* model, CasterKind kind = CasterKind::Moving);
    void DrawCaster2D(Model* model, CasterKind kind = CasterKind::Moving);
    // Receivers: a 3D model lit by the light, a 2D model with the technique in force.
    void DrawModel(Model* model);
    void DrawModel2D(Model* model);

    const Matrix& GetLightViewProjection() const { return lightViewProjection_; }
    platform::Texture* GetShadowMap() const { return map_.get(); }
    const Vec3& GetLightPosition() const { return lightPosition_; }
    const Vec3& GetLightTarget() const { return lightTarget_; }
    float GetNear() const { return near_; }
    float GetFar() const { return far_; }
    float GetOrthoScale() const { return scale_; }
    Effect* GetEffect() const { return effect_.get(); }
    // Test inspection: how many times the scenery's map has been drawn.
    uint64_t sceneryDraws() const { return sceneryDraws_; }
    // Test inspection: the texels the last begin step copied from the scenery's map into the frame's map.
    uint64_t restoredTexels() const { return restoredTexels_; }

private:
    // What the casters' walk in progress does with each caster.
    enum class Walk { None, Key, Scenery, Moving };
    void DrawReceiver(Model* model, bool lit);
    // The casters into the map: the scenery's map brought up to date, copied in, the moving casters added.
    void DrawCasters(platform::RenderDevice* d);
    // One walk of the casters with the shadow technique begun.
    void WalkCasters(platform::RenderDevice* d, Walk walk);
    // Whether the walk in progress draws the caster; the key walk records a scenery caster instead.
    bool TakesCaster(Model* model, bool is3D, CasterKind kind);
    void AppendKey(const void* bytes, size_t size);
    // Widens the part of the map the moving casters drew over by the caster's texels (a mesh's by the box of
    // its vertices as its draw placed them); a caster whose vertices or bounds are not at hand counts as all of
    // it.
    void AddMovedArea(Model* model, bool is3D);

    EffectHandle shadowTechnique_ = kNoHandle;
    EffectHandle sceneTechnique_ = kNoHandle;
    EffectHandle sceneLightTechnique_ = kNoHandle;
    EffectHandle parameters_[kParameterCount] = {};
    std::unique_ptr<platform::Texture> map_;
    std::unique_ptr<platform::DepthSurface> depth_;
    std::unique_ptr<platform::Texture> sceneryMap_;
    // The light and the scenery casters the scenery's map was drawn with, and those of this frame's walk.
    std::vector<uint8_t> sceneryKey_;
    std::vector<uint8_t> walkKey_;
    bool sceneryDrawn_ = false;
    // The frame's map is the scenery's map but for the texels in movedArea_ (or anywhere, with movedAll_), where
    // the last frame's moving casters were added; only that part is copied again.
    bool mapHoldsScenery_ = false;
    bool movedAll_ = false;
    int movedArea_[4] = {0, 0, 0, 0};  // left, top, right, bottom in texels; empty when right <= left
    uint64_t sceneryDraws_ = 0;
    uint64_t restoredTexels_ = 0;
    std::vector<Vec3> movedPoints_;  // kept for its storage
    Walk walk_ = Walk::None;
    Vec3 lightPosition_;
    Vec3 lightTarget_;
    float near_ = 1.0f;
    float far_ = 2000.0f;
    float scale_ = 1.0f;
    Matrix lightViewProjection_;
    bool unsetLightLogged_ = false;
};

}  // namespace kovolib
