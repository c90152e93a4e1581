/*
 * Shows an attack's running damage as a caption picture and a number, then ends itself after the
 * attack phase. Update copies the total from BattleState and notes whether a spell card raised it;
 * Draw uses that note to decide whether to show. The picture and fonts belong to the class, so
 * LoadResources comes before drawing.
 */
#include "game/battle/interface/TotalDamageDraw.h"

#include "engine/scene/ObjectConstants.h"
#include "game/battle/BattleBoard.h"
#include "game/battle/BattleState.h"
#include "game/battle/interface/HudDraw.h"
#include "game/widget/NumberFontParts.h"

namespace palvo::battle {
namespace {

constexpr int32_t kAlignCentre = 1;

HudPicture& Picture() {
    static HudPicture picture;
    return picture;
}

}  // namespace

void TotalDamageDraw::LoadResources() {
    Picture().Load("data/game/interface/TotalDamage.bmp", 64.0f, 32.0f);
    NumberFontParts::LoadResources();
}

void TotalDamageDraw::ReleaseResources() { NumberFontParts::ReleaseResources(); }

void TotalDamageDraw::Init() {
    lastTotal_ = 0;
    spellFlag_ = 0;
    life_ = 1.0f;
    scale_ = kScale;
    SetPosition(-13.0f, 180.0f, 0.0f);
    number_ = new NumberFontParts();
    if (number_) number_->SetPosition(-20.0f, 125.0f, 0.0f);
    AddFlags(kovolib::kFlagPostPass);
}

void TotalDamageDraw::OnRemove() { DeleteOwned(number_); }

void TotalDamageDraw::Update() {
    const int32_t total = BattleState::Instance().GetTotalDamage();
    // Reset on every update, so a rise enlarges the number for a single update unless the total
    // rises again.
    scale_ = kScale;
    if (total > lastTotal_) {
        scale_ = kPulseScale;
        if (current::IsSpellRunning()) spellFlag_ = 1;
    }
    if (number_) number_->SetNumber(total, scale_, 0, kAlignCentre);
    lastTotal_ = total;
    if (!current::IsAttackPhase()) {
        life_ -= 0.05f;
        if (life_ <= 0.0f) {
            Kill();
            return;
        }
    }
    // Cleared between cards, so the next card keeps the display hidden until it raises the total
    // itself.
    if (current::IsSpellChoiceOrEnd()) spellFlag_ = 0;
}

void TotalDamageDraw::Draw() {
    if (current::IsSpellRunning() && spellFlag_ == 0) return;
    Picture().Draw(position_);
    if (number_) number_->Draw();
}

void TotalDamageDraw::Kill() {
    BattleState& state = BattleState::Instance();
    state.SetTotalDamage(0);
    // Another display may already be linked, and its link must survive this one's end.
    if (state.GetTotalDamageDraw() == this) state.SetTotalDamageDraw(nullptr);
    Object::Kill();
}

}  // namespace palvo::battle
