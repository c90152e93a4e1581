/*
 * Creates a separate NumberFont object, moves it upwards with a slowing rise and kills it together
 * with itself when the life runs out. The number is held by handle and looked up at each use,
 * since it may not have been created or may be gone; without it the object still ages and feeds
 * the battle's total. Init has to come before ShowDamage or ShowHeal, which supply the value and
 * the style.
 */
#include "game/battle/interface/DamageDraw.h"

#include "engine/scene/ObjectConstants.h"
#include "engine/scene/ObjectManager.h"
#include "engine/scene/SceneManager.h"
#include "game/battle/BattleState.h"
#include "game/battle/interface/TotalDamageDraw.h"
#include "game/widget/NumberFont.h"
#include "game/widget/NumberFontParts.h"

namespace palvo::battle {
namespace {

constexpr int32_t kAlignCentre = 1;

NumberFontParts* PartsOf(NumberFont* number) { return number ? number->Parts() : nullptr; }

}  // namespace

void DamageDraw::Init() {
    life_ = 1.0f;
    speed_ = 5.0f;
    menuMode_ = 0;
    if (const kovolib::Object* owner = GetOwner()) {
        position_.Set(owner->GetHitCentre().x, owner->GetHitCentre().y - 10.0f, 0.0f);
    } else {
        position_.Clear();
    }
    NumberFont* number = kovolib::ObjectManager::Instance().Create<NumberFont>(this);
    number_ = number;
    if (number) number->SetScreenPlacement();
    PlaceNumber();
    AddFlags(kovolib::kFlagPostPass);
}

NumberFont* DamageDraw::GetNumber() const { return number_.Get(); }

void DamageDraw::PlaceNumber() {
    if (NumberFont* number = number_.Get()) number->SetPosition(position_);
}

void DamageDraw::Update() {
    life_ -= 0.033f;
    // The speed shrinks before it is used, so the first step is 4.75 and the second about 4.51; 31
    // updates rise about 76 in all.
    speed_ *= 0.95f;
    // Screen pixels grow downwards, the menus' space upwards: either way the number rises.
    position_.y += menuMode_ ? speed_ : -speed_;
    PlaceNumber();
    if (life_ <= 0.0f) {
        if (NumberFont* number = number_.Get()) number->Kill();
        Kill();
    }
}

void DamageDraw::ShowDamage(int32_t n) {
    if (NumberFontParts* parts = PartsOf(number_.Get())) {
        parts->SetNumber(n, kNumberScale, 0, kAlignCentre);
        parts->SetColor(kStyleDamage);
    }
    FeedTotal(n, false);
}

void DamageDraw::ShowHeal(int32_t n) {
    if (NumberFontParts* parts = PartsOf(number_.Get())) {
        parts->SetNumber(n, kNumberScale, 0, NumberFontParts::kAlignLeft);
        parts->SetColor(kStyleHeal);
    }
    FeedTotal(n, true);
}

void DamageDraw::FeedTotal(int32_t n, bool heal) {
    if (kovolib::SceneManager::Instance().GetCurrentScene() != kSceneBattle) return;
    BattleState& state = BattleState::Instance();
    // Whichever number starts the display is counted, even a heal. A heal of 5 followed by 10
    // damage totals 15, while 10 damage followed by a heal of 5 stays at 10.
    if (state.GetTotalDamage() == 0 && !state.GetTotalDamageDraw()) {
        // A full pool shows no total; the total still counts.
        if (TotalDamageDraw* total = kovolib::ObjectManager::Instance().Create<TotalDamageDraw>())
            state.SetTotalDamageDraw(total);
        state.AddTotalDamage(n);
        return;
    }
    if (!heal) state.AddTotalDamage(n);
}

void DamageDraw::SetPosition(const kovolib::Vec3& p) {
    position_ = p;
    PlaceNumber();
    if (NumberFontParts* parts = PartsOf(number_.Get())) parts->SetPosition(p);
}

void DamageDraw::SetMenuMode() {
    menuMode_ = 1;
    if (NumberFontParts* parts = PartsOf(number_.Get())) parts->ResetAnchor();
}

}  // namespace palvo::battle
