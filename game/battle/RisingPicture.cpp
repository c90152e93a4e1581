/*
 * Places a picture once from its owner's hit centre, then moves it by its frame count alone until
 * its life runs out.
 */
#include "game/battle/RisingPicture.h"

namespace palvo::battle {

void RisingPicture::Begin(float depth) {
    frameCounter_ = 0;
    if (const kovolib::Object* owner = GetOwner()) {
        position_.Set(owner->GetHitCentre().x, owner->GetHitCentre().y + 20.0f, depth);
    } else {
        position_.Set(0.0f, 0.0f, depth);
    }
}

void RisingPicture::Update() {
    const int32_t n = ++frameCounter_;
    // Updates 1 to 19 take 28.5 off y in all; 20 to 29 give back 4.9.
    if (n < 20) {
        position_.y -= 0.15f * static_cast<float>(n);
    } else if (n < 30) {
        position_.y += 0.02f * static_cast<float>(n);
    }
    if (n >= kLifeUpdates) Kill();
}

}  // namespace palvo::battle
