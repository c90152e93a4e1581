// Quilla's spell card: she and her target vanish, a great effect gathers at the target, and while its hit effect
// plays the target, pinned and drifting up and back, takes twelve quick strikes, two more, and a launching one.
#include "effects/EffectPlayer.h"
#include "game/battle/BattleCamera.h"
#include "game/battle/BattleState.h"
#include "game/battle/chara/Quilla.h"

namespace palvo::battle {
namespace {

constexpr uint32_t kEffectGroup = 5000;
constexpr int32_t kCastFrames = 60;
constexpr int32_t kQuickFrom = 30;
constexpr int32_t kPinAt = 77;
constexpr int32_t kDriftUntil = 187;
constexpr int32_t kDriftFrames = 110;
constexpr int32_t kSecondAt = 191;
constexpr int32_t kAirborneAt = 290;
constexpr int32_t kLaunchAt = 370;
constexpr int32_t kMotionPinned = 14;  // SP_01 of the target
const kovolib::Vec3 kDriftBy(80.0f, 80.0f, 0.0f);

BattleCamera* Camera() { return BattleState::Instance().GetCamera(); }

// Creation is not checked here; callers find out through IsFinished on the returned handle.
kovolib::BMEffectHandle EffectAt(const char* name, const kovolib::Vec3& at) {
    kovolib::BMEffectHandle effect = kovolib::EffectPlayer::Instance().Create(name, kEffectGroup);
    effect.Translate(at);
    effect.ApplyTransform();
    return effect;
}

}  // namespace

// First of four phases chained through spellRunner_: SpellBegin, SpellCast, SpellWait, SpellHits.
// Each hand-over sets stateFrames_ to 0, so every phase's frame constants count from its own
// start.
void Quilla::SpellBegin() {
    spellRunner_.Set(&Quilla::SpellCast);
    SetMotion(kMotionIdle);
    Hide();
    if (BattleUnit* target = GetTarget()) target->Hide();
    spellHits_ = 0;
    stateFrames_ = 0;
    // Holds for every strike up to the launching one, which sets its own multiplier.
    damageMultiplier_ = 0.3f;
}

void Quilla::SpellCast() {
    if (stateFrames_ <= kCastFrames) return;
    const BattleUnit* target = GetTarget();
    const kovolib::Vec3 at = target ? target->GetPosition() : kovolib::Vec3();
    if (BattleCamera* camera = Camera()) camera->FollowPoint(at, 1, false, 0.0f);
    spellRunner_.Set(&Quilla::SpellWait);
    stateFrames_ = 0;
    SetFacingLeft(true);
    position_ = GetHome();
    spellEffect_ = EffectAt("eff_quilla_spell_00", at);
}

void Quilla::SpellWait() {
    // An effect that could not be made counts as finished: the card goes on.
    if (!spellEffect_.IsFinished()) return;
    spellRunner_.Set(&Quilla::SpellHits);
    stateFrames_ = 0;
    BattleUnit* target = GetTarget();
    spellEffect_ = EffectAt("eff_quilla_spell_hit_00", target ? target->GetPosition() : kovolib::Vec3());
    // Without a target the hit phase still runs, so the card can reach its end.
    if (!target) return;
    target->Reveal();
    kovolib::Vec3 c;
    target->GetCenter(c);
    // The drift per frame is the way from the target's centre to a point (80, 80) from its
    // position, divided by 110. With the centre 40 above the position this gives about (0.73,
    // 0.36). The target's own velocity carries the value to SpellHits, so nothing may overwrite it
    // before the drift ends.
    target->SetVelocity((target->GetPosition() + kDriftBy - c) * (1.0f / static_cast<float>(kDriftFrames)));
}

void Quilla::SpellHits() {
    BattleUnit* target = GetTarget();
    // Strikes fall on counts 30, 33, 36 and so on; with twelve of them the last is on 63, before
    // the pin at 77. spellHits_ is what stops the series.
    if (stateFrames_ >= kQuickFrom && (stateFrames_ - kQuickFrom) % 3 == 0 && spellHits_ < kQuickHits) {
        HitTarget(false);
        ++spellHits_;
    }
    if (stateFrames_ == kPinAt) {
        HitTarget(false);
        if (target) {
            target->SetMotion(kMotionPinned);
            target->SetFacingLeft(false);
        }
    }
    if (target && stateFrames_ >= kPinAt && stateFrames_ <= kDriftUntil)
        target->SetPosition(target->GetPosition() + target->GetVelocity());
    if (stateFrames_ == kSecondAt) HitTarget(false);
    if (stateFrames_ == kAirborneAt && target) target->SetState(&BattleUnit::StateAirborne);
    if (stateFrames_ == kLaunchAt) {
        if (BattleCamera* camera = Camera()) camera->Shake(30.0f, 0.8f, 60);
        // The multiplier and knockback must be in place before HitTarget is called, as this strike
        // is meant to differ from the 0.3 ones.
        damageMultiplier_ = 1.2f;
        knockback_.Set(0.0f, 2.0f, 0.0f);
        HitTarget(true);
    }
    // The effect's length ends the card, not a frame count, so it has to outlast count 370 for the
    // launching strike to happen.
    if (!spellEffect_.IsFinished()) return;
    EndSpellCard();
    Reveal();
    // Puts the runner back at the first phase, ready for the next card.
    spellRunner_.Set(&Quilla::SpellBegin);
    spellEffect_.Reset();
}

}  // namespace palvo::battle
