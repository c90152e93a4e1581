/*
 * Shows the battle score as a picture and a number. Update moves the shown value towards the score
 * held by BattleState, and Draw only displays it.
 */
#include "game/battle/interface/ScoreDraw.h"

#include "engine/scene/ObjectConstants.h"
#include "game/battle/BattleBoard.h"
#include "game/battle/BattleState.h"
#include "game/battle/interface/HudDraw.h"
#include "game/widget/NumberFontParts.h"

namespace palvo::battle {
namespace {

constexpr float kNumberScale = 16.0f;

HudPicture& Picture() {
    static HudPicture picture;
    return picture;
}

}  // namespace

void ScoreDraw::LoadResources() {
    Picture().Load("data/game/interface/score.bmp", 140.8f, 35.2f);
    NumberFontParts::LoadResources();
}

void ScoreDraw::ReleaseResources() { NumberFontParts::ReleaseResources(); }

void ScoreDraw::Init() {
    number_ = new NumberFontParts();
    if (number_) number_->SetPosition(-318.0f, 236.0f, 0.0f);
    shown_ = 0;
    SetPosition(-260.0f, 250.0f, 0.0f);
    AddFlags(kovolib::kFlagPostPass);
}

void ScoreDraw::OnRemove() { DeleteOwned(number_); }

void ScoreDraw::Update() {
    // In 64 bits: a score near the int32 limit must not overflow the comparisons.
    const int64_t score = BattleState::Instance().GetScore();
    const int64_t v = shown_;
    // Each step is smaller than the gap or closes it exactly, so the score is never overshot. From
    // 0 to 1,234: 3 steps of 100 to 300, 84 of 10 to 1,140, then 94 of 1.
    if (v < score) shown_ += v + 1000 < score ? 100 : v + 100 < score ? 10 : 1;
    // Eight digits: a longer score shows as all nines.
    if (number_) number_->SetNumber(shown_, kNumberScale, kDigits, NumberFontParts::kAlignLeft);
}

void ScoreDraw::Draw() {
    // Only the drawing stops; Update has no such test and goes on counting.
    if (current::IsDodging() || current::IsSpellRunning()) return;
    Picture().Draw(position_);
    if (number_) number_->Draw();
}

}  // namespace palvo::battle
