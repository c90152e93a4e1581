// The party member's states: idle, the run to the target and the start of a step, the attack itself, the step
// back, the dash home, being attacked, the dodge and the flight home after it.
#include <cmath>

#include "game/Buttons.h"
#include "game/battle/BattleBoard.h"
#include "game/battle/BattleKeys.h"
#include "game/battle/party/OptionUnitBase.h"
#include "game/battle/party/Player.h"
#include "game/data/PartyData.h"

namespace palvo::battle {
namespace {

// Codes of Unit::StepMotion: a frame of the middle band showing, or one of the middle kinds just left.
bool InMiddleBand(int32_t r) { return r == 3 || r == 4 || r == 5 || r == kStepBandMiddle; }
bool InLowBand(int32_t r) { return r == 0 || r == 1 || r == 2 || r == kStepBandLow; }

constexpr int32_t kStepBackFrames = 15;       // the member always steps back this long
constexpr float kNeighbourDistance = 50.0f;   // then only while a standing neighbour is this close
constexpr float kDodgeLeft = -360.0f, kDodgeRight = 360.0f, kDodgeBottom = -300.0f, kDodgeTop = 200.0f;
constexpr float kSlowFactor = 0.5f;

// A party unit of the neighbouring slot stands (zero velocity) within 50 of x, horizontally on the screen.
bool NeighbourStandsClose(int32_t slot, float x) {
    const BattleUnit* unit = current::GetPartyUnit(slot);
    if (!unit) return false;
    const kovolib::Vec3& v = unit->GetVelocity();
    return std::fabs(unit->GetHitCentre().x - x) <= kNeighbourDistance && v.x == 0.0f && v.y == 0.0f && v.z == 0.0f;
}

}  // namespace

void Player::StateIdle() { StepIdleMotion(); }

void Player::StateRunIn() {
    const int32_t r = StepMotion(false);
    if (r != 2 && r != kStepMotionEnd) return;
    // The wind-up of the dash is over: the step's set-up runs now, so the approach stops at its reach.
    attackSubState_ = steps_[currentStep_].begin;
    attackSubState_.Invoke(this);
    SetState(&BattleUnit::StateApproach);
    stateFrames_ = 0;
}

void Player::StateApproach() {
    StepMotion(true);
    const BattleUnit* target = GetTarget();
    if (!target) {
        // The target left the battle on the way: nothing to strike, the member goes home.
        FinishAction();
        return;
    }
    kovolib::Vec3 a, b;
    GetCenter(a);
    target->GetCenter(b);
    a.y = 0.0f;
    b.y = 0.0f;
    b.z -= 3.0f;
    velocity_ = (b - a).Normalized() * moveSpeed_;
    position_ += velocity_;
    SetFacingLeft(velocity_.x < 0.0f);
    if (IsTargetInReach()) {
        SetState(&BattleUnit::StateStrikeReady);
        stateFrames_ = 0;
        SkipToActiveFrame();
    }
}

void Player::StateStrikeReady() {
    if (StepMotion(false) != kStepMotionEnd) return;
    moveSpeed_ = 8.0f;
    SetState(&BattleUnit::StateAttacking);
    attackSubState_ = steps_[currentStep_].update;
    RestartMotion(steps_[currentStep_].motion);
    stateFrames_ = 0;
    if (OptionUnitBase* option = GetOptionUnit()) option->Attack(GetStatusRecord().powerGauge, GetTarget());
}

void Player::CountHitPause() {
    // After a hit the attack cannot hit again until the pause has run out (OnHit starts it at 1).
    if (hitPauseCounter_ > 0) {
        if (hitPauseFrames_ < hitPauseCounter_) {
            hitPauseCounter_ = -1;
            RemoveCollisionState(kCollisionPaused);
        }
        ++hitPauseCounter_;
    }
}

void Player::StateAttacking() {
    CountHitPause();
    attackSubState_.Invoke(this);
}

void Player::StateAttackFinished() {
    if (const BattleUnit* target = GetTarget()) SetFacingLeft(target->GetPosition().x < position_.x);
    if (GetMotion() != kMotionBack) {
        StateIdle();  // waits for the next step of the combo
        return;
    }
    // Stepping back: turned away from the target.
    SetFacingLeft(!IsFacingLeft());
    const int32_t r = StepMotion(true);
    if (InMiddleBand(r)) {
        const int32_t slot = PartyData::Instance().FindPartySlot(GetStatusRecord().charaId);
        bool stepBack = stateFrames_ < kStepBackFrames;
        if (!stepBack && slot >= 0) {
            const float x = GetHitCentre().x;
            stepBack = NeighbourStandsClose((slot + 1) % 3, x) || NeighbourStandsClose((slot + 2) % 3, x);
        }
        if (stepBack) {
            velocity_ = StepBackVelocity(slot);
            position_.x += IsFacingLeft() ? -velocity_.x : velocity_.x;
            position_.z += velocity_.z;
        } else {
            SkipToActiveFrame();
            velocity_.Clear();
        }
    } else if (InLowBand(r)) {
        stateFrames_ = 0;
    } else if (r == kStepMotionEnd) {
        SetMotion(kMotionIdle);
        SetFacingLeft(!IsFacingLeft());
    }
}

void Player::StateBeginReturn() {
    if (StepMotion(true) < 2) return;
    SetState(&BattleUnit::StateReturnMove);
    stateFrames_ = 0;
    const kovolib::Vec2 d(GetHome().x - position_.x, GetHome().z - position_.z);
    const float length = d.Length();
    if (length >= 150.0f) {
        // A long way home is planned in fewer frames than its steps need; the landing still waits for home.
        returnFrames_ = 30 / (static_cast<int32_t>(length) / 150);
        returnStep_ = d.Divided(30.0f);
    } else {
        returnFrames_ = 20;
        returnStep_ = d.Divided(20.0f);
    }
}

void Player::StateReturnMove() {
    const int32_t r = StepMotion(true);
    if (stateFrames_ > returnFrames_) {
        SkipToActiveFrame();
        stateFrames_ = 0;
    }
    if (InMiddleBand(r)) {
        position_.x += returnStep_.x;
        position_.z += returnStep_.y;
    } else {
        stateFrames_ = 0;
        for (int32_t i = 0; i < GetFrameEventCount(); ++i) {
            const FrameEvent& e = GetFrameEvents()[i];
            if (e.GetType() == 1 && e.words[5] == GetFrameTimer()) SetMotion(kMotionBack);
        }
    }
    if (IsNearHome()) {
        SetState(&BattleUnit::StateReturnLand);
        SkipToActiveFrame();
    }
}

void Player::StateReturnLand() {
    if (StepMotion(false) != kStepMotionEnd) return;
    IdleAtHome();
    SetFacingLeft(true);
}

void Player::StateWalkHome() {
    StepMotionSimple();
    // The last step is only as long as the way left: a full step could jump over the landing zone and swing
    // back and forth around home for ever.
    const float left = position_.Distance(GetHome());
    velocity_ = left < moveSpeed_ ? GetHome() - position_ : VelocityHome(moveSpeed_);
    position_ += velocity_;
    if (IsNearHome()) IdleAtHome();
}

void Player::StateBrace() {
    if (const BattleUnit* attacker = GetAttacker()) {
        const int32_t kind = attacker->GetCurrentFrame().kind;
        if (kind >= 3 && kind <= 5 && IsFacingLeft()) SetMotion(kMotionDamage);
    }
    if (GetMotion() == kMotionIdle) StepMotion(true);
}

void Player::StateHitStun() {
    if (StepMotionSimple()) BeginDefend();
}

void Player::StateRecover() {
    if (!StepMotionSimple()) return;
    if (IsNearHome()) {
        IdleAtHome();
    } else {
        ChangeState(&BattleUnit::StateWalkHome, kMotionDash);
    }
}

void Player::StateDodge() {
    // A member reviving in the dodge starts below 0: it cannot be hit until the count reaches 0.
    if (stateFrames_ >= 0) RemoveCollisionState(kCollisionPaused);
    StepMotionSimple();
    velocity_ = velocity_ * moveSpeed_;
    slow_ = ButtonHeld(kButtonSlow);
    if (slow_) velocity_ = velocity_ * kSlowFactor;
    position_ += velocity_;
    position_.x = position_.x < kDodgeLeft ? kDodgeLeft : (position_.x > kDodgeRight ? kDodgeRight : position_.x);
    position_.y = position_.y < kDodgeBottom ? kDodgeBottom : (position_.y > kDodgeTop ? kDodgeTop : position_.y);
    velocity_.Clear();
    if (hitPointEffect_) {
        kovolib::Vec3 centre;
        hitPointEffect_->Translate(GetCenter(centre));
        hitPointEffect_->ApplyTransform();
        hitPointEffect_->Update(1.0f);
    }
}

void Player::StateFlyHome() {
    StepMotionSimple();
    position_ += velocity_;
    if (IsNearHome()) {
        IdleAtHome();
        slow_ = false;
        RemoveCollisionState(kCollisionPaused);
    }
}

}  // namespace palvo::battle
