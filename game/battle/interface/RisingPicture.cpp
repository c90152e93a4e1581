/*
 * Floats a picture up from a unit: Begin fixes the start point, each Update moves it by a step
 * that depends on the counter, and DrawPicture draws it where it then stands.
 */
#include "game/battle/interface/RisingPicture.h"

#include "game/battle/interface/HudDraw.h"

namespace palvo::battle {

void RisingPicture::Begin(float depth) {
    frameCounter_ = 0;
    if (const kovolib::Object* owner = GetOwner()) {
        // Read once, so the picture does not follow an owner that moves later.
        position_.Set(owner->GetHitCentre().x, owner->GetHitCentre().y + 20.0f, depth);
    } else {
        position_.Set(0.0f, 0.0f, depth);
    }
}

void RisingPicture::Update() {
    const int32_t n = ++frameCounter_;
    if (n < 20) {
        position_.y -= 0.15f * static_cast<float>(n);
    } else if (n < 30) {
        position_.y += 0.02f * static_cast<float>(n);
    }
    if (n >= kLifeUpdates) Kill();
}

void RisingPicture::DrawPicture(kovolib::TEX_ID picture, kovolib::ModelRect* rect) const {
    DrawScreenRect(picture, rect, position_.x, position_.y);
}

void RisingPicture::MakeRect(kovolib::ModelRect*& rect) {
    if (!rect) rect = NewCentredScreenRect(128.0f, 32.0f);
}

}  // namespace palvo::battle
