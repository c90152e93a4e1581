/*
 * Shows a picture that fades by its own frame count and then removes itself. SetPicture supplies
 * texture and quad; until then Draw does nothing, though the frames already count.
 */
#include "game/action/NameTelop.h"

#include <algorithm>

#include "game/widget/WidgetDraw.h"

namespace palvo::action {

void NameTelop::Init() {
    position_.Clear();
    frame_ = 0;
}

void NameTelop::SetPicture(const std::string& path) {
    texture_ = kovolib::TextureManager::Instance().Load(path);
    model_ = kovolib::RenderManager::Instance().CreateModel2D(125.0f, 250.0f, 0.0f, 1.0f, 0.0f, 1.0f);
}

float NameTelop::AlphaAt(int32_t frame) {
    const float n = static_cast<float>(frame);
    // Frame 60 gives 1 - 60/120 = 0.5, and on the way out frame 270 gives 1 - 30/60 = 0.5.
    if (frame <= 120) return 1.0f - std::min(1.0f, (120.0f - n) / 120.0f);
    if (frame < 240) return 1.0f;
    return 1.0f - std::max(0.0f, (n - 240.0f) / 60.0f);
}

void NameTelop::Update() {
    if (++frame_ > kLifeFrames) Kill();
}

void NameTelop::Draw() {
    if (model_ == kovolib::kNoModel) return;
    kovolib::RenderManager& renderer = kovolib::RenderManager::Instance();
    renderer.SetWorld2D(kovolib::MatrixTranslation(position_.x, position_.y, position_.z));
    SetWidgetTexture(texture_);
    renderer.DrawModelAlpha(model_, AlphaAt(frame_));
}

}  // namespace palvo::action
