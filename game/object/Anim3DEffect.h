#pragma once
// An animated .sx mesh played at its owner: the heal layers and the attack meshes of EffectLauncher. The mesh's
// companion words steer it: word 0 the follow mode (0 placed once when the animation starts, 1 following the
// owner), words 6 to 8 the offset from the owner, word 9 the start delay in updates, word 10 a restart flag
// (start again instead of ending). Pool: 255, reserved by EffectLauncher::LoadMeshes. Main thread.
#include <cstdint>
#include <memory>

#include "engine/base/Math.h"
#include "engine/render/Model.h"
#include "engine/render/SxMesh.h"
#include "engine/scene/Object.h"
#include "game/object/GameObjectKeys.h"

namespace palvo {

// What a mesh's companion words ask of the effect that plays it.
struct MeshPlayWords {
    uint32_t followMode = 0;
    kovolib::Vec3 offset;
    int32_t startDelay = 0;
    bool restart = false;
};
MeshPlayWords ReadMeshPlayWords(const kovolib::SxMesh& mesh);
// A model of the mesh (not owned by it) with its animation on; null for a null mesh or a full graphics heap.
std::unique_ptr<kovolib::Model3D> NewAnimatingModel(kovolib::SxMesh* mesh);

class Anim3DEffect : public kovolib::Object {
public:
    Anim3DEffect() : Object(kKindEffect, kUpdateKeyEffect, kDrawKeyAnim3DEffect) {}

    // At the owner's position, no model, no rotation, unmirrored, post pass.
    void Init() override;
    // Gives the model and the mesh back.
    void OnRemove() override;
    // Waits out the start delay, then animates, placed by the follow mode; past the mesh's last frame it
    // restarts or kills itself.
    void Update() override;
    // Nothing without a model or before the start delay; else the model at the position (mirrored in x).
    void Draw() override;

    // A new model of the mesh, animating, at the owner's position. The effect keeps the mesh alive while its
    // model lives, so a launcher that lets its meshes go never leaves this model without one. Null removes it.
    void SetMesh(std::shared_ptr<kovolib::SxMesh> mesh);
    void SetMirror(bool mirror) { mirror_ = mirror; }
    void SetRotation(float y, float z) {
        rotationY_ = y;
        rotationZ_ = z;
    }

    kovolib::Model3D* GetModel() const { return model_.get(); }
    int32_t GetFrameCount() const { return frameCount_; }
    const kovolib::Vec3& GetBasePosition() const { return basePosition_; }
    bool IsMirrored() const { return mirror_; }

private:
    // Owner position plus the offset, as the base position.
    void Place();

    int32_t frameCount_ = 0;
    std::unique_ptr<kovolib::Model3D> model_;
    std::shared_ptr<kovolib::SxMesh> mesh_;
    kovolib::Vec3 basePosition_;
    float rotationY_ = 0.0f;
    float rotationZ_ = 0.0f;
    bool mirror_ = false;
    MeshPlayWords words_;
    kovolib::ObjectHandle<kovolib::Object> owner_;
};

}  // namespace palvo
