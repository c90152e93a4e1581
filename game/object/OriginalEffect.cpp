#include "game/object/OriginalEffect.h"

namespace palvo {

void OriginalEffect::Init() {
    EffectBase::Init();
    strip_ = nullptr;
}

void OriginalEffect::Update() {
    EffectBase::Update();
    // The image number wraps on the strip's length; an empty or missing strip has no image to show.
    if (!strip_ || strip_->GetCount() <= 0) return;
    frameCount_ %= strip_->GetCount();
    texture_ = strip_->GetTexture(frameCount_);
    model_ = strip_->GetModel();
}

void OriginalEffect::Draw() {
    if (strip_ && strip_->GetCount() > 0) EffectBase::Draw();
}

}  // namespace palvo
