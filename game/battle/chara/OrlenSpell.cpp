// Orlen's spell card: the hop back along a curve, the rise out of sight, the great talisman falling on the target,
// and the six strikes while its hit effect plays.
#include <cmath>

#include "effects/EffectPlayer.h"
#include "game/battle/BattleCamera.h"
#include "game/battle/BattleState.h"
#include "game/battle/chara/Orlen.h"

namespace palvo::battle {
namespace {

constexpr uint32_t kEffectGroup = 5000;
constexpr int32_t kMotionSpellCard = 11;
constexpr float kHopFrames = 25.0f;
constexpr float kRiseStep = 0.9f;
constexpr float kRiseMax = 15.0f;
constexpr int32_t kFadeOutAt = 30;
constexpr int32_t kRiseFrames = 60;
constexpr int32_t kFirstHitAt = 20;
constexpr int32_t kShakeAt = 25;
// The middle of the enemies' side, where the camera looks while the talisman falls.
const kovolib::Vec3 kEnemyCentre(-140.0f, 0.0f, 0.0f);

BattleCamera* Camera() { return BattleState::Instance().GetCamera(); }

}  // namespace

void Orlen::SpellBegin() {
    spellRunner_.Set(&Orlen::SpellHop);
    SetMotion(kMotionIdle);
    if (BattleUnit* target = GetTarget()) target->Hide();
    spellHits_ = 0;
    stateFrames_ = 0;
    damageMultiplier_ = 0.7f;
    // A hop backward, away from the enemies.
    const float away = IsFacingLeft() ? 1.0f : -1.0f;
    spellCurve_ = std::make_unique<kovolib::BezierCurve>();
    spellCurve_->SetDuration(kHopFrames);
    spellCurve_->AddPoint(position_);
    spellCurve_->AddPoint(position_ + kovolib::Vec3(50.0f * away, 100.0f, 0.0f));
    const kovolib::Vec3 end = position_ + kovolib::Vec3(100.0f * away, 0.0f, 0.0f);
    spellCurve_->AddPoint(end);
    SetMotion(kMotionSpellCard);
    trailVisible_ = true;
    if (BattleCamera* camera = Camera()) camera->FollowPoint(end, static_cast<int32_t>(kHopFrames), false, 0.0f);
}

void Orlen::SpellHop() {
    StepMotion(false);
    if (!spellCurve_) {
        spellRunner_.Set(&Orlen::SpellRise);  // a card entered here without its start: rise from where it stands
        return;
    }
    spellCurve_->Advance(1.0f);
    position_ = spellCurve_->GetPoint();
    if (!spellCurve_->IsFinished()) return;
    spellCurve_.reset();
    spellRunner_.Set(&Orlen::SpellRise);
    stateFrames_ = 0;
    velocity_.Set(0.0f, 1.0f, 0.0f);
}

void Orlen::SpellRise() {
    StepMotion(true);
    velocity_.y = std::fmin(velocity_.y + kRiseStep, kRiseMax);
    position_.y += velocity_.y;
    if (stateFrames_ == kFadeOutAt) Hide();
    if (stateFrames_ <= kRiseFrames) return;
    if (BattleCamera* camera = Camera()) camera->FollowPoint(kEnemyCentre, 1, false, 0.0f);
    spellRunner_.Set(&Orlen::SpellWaitEffect);
    stateFrames_ = 0;
    spellEffect_ = kovolib::EffectPlayer::Instance().Create("eff_orlen_spell_00", kEffectGroup);
    if (const BattleUnit* target = GetTarget()) {
        spellEffect_.Translate(target->GetPosition());
        spellEffect_.ApplyTransform();
    }
    trailVisible_ = false;
    position_ = GetHome();
    velocity_.Clear();
}

void Orlen::SpellWaitEffect() {
    // An effect that could not be made counts as finished: the card goes on.
    if (!spellEffect_.IsFinished()) return;
    spellRunner_.Set(&Orlen::SpellHits);
    stateFrames_ = 0;
    spellEffect_ = kovolib::EffectPlayer::Instance().Create("eff_orlen_spell_hit_00", kEffectGroup);
    SetFacingLeft(true);
    if (BattleUnit* target = GetTarget()) {
        spellEffect_.Translate(target->GetPosition());
        spellEffect_.ApplyTransform();
        target->Reveal();
    }
}

void Orlen::SpellHits() {
    if (stateFrames_ == kShakeAt) {
        if (BattleCamera* camera = Camera()) camera->Shake(50.0f, 0.9f, 60);
    }
    if (spellHits_ < kSpellHits && stateFrames_ >= kFirstHitAt && stateFrames_ % 2 == 0) {
        knockback_.Set(0.0f, 2.0f, 0.0f);
        HitTarget(true);
        ++spellHits_;
    }
    if (!spellEffect_.IsFinished()) return;
    EndSpellCard();
    Reveal();
    spellRunner_.Set(&Orlen::SpellBegin);
    spellEffect_.Reset();
}

}  // namespace palvo::battle
