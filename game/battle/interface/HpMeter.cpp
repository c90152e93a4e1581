/*
 * Slides a unit's HP bar in and out and lets the shown percentage trail the real one. SetMode
 * starts a slide and Update carries it to its end, changing mode_ to shown or hidden by itself.
 * The unit is held by handle and looked up on each use, so the meter copes with having none. Draw
 * adds a blinking picture once the unit has no HP left and the bar is fully faded in.
 */
#include "game/battle/interface/HpMeter.h"

#include "engine/render/RenderManager.h"
#include "engine/render/TextureManager.h"
#include "engine/scene/ObjectConstants.h"
#include "game/battle/BattleBoard.h"
#include "game/battle/BattleMath.h"
#include "game/battle/BattleUnit.h"
#include "game/battle/interface/HudDraw.h"
#include "game/widget/WidgetDraw.h"

namespace palvo::battle {
namespace {

constexpr float kSlideStep = 2.0f;
constexpr float kAlphaStep = 0.0666f;
constexpr int32_t kBlinkFrames = 10;  // the OverAttack picture shows each half this long

struct MeterResources {
    MeterPictures meter;
    kovolib::TEX_ID overAttack = kovolib::kFailedTexture;
    kovolib::MDL_ID upperHalf = kovolib::kNoModel;
    kovolib::MDL_ID lowerHalf = kovolib::kNoModel;
};

MeterResources& Resources() {
    static MeterResources resources;
    return resources;
}

}  // namespace

void HpMeter::LoadResources() {
    MeterResources& r = Resources();
    r.meter.Load("data/game/interface/meter_01.bmp", 20.0f);
    r.overAttack = kovolib::TextureManager::Instance().Load("data/game/interface/OverAttack.bmp");
    kovolib::RenderManager& renderer = kovolib::RenderManager::Instance();
    r.upperHalf = renderer.CreateModel2D(128.0f, 32.0f, 0.0f, 0.5f, 0.0f, 1.0f);
    r.lowerHalf = renderer.CreateModel2D(128.0f, 32.0f, 0.5f, 1.0f, 0.0f, 1.0f);
}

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
    // Position and alpha are not reset, so a slide reversed halfway goes back from where it
    // stands.
    mode_ = mode;
    offset_ = offset;
}

void HpMeter::SetUnit(BattleUnit* unit) { unit_ = unit; }

BattleUnit* HpMeter::GetUnit() const { return unit_.Get(); }

void HpMeter::Update() {
    // The wrap at 60 is a multiple of the 20-frame blink cycle, so it causes no jump in the
    // rhythm.
    frameCounter_ = (frameCounter_ + 1) % 60;
    if (mode_ == kSlideIn) {
        position_.y += kSlideStep;
        alpha_ += kAlphaStep;
        // The position alone ends the slide. Alpha is then set to exactly 1, because adding steps
        // of 0.0666 may miss it (15 steps give 0.999) and Draw holds back the OverAttack picture
        // below 1.
        if (position_.y >= kShownY) {
            position_.y = kShownY;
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
    // Gains show at once, and so do losses outside the attack window. Inside it a drop from 80 to
    // 50 takes 30 updates, one percent each.
    if (realPercent_ >= shownPercent_ || current::IsOutsideAttackWindow()) {
        shownPercent_ = realPercent_;
    } else {
        --shownPercent_;  // the bar drains visibly during a combo
    }
}

void HpMeter::Draw() {
    if (current::IsVictory()) return;
    const MeterResources& r = Resources();
    r.meter.Draw(kovolib::MatrixTranslation(position_.x, position_.y + offset_, 0.0f), shownPercent_, alpha_);
    const BattleUnit* unit = unit_.Get();
    // The test reads hp itself, since the shown bar may still be draining when the unit is already
    // at 0.
    if (!unit || unit->IsEmptySlot() || unit->GetStatusRecord().hp > 0 || alpha_ < 1.0f) return;
    // Frames 0 to 9 show the upper half and 10 to 19 the lower.
    const bool upper = frameCounter_ % (2 * kBlinkFrames) < kBlinkFrames;
    DrawWidgetQuad(r.overAttack, upper ? r.upperHalf : r.lowerHalf, kovolib::Vec3(0.0f, offset_ - 110.0f, 0.0f));
}

}  // namespace palvo::battle
