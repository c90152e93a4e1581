// Brolla's spell cards: the start of a card, the wander between volleys, the end rule and the four patterns.
#include <cmath>

#include "engine/base/Random.h"
#include "engine/scene/ObjectManager.h"
#include "game/battle/chara/Brolla.h"
#include "game/battle/chara/BrollaSpell01Bullet.h"
#include "game/battle/chara/CharaFrames.h"
#include "game/battle/chara/CharaMath.h"
#include "game/battle/chara/DummyBrolla.h"
#include "game/battle/chara/SpellCardEnd.h"

namespace palvo::battle {
namespace {

constexpr int32_t kMotionCardNear = 17;  // SP_04
constexpr int32_t kMotionCardFar = 18;   // SP_05
constexpr int32_t kFirstWander = 60;
constexpr int32_t kWanderMoveFrames = 30;
constexpr float kWanderSpeed = 3.0f;
const kovolib::Vec3 kAfterImageOffset(0.0f, -200.0f, 0.0f);

// One part of a wander velocity: toward the box when outside it, else either way.
float WanderPart(float at, float high, float low) {
    // Only the sign and the proportion of the two parts matter, since WanderWait normalizes them.
    // With high at 0, an x of 30 draws from -100 to 0 and so heads back.
    if (at > high) return kovolib::RandomFloatRange(-100.0f, 0.0f);
    if (at < low) return kovolib::RandomFloatRange(0.0f, 100.0f);
    return kovolib::RandomFloatRange(-100.0f, 100.0f);
}

}  // namespace

// Goes by spellFunction_, so the card must already be set when this is called.
void Brolla::SelectCardMotion() {
    const bool near = spellFunction_.Is(&Enemy::SpellStep1) || spellFunction_.Is(&Enemy::SpellStep2);
    SetMotion(near ? kMotionCardNear : kMotionCardFar);
}

void Brolla::UpdateSpellOrigin() {
    UpdateDrawPosition();
    const BattleUnit* target = GetTarget();
    // The spell shots have no velocity in depth, so their origin must already lie near the
    // target's depth.
    const float z = (target ? target->GetPosition().z : position_.z) - 10.0f;
    if (GetFrameEventCount() > 0) {
        spellOrigin_ = FrameEventPoint(*this, GetFrameEvents()[0], false);
    } else {
        // A card frame without events has no muzzle: the frame's centre stands in.
        GetCenter(spellOrigin_);
    }
    spellOrigin_.z = z;
}

void Brolla::OnSpellPhase(int32_t phase) {
    wanderStep_.Set(&Brolla::WanderWait);
    wanderTimer_ = kFirstWander;
    baseAngle_ = 80.0f;
    // SpellStep1 counts this down as shot pairs, while SpellStep3 counts it up as frames spent
    // standing.
    shotsLeft_ = 36;
    launch_ = 0;
    spellOrigin_.Clear();
    wanderWait_ = 120;
    if (phase == 3) {
        shotsLeft_ = 0;
        wanderWait_ = 180;
    }
    // Chosen by the card that is set, not by the phase number.
    if (spellFunction_.Is(&Enemy::SpellStep2)) {
        auto* image = kovolib::ObjectManager::Instance().Create<DummyBrolla>(this);
        afterImage_ = image;
        if (image) {
            image->SetOffset(kAfterImageOffset);
            image->Show();
        }
    }
    // The motion comes first: the origin is read from the events of the frame that is current
    // after the change.
    SelectCardMotion();
    UpdateSpellOrigin();
}

void Brolla::WanderWait() {
    if (--wanderTimer_ > 0) return;
    wanderStep_.Set(&Brolla::WanderMove);
    wanderTimer_ = kWanderMoveFrames;
    const float x = WanderPart(position_.x, 0.0f, -250.0f);
    const float y = WanderPart(position_.y, 250.0f, -250.0f);
    // Gives every wander the same speed: a draw of (-80, 60) becomes (-2.4, 1.8), of length 3.
    velocity_ = kovolib::Vec3(x, y, 0.0f).Normalized() * kWanderSpeed;
    SetMotion(kMotionFloat);
}

void Brolla::WanderMove() {
    --wanderTimer_;
    // A full move covers 15 frames at speed 3 and 15 slowing ones, about 60 units in all.
    if (wanderTimer_ < 15) velocity_.Scale(0.85f);
    position_ += velocity_;
    // Reaching the edge of the box ends the move early, whatever time is left.
    if (wanderTimer_ > 0 && position_.x > -250.0f && position_.x < 0.0f && position_.y > -200.0f &&
        position_.y < 200.0f)
        return;
    wanderStep_.Set(&Brolla::WanderWait);
    wanderTimer_ = wanderWait_;
    // Puts the card motion back in place of the floating one, then takes the origin at the new
    // spot. It stays fixed until the next move ends.
    SelectCardMotion();
    UpdateSpellOrigin();
}

// Steps the motion and the wander before testing for the end, so the result reflects the wander
// state after this frame's step. A move that ends now allows firing at once, and one that starts
// now forbids it. Callers do their own closing work on ended, which is independent of the returned
// value.
bool Brolla::CardFrame(void (Enemy::*successor)(), bool& ended) {
    StepMotion(true);
    wanderStep_.Invoke(this);
    ended = IsSpellCardOver(stateFrames_);
    if (ended) {
        SetState(&BattleUnit::StateIdle);
        caught_ = kCardEndPause;
        spellFunction_.Set(successor);
        stateFrames_ = 0;
    }
    return !wanderStep_.Is(&Brolla::WanderMove);
}

void Brolla::SpellShot(float speed, float degrees, float acceleration) {
    auto* shot = kovolib::ObjectManager::Instance().Create<BrollaSpell01Bullet>(this);
    if (!shot) return;  // the pool of 300 is full: this shot is skipped
    const float a = degrees * kDegToRad;
    shot->SetPosition(spellOrigin_);
    shot->SetVelocity(speed * std::cos(a), speed * std::sin(a), 0.0f);
    // The speed field holds the acceleration, which Fly adds to the speed each frame: 3.0 with
    // 0.01 reaches 4.0 after 100 frames.
    shot->SetSpeed(acceleration);
}

void Brolla::SpellStep1() {
    bool ended = false;
    const bool fires = CardFrame(&Enemy::SpellStep2, ended);
    if (ended) GetStatusRecord().attacksPerTurn = 2;
    if (!fires) return;
    // Two fans every 15 frames, the second mirrored below the horizontal: with baseAngle_ at 80
    // they cover 60 to 95 and -60 to -95 degrees.
    const int32_t t = stateFrames_ % 15;
    if (t == 0 || t == 5) {
        const float mirror = t == 0 ? 1.0f : -1.0f;
        for (int32_t i = 0; i < 8; ++i)
            SpellShot(3.0f, mirror * (static_cast<float>(5 * i - 20) + baseAngle_), 0.01f);
        if (t == 5) {
            // Lowered only after the mirrored fan, so that both fans of a pair share one angle.
            // The values run 80, 70, ... 30, then 90 again.
            baseAngle_ -= 10.0f;
            if (baseAngle_ <= 20.0f) baseAngle_ = 90.0f;
        }
    }
    if (stateFrames_ % 2 == 0) {
        const float n = static_cast<float>(10 * shotsLeft_);
        const float a = directionFlag_ == 1 ? 90.0f - n : 90.0f + n;
        SpellShot(4.0f, a, 0.0f);
        SpellShot(4.0f, a + 180.0f, 0.0f);
        // Here 46 is no pause, unlike in AttackUpdate2: the next sweep fires 46 pairs over 460
        // degrees in the other direction.
        if (--shotsLeft_ <= 0) {
            shotsLeft_ = 46;
            directionFlag_ = directionFlag_ == 1 ? 0 : 1;
        }
    }
}

void Brolla::SpellStep2() {
    bool ended = false;
    const bool fires = CardFrame(&Enemy::SpellStep3, ended);
    if (ended) {
        if (DummyBrolla* image = afterImage_.Get()) image->FadeOut();
    }
    if (!fires) return;
    // Two identical spreads, five frames apart, in every 45 frames. Each has seven shots from -45
    // to +45 degrees about the aim, the fourth straight at the target's centre.
    const int32_t t = stateFrames_ % 45;
    if (t != 0 && t != 5) return;
    kovolib::Vec3 centre;
    if (const BattleUnit* target = GetTarget()) target->GetCenter(centre);
    const float aim = kovolib::Vec2(centre.x - spellOrigin_.x, centre.y - spellOrigin_.y).Angle() * kRadToDeg;
    for (int32_t i = 0; i < 7; ++i) SpellShot(3.0f, static_cast<float>(15 * i - 45) + aim, 0.0f);
}

void Brolla::SpellStep3() {
    bool ended = false;
    const bool fires = CardFrame(&Enemy::SpellStep4, ended);
    if (ended) GetStatusRecord().attacksPerTurn = 3;
    if (!fires) {
        // Wandering restarts the count, so each stand begins with the steady part of the pattern.
        shotsLeft_ = 0;
        return;
    }
    ++shotsLeft_;
    if (shotsLeft_ % 5 != 0) return;
    for (int32_t i = 0; i < 8; ++i) SpellShot(3.5f, static_cast<float>(45 * i) + baseAngle_ + 22.5f, 0.02f);
    // Reached on every fifth frame only: the rings at counts 5 to 90 keep their angle, then those
    // at 95 to 175 each turn it by 5 degrees, 85 in all.
    if (shotsLeft_ % 180 > 90) baseAngle_ += directionFlag_ != 0 ? 5.0f : -5.0f;
}

void Brolla::SpellStep4() {
    bool ended = false;
    const bool fires = CardFrame(&Enemy::SpellStep1, ended);
    if (!fires || stateFrames_ % 60 != 0) return;
    // The integer division raises the base speed by 0.1 with each ring: 0.5 at frame 300.
    const float b = static_cast<float>(stateFrames_ / 60) * 0.1f;
    for (int32_t k = 0; k < 360; k += 4) {
        // s runs through 0 to 180 once for every 45 degrees of k, so the 90 shots form eight
        // lobes. At frame 300, k = 20 gives s = 80, a speed of about 2.47 and a direction of 320
        // degrees.
        const float s = static_cast<float>((4 * k) % 180);
        const float speed = 2.0f * std::sin(s * kDegToRad) + b;
        SpellShot(speed, static_cast<float>(k + stateFrames_), std::sin(s * kDegToRad * 0.05f));
    }
}

}  // namespace palvo::battle
