/*
 * Plays an animated mesh at an owner object, steered by values packed into the mesh itself.
 * SetMesh decodes those words and builds the model; Update then counts updates, waits out the
 * delay, advances the animation and ends or restarts it, and Draw uses the position Update
 * settled. The model refers to the mesh without owning it, so Init, OnRemove and SetMesh drop the
 * model first.
 */
#include "game/object/Anim3DEffect.h"

#include <bit>

#include "engine/render/RenderManager.h"
#include "engine/render/TextureManager.h"
#include "engine/scene/ObjectConstants.h"

namespace palvo {

MeshPlayWords ReadMeshPlayWords(const kovolib::SxMesh& mesh) {
    const uint32_t* w = mesh.companionWords();
    MeshPlayWords words;
    words.followMode = w[0];
    // The words are unsigned integers, so the offset is recovered by reinterpreting their bits; a
    // plain conversion would turn 1.0f, stored as 0x3F800000, into 1065353216.
    words.offset = kovolib::Vec3(std::bit_cast<float>(w[6]), std::bit_cast<float>(w[7]), std::bit_cast<float>(w[8]));
    // A delay word beyond the int range reads as a start that never comes.
    words.startDelay = w[9] > 0x7FFFFFFFu ? 0x7FFFFFFF : static_cast<int32_t>(w[9]);
    words.restart = w[10] != 0;
    return words;
}

std::unique_ptr<kovolib::Model3D> NewAnimatingModel(kovolib::SxMesh* mesh) {
    if (!mesh) return nullptr;
    std::unique_ptr<kovolib::Model3D> model(new kovolib::Model3D(mesh));
    if (model) model->SetAnimating(true);
    return model;
}

void Anim3DEffect::Init() {
    owner_ = GetOwner();
    position_ = GetOwner() ? GetOwner()->GetPosition() : kovolib::Vec3();
    basePosition_ = position_;
    model_.reset();
    mesh_.reset();
    words_ = MeshPlayWords();
    frameCount_ = 0;
    rotationY_ = rotationZ_ = 0.0f;
    mirror_ = false;
    AddFlags(kovolib::kFlagPostPass);
}

void Anim3DEffect::OnRemove() {
    model_.reset();
    mesh_.reset();
}

void Anim3DEffect::SetMesh(std::shared_ptr<kovolib::SxMesh> mesh) {
    model_.reset();
    mesh_ = std::move(mesh);
    if (!mesh_) return;
    words_ = ReadMeshPlayWords(*mesh_);
    model_ = NewAnimatingModel(mesh_.get());
    if (kovolib::Object* owner = owner_.Get()) position_ = owner->GetPosition();
}

void Anim3DEffect::Place() {
    if (kovolib::Object* owner = owner_.Get()) position_ = owner->GetPosition() + words_.offset;
    basePosition_ = position_;
}

void Anim3DEffect::Update() {
    ++frameCount_;
    const int32_t delay = words_.startDelay;
    if (frameCount_ > delay) {
        const int64_t played = static_cast<int64_t>(frameCount_) - delay;
        // With delay 10 and a 30-frame mesh, updates 11 to 40 play it. On update 41 played is 31,
        // so the effect dies, or the count returns to 10 and update 42 counts as the first again
        // and places it anew, even in follow mode 0.
        if (mesh_ && played > static_cast<int64_t>(mesh_->frameCount())) {
            if (words_.restart) {
                frameCount_ = delay;
            } else {
                Kill();
            }
        }
        if (model_) model_->AdvanceFrame();
        if (words_.followMode == 1 || frameCount_ - 1 == delay) Place();
    }
    position_ = basePosition_;
}

void Anim3DEffect::Draw() {
    // A count equal to the delay still draws, so the update that restarts the mesh does not blank
    // it for a frame.
    if (!model_ || frameCount_ < words_.startDelay) return;
    kovolib::TextureManager::Instance().SetTex(kovolib::kEmptyTexture);
    kovolib::Matrix world = mirror_ ? kovolib::MatrixScaling(-1.0f, 1.0f, 1.0f) : kovolib::Matrix::Identity();
    world = kovolib::MatrixMultiply(world, kovolib::MatrixRotationY(rotationY_));
    world = kovolib::MatrixMultiply(world, kovolib::MatrixRotationZ(rotationZ_));
    world = kovolib::MatrixMultiply(world, kovolib::MatrixTranslation(position_.x, position_.y, position_.z));
    kovolib::RenderManager::Instance().SetWorld3D(world);
    model_->Draw();
}

}  // namespace palvo
