/*
 * Plays a mesh animation at its owner's position: SetMesh builds the model, Update counts frames
 * and advances it once the start delay has passed, and Draw shows it scaled.
 */
#include "game/object/ViewerAnim3DEffect.h"

#include "engine/render/RenderManager.h"
#include "engine/render/TextureManager.h"

namespace palvo::viewer {

void ViewerAnim3DEffect::Init() {
    owner_ = GetOwner();
    basePosition_ = GetOwner() ? GetOwner()->GetPosition() : kovolib::Vec3();
    position_ = basePosition_;
    scale_ = 1.0f;
    model_.reset();
    offset_ = kovolib::Vec3();
    counter_ = 0;
}

void ViewerAnim3DEffect::OnRemove() {
    model_.reset();
    mesh_.reset();
}

void ViewerAnim3DEffect::SetMesh(std::unique_ptr<kovolib::SxMesh> mesh) {
    // The model was made from a bare pointer to the old mesh, so it goes before that mesh is
    // replaced.
    model_.reset();
    mesh_ = std::move(mesh);
    if (!mesh_) return;
    words_ = ReadMeshPlayWords(*mesh_);
    model_ = NewAnimatingModel(mesh_.get());
}

void ViewerAnim3DEffect::Update() {
    ++counter_;
    if (model_ && counter_ > words_.startDelay) {
        model_->AdvanceFrame();
        kovolib::Object* owner = owner_.Get();
        // With a start delay of 3, the fourth Update is the first to pass; without follow mode 1
        // the position is taken then and kept.
        if (owner && (words_.followMode == 1 || counter_ - 1 == words_.startDelay))
            basePosition_ = owner->GetPosition() + words_.offset;
    }
    position_ = basePosition_ + offset_;
}

void ViewerAnim3DEffect::Draw() {
    if (!model_ || counter_ <= words_.startDelay) return;
    kovolib::TextureManager::Instance().SetTex(kovolib::kEmptyTexture);
    kovolib::RenderManager::Instance().SetWorld2D(kovolib::MatrixMultiply(
        kovolib::MatrixScaling(scale_, scale_, scale_),
        kovolib::MatrixTranslation(position_.x, position_.y, position_.z)));
    model_->Draw();
}

}  // namespace palvo::viewer
