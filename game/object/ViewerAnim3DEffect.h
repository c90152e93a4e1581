#pragma once
// A mesh animation drawn through the fixed 2D view with a uniform scale that never ends by itself: the viewer's
// variant of Anim3DEffect. It owns its mesh. No scene of the game makes one. Main thread.
#include <cstdint>
#include <memory>

#include "engine/base/Math.h"
#include "engine/render/Model.h"
#include "engine/render/SxMesh.h"
#include "engine/scene/Object.h"
#include "game/object/Anim3DEffect.h"
#include "game/object/GameObjectKeys.h"

namespace palvo::viewer {

class ViewerAnim3DEffect : public kovolib::Object {
public:
    ViewerAnim3DEffect() : Object(kKindEffect, kUpdateKeyEffect, kDrawKeyWidget) {}

    // At the owner's position, scale 1, no model, no offset.
    void Init() override;
    // Deletes the model and the mesh.
    void OnRemove() override;
    // After the mesh's start delay: animates and follows the owner as the companion says; then the offset.
    void Update() override;
    // Nothing without a model or up to the start delay; else the model in the 2D view, scaled.
    void Draw() override;

    // Takes the mesh and makes an animating model of it (null removes both).
    void SetMesh(std::unique_ptr<kovolib::SxMesh> mesh);
    void SetOffset(const kovolib::Vec3& offset) { offset_ = offset; }
    void SetScale(float scale) { scale_ = scale; }

    int32_t GetCounter() const { return counter_; }
    kovolib::Model3D* GetModel() const { return model_.get(); }

private:
    int32_t counter_ = 0;
    std::unique_ptr<kovolib::SxMesh> mesh_;
    std::unique_ptr<kovolib::Model3D> model_;
    kovolib::Vec3 basePosition_;
    kovolib::Vec3 offset_;
    float scale_ = 1.0f;
    MeshPlayWords words_;
    kovolib::ObjectHandle<kovolib::Object> owner_;
};

}  // namespace palvo::viewer
