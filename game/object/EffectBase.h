#pragma once
// Effects that are ordinary scene objects: a textured quad at a position with a lifetime, drawn additively or
// alpha-blended in the post pass over everything else. The base of the hit sprites (HitEffect) and the strip
// effects (OriginalEffect). Main thread.
#include <cstdint>

#include "engine/base/Math.h"
#include "engine/render/RenderManager.h"
#include "engine/render/TextureManager.h"
#include "engine/scene/Object.h"
#include "game/object/GameObjectKeys.h"

namespace palvo {

class EffectBase : public kovolib::Object {
public:
    // The lifetime's two special values.
    static constexpr int32_t kLiveUntilKilled = 0;
    static constexpr int32_t kLiveWithOwner = -1;  // ends once its owner is dead (or gone from the scene)
    // Draw modes: additive (after Init), alpha-blended; any other value draws nothing.
    static constexpr int32_t kDrawAlpha = 0;
    static constexpr int32_t kDrawAdditive = 1;

    EffectBase() : Object(kKindEffect, kUpdateKeyEffect, kDrawKeyEffect) {}

    // At the owner's position (the origin without one), lifetime 0, additive, unmirrored, scale 1, post pass.
    void Init() override;
    // Counts the frame; kills the effect past a positive lifetime, or with lifetime -1 once its owner is dead.
    void Update() override;
    // The quad with the texture: world = scale (x negated when mirrored) x rotation about z x translation.
    void Draw() override;
    // Empty here; the hit sprites choose their kind with it.
    virtual void SetKind(int32_t kind) { (void)kind; }

    void SetLifetime(int32_t frames) { lifetime_ = frames; }
    void SetMirrorFlag(bool mirror) { mirror_ = mirror; }
    void SetDrawMode(int32_t mode) { drawMode_ = mode; }
    // Additive only: true draws through the camera's orthographic projection, false its perspective.
    void SetScreenFlag(bool screen) { screen_ = screen; }
    void SetAngle(float degrees) { angle_ = degrees; }
    void SetScale(const kovolib::Vec3& scale) { scale_ = scale; }
    void SetLoops(int32_t loops) { loops_ = loops; }

    int32_t GetFrameCount() const { return frameCount_; }
    int32_t GetLifetime() const { return lifetime_; }
    int32_t GetKind() const { return kind_; }
    int32_t GetLoops() const { return loops_; }
    kovolib::TEX_ID GetTexture() const { return texture_; }
    kovolib::MDL_ID GetModel() const { return model_; }
    bool IsMirrored() const { return mirror_; }
    int32_t GetDrawMode() const { return drawMode_; }

protected:
    // The owner while it is in the scene (null after it has gone).
    kovolib::Object* Owner() const { return owner_.Get(); }

    int32_t frameCount_ = 0;
    int32_t kind_ = 0;
    int32_t lifetime_ = 0;
    int32_t loops_ = 0;
    int32_t drawMode_ = kDrawAdditive;
    bool screen_ = false;
    int32_t frameTimer_ = 0;
    kovolib::TEX_ID texture_ = 0;
    int32_t frameIndex_ = 0;
    kovolib::MDL_ID model_ = 0;
    bool mirror_ = false;
    float angle_ = 0.0f;
    kovolib::Vec3 scale_{1.0f, 1.0f, 1.0f};
    kovolib::ObjectHandle<kovolib::Object> owner_;
};

}  // namespace palvo
