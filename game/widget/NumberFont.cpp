/*
 * Forwards the scene object's draw to its number parts, handing over the object's current position
 * before each draw.
 */
#include "game/widget/NumberFont.h"

namespace palvo {

void NumberFont::Init() {
    parts_ = new NumberFontParts();
    position_.Clear();
    AddFlags(kovolib::kFlagPostPass);
}

void NumberFont::OnRemove() {
    delete parts_;
    parts_ = nullptr;
}

void NumberFont::Draw() {
    if (!parts_) return;
    parts_->SetPosition(position_);
    parts_->Draw();
}

}  // namespace palvo
