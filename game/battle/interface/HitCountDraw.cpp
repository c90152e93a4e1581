/*
 * Polls the battle's hit count each update and shows it beside a picture, enlarging the digits for
 * a while after a rise. The shown count doubles as the previous value for detecting that rise, so
 * it is compared first and overwritten afterwards.
 */
#include "game/battle/interface/HitCountDraw.h"

#include "engine/scene/ObjectConstants.h"
#include "game/battle/BattleState.h"
#include "game/battle/interface/HudDraw.h"
#include "game/widget/NumberFontParts.h"

namespace palvo::battle {
namespace {

HudPicture& Picture() {
    static HudPicture picture;
    return picture;
}

}  // namespace

void HitCountDraw::LoadResources() {
    Picture().Load("data/game/interface/HitCount.bmp", 64.0f, 32.0f);
    NumberFontParts::LoadResources();
}

void HitCountDraw::ReleaseResources() { NumberFontParts::ReleaseResources(); }

void HitCountDraw::Init() {
    pulseTimer_ = 0;
    number_ = new NumberFontParts();
    if (number_) number_->SetColor(kStyle);
    shown_ = 0;
    scale_ = kScale;
    offset_ = 0.0f;
    SetPosition(-290.0f, -130.0f, 0.0f);
    AddFlags(kovolib::kFlagPostPass);
}

void HitCountDraw::OnRemove() { DeleteOwned(number_); }

void HitCountDraw::Update() {
    const int32_t count = BattleState::Instance().GetHitCount();
    if (count > shown_) {
        pulseTimer_ = kPulseFrames;
        scale_ = kPulseScale;
    } else if (pulseTimer_ > 0 && --pulseTimer_ == 0) {
        scale_ = kScale;
    }
    shown_ = count;
    if (!number_) return;
    // A negative number shows nothing: the count of 0 clears it.
    number_->SetNumber(shown_ != 0 ? shown_ : -1, scale_, 0, NumberFontParts::kAlignLeft);
    // The digits have their own fixed place and follow only offset_; moving the object shifts the
    // picture alone.
    number_->SetPosition(-210.0f, offset_ - 170.0f, 0.0f);
}

void HitCountDraw::Draw() {
    if (shown_ == 0) return;
    Picture().Draw(kovolib::Vec3(position_.x, position_.y + offset_, position_.z));
    if (number_) number_->Draw();
}

}  // namespace palvo::battle
