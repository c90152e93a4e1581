// Fenna's class data, her set-up, the numbers of her three steps and the steps themselves.
#include "game/battle/chara/Fenna.h"

#include "effects/EffectPlayer.h"
#include "engine/scene/ObjectManager.h"
#include "game/battle/chara/CharaFrames.h"
#include "game/battle/chara/CharaMotionSet.h"
#include "game/battle/chara/FennaOptionUnit.h"
#include "game/battle/party/PlayerAttackCollide.h"

namespace palvo::battle {
namespace {

// Shared by the whole class: LoadResources fills it, the constructor applies it to the object and
// ReleaseResources frees it.
CharaMotionSet gMotions;

constexpr uint32_t kEffectGroup = 5000;
constexpr int32_t kMotionKick = 5;   // ATTACK02
constexpr int32_t kMotionFall = 13;  // SP_00
constexpr int32_t kKickRiseFrames = 30;
constexpr float kKickSpeed = 8.0f;
constexpr float kFallPull = 0.7f;
constexpr float kBoxStep = 30.0f;
constexpr int32_t kBoxDelays[Fenna::kWaveBoxes] = {1, 10, 20, 30};
constexpr int32_t kBoxLife = 15;

constexpr int32_t kHitSound = 6;
constexpr int32_t kHitEffect = 5;
// The set-up steps pick these rows by index, 0 for A, 1 for B and 2 for C, so their order must
// stay.
const StepNumbers kSteps[] = {
    {1.1f, 10, 10, 0, kHitEffect, kHitSound, true, {-2.0f, 0.0f, 0.0f}, 10.0f},
    {1.1f, 8, 3, 1, kHitEffect, kHitSound, true, {-1.0f, -1.0f, 0.0f}, 30.0f},
    {0.275f, 3, 5, 0, kHitEffect, kHitSound, true, {-0.5f, 0.0f, 0.0f}, 80.0f},
};

}  // namespace

Fenna::Fenna() { gMotions.Apply(*this); }

void Fenna::LoadResources() {
    gMotions.Load(chara::FENNA);
    kovolib::ObjectManager& objects = kovolib::ObjectManager::Instance();
    objects.Reserve<FennaOptionUnit>(1);
    objects.Reserve<PlayerAttackCollide>(kBoxPool);
    kovolib::EffectPlayer& effects = kovolib::EffectPlayer::Instance();
    for (const char* name : {"eff_fena_a01_00", "eff_fena_a03_00", "eff_fena_spell_00"}) effects.Preload(name);
}

void Fenna::ReleaseResources() { gMotions.Release(); }

// Puts the card back to its first phase with no hits counted and no effect held, then makes the
// familiar with her as its owner.
void Fenna::InitCharacter() {
    spellHits_ = 0;
    spellEffect_.Reset();
    spellRunner_.Set(&Fenna::SpellGather);
    optionUnit_ = kovolib::ObjectManager::Instance().Create<FennaOptionUnit>(this);
}

void Fenna::StateSpellAttack() { spellRunner_.Invoke(this); }

// ---- the set-up steps ----

void Fenna::AttackBeginA() { ApplyStepNumbers(kSteps[0]); }
void Fenna::AttackBeginB() { ApplyStepNumbers(kSteps[1]); }
void Fenna::AttackBeginC() { ApplyStepNumbers(kSteps[2]); }

// The facing is toggled, not set, so a second call for the same blow would turn her back again.
// Each update step calls it once, when its motion reports the end.
void Fenna::FinishStep() {
    ChangeState(&BattleUnit::StateAttackFinished, kMotionBack);
    SetFacingLeft(!IsFacingLeft());
}

// The handle is local and dropped on return, so the effect does not follow her afterwards. The
// negative x scale mirrors it for facing right, which means the unscaled effect suits facing left.
void Fenna::PlayAtSelf(const char* name) {
    const kovolib::BMEffectHandle effect = kovolib::EffectPlayer::Instance().Create(name, kEffectGroup);
    if (!IsFacingLeft()) effect.Scale({-1.0f, 1.0f, 1.0f});
    effect.Translate(position_);
    effect.ApplyTransform();
}

// ---- the update steps ----

void Fenna::AttackUpdateA() {
    const int32_t r = StepMotion(false);
    const FrameEvent* events = GetFrameEvents();
    const int32_t count = GetFrameEventCount();
    for (int32_t i = 0; i < count; ++i) {
        const FrameEvent& e = events[i];
        // The tick must match the frame timer, or the effect would start again on every tick for
        // which the same motion frame is held.
        if (EventKind(e) != kFrameEventEffect || EventTick(e) != GetFrameTimer() || EventSub(e) != 0) continue;
        UpdateDrawPosition();
        PlayAtSelf("eff_fena_a01_00");
    }
    // Checked after the events, so an effect due on the last tick still plays.
    if (r == kStepMotionEnd) FinishStep();
}

// Runs in three parts chosen by motion and height: the rise while the kick motion plays, the fall
// while she is above the ground, and the landing until its motion ends. The velocity set at the
// start carries over from the rise into the fall.
void Fenna::AttackUpdateB() {
    if (stateFrames_ <= 1) {
        // Normalising first fixes the launch speed at 8 whatever the direction: about 3.6 sideways
        // and 7.2 upward. The sideways part is flipped when she faces right.
        velocity_ = kovolib::Vec3(-1.0f, 2.0f, 0.0f).Normalized();
        if (!IsFacingLeft()) velocity_.x = -velocity_.x;
        velocity_ = velocity_ * kKickSpeed;
    }
    if (GetMotion() == kMotionKick) {
        const int32_t r = StepMotion(true);
        if (stateFrames_ > kKickRiseFrames) {
            SetMotion(kMotionFall);
        } else if (IsMiddleFrame(r)) {
            // The sideways speed fades much faster than the upward one, so the path grows steeper
            // as she rises.
            velocity_.y *= 0.99f;
            velocity_.x *= 0.93f;
            position_ += velocity_;
        }
    } else if (position_.y > 0.0f) {
        StepMotion(true);
        // The pull is applied before the move, so she may still climb at first: an upward speed of
        // 2.8 is used up after four frames.
        velocity_.y -= kFallPull;
        position_ += velocity_;
        // Stops the fall at ground level. With the height at 0 the next update takes the landing
        // branch, which plays the motion on from the frame skipped to here.
        if (position_.y <= 0.0f) {
            SkipToActiveFrame();
            position_.y = 0.0f;
        }
    } else if (StepMotionSimple()) {
        FinishStep();
    }
}

// Facing left the boxes stand at 0, -30, -60 and -90 from the wave's point; facing right the same
// distances are positive.
float Fenna::WaveBoxOffset(int32_t i, bool facingLeft) {
    return (facingLeft ? -kBoxStep : kBoxStep) * static_cast<float>(i);
}

int32_t Fenna::WaveBoxDelay(int32_t i) { return kBoxDelays[i]; }

void Fenna::AttackUpdateC() {
    // Returns at once when the motion has ended, so no frame events are read after FinishStep has
    // changed the motion.
    if (StepMotionSimple()) {
        FinishStep();
        return;
    }
    const FrameEvent* events = GetFrameEvents();
    const int32_t count = GetFrameEventCount();
    for (int32_t i = 0; i < count; ++i) {
        const FrameEvent& e = events[i];
        if (EventKind(e) != kFrameEventEffect || EventSub(e) != GetFrameTimer()) continue;
        UpdateDrawPosition();
        kovolib::Vec3 p = FrameEventPoint(*this, e, IsFacingLeft());
        p.x += velocity_.x;
        // The effect is placed at her own position, while the boxes start from the event's point
        // p.
        PlayAtSelf("eff_fena_a03_00");
        // The boxes light up one after another, rolling away from her toward the enemy.
        for (int32_t b = 0; b < kWaveBoxes; ++b) {
            auto* box = kovolib::ObjectManager::Instance().Create<PlayerAttackCollide>(this);
            // A full pool would refuse the remaining boxes too, so the loop stops; the boxes
            // already made stay in play.
            if (!box) break;
            box->SetPosition(p + kovolib::Vec3(WaveBoxOffset(b, IsFacingLeft()), 0.0f, 0.0f));
            // Delay and distance grow together: the box at her end can hit after 1 frame and the
            // one 90 away after 30, which makes the wave roll outward.
            box->SetStartDelay(kBoxDelays[b]);
            box->SetLifetime(kBoxLife);
            box->SetOffsets(-20.0f, 150.0f, 20.0f, 0.0f);
            box->SetTarget(GetTarget());
        }
    }
}

}  // namespace palvo::battle
