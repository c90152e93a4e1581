/*
 * Moves a unit's HP bar in and out and lets its shown percentage trail the real one. SetMode
 * starts a slide, Update carries it to its end and settles the mode, and the same Update then
 * refreshes the percentages from the unit held by handle.
 */
#include "game/battle/HpMeter.h"

#include "engine/scene/ObjectConstants.h"
#include "game/battle/BattleMath.h"
#include "game/battle/BattleBoard.h"
#include "game/battle/BattleUnit.h"

namespace palvo::battle {
namespace {

constexpr float kSlideStep = 2.0f;
constexpr float kAlphaStep = 0.0666f;

}  // namespace

void HpMeter::Init() {
    frameCounter_ = 0;
    unit_.Reset();
    realPercent_ = 100;
    shownPercent_ = 100;
    offset_ = 0.0f;
    mode_ = kHidden;
    alpha_ = 0.0f;
    SetPosition(-125.0f, kHiddenY, 0.0f);
    AddFlags(kovolib::kFlagPostPass);
}

void HpMeter::SetMode(int32_t mode, float offset) {
    mode_ = mode;
    offset_ = offset;
}

void HpMeter::SetUnit(BattleUnit* unit) { unit_ = unit; }

BattleUnit* HpMeter::GetUnit() const { return unit_.Get(); }

void HpMeter::Update() {
    frameCounter_ = (frameCounter_ + 1) % 60;
    if (mode_ == kSlideIn) {
        position_.y += kSlideStep;
        alpha_ += kAlphaStep;
        if (position_.y >= kShownY) {
            position_.y = kShownY;
            // Position alone ends the slide, so alpha is set outright rather than relying on its
            // steps to add up to 1.
            alpha_ = 1.0f;
            mode_ = kShown;
        }
    } else if (mode_ == kSlideOut) {
        position_.y -= kSlideStep;
        alpha_ -= kAlphaStep;
        if (position_.y <= kHiddenY) {
            position_.y = kHiddenY;
            alpha_ = 0.0f;
            mode_ = kHidden;
        }
    }
    const BattleUnit* unit = unit_.Get();
    if (!unit || unit->IsEmptySlot()) return;
    // In integers, so that exactly a tenth or three tenths of MaxHP give 10 and 30; a MaxHP of 0 shows empty.
    realPercent_ = PercentOf(unit->GetStatusRecord().hp, unit->GetStatusRecord().maxHp);
    // Inside the attack window a fall from 100 to 70 takes thirty updates, one point each. A rise,
    // or being outside the window, makes the bar jump straight to the real value.
    if (realPercent_ >= shownPercent_ || current::IsOutsideAttackWindow()) {
        shownPercent_ = realPercent_;
    } else {
        --shownPercent_;  // the bar drains visibly during a combo
    }
}

}  // namespace palvo::battle
