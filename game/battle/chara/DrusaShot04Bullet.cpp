/*
 * Moves the segments of a chain so that each repeats the course of the one ahead. Init cuts all
 * links, so a set-up call must follow it. Velocities then pass backward through savedVelocity_,
 * and kills pass backward through follower_.
 */
#include "game/battle/chara/DrusaShot04Bullet.h"

#include <cmath>

#include "engine/scene/ObjectConstants.h"
#include "game/battle/BattleUnit.h"
#include "game/battle/chara/CharaMath.h"

namespace palvo::battle {

void DrusaShot04Bullet::Init() {
    InitQuad(5.0f);
    speed_ = kCruise;
    head_ = true;
    leader_.Reset();
    follower_.Reset();
    homingTarget_.Reset();
    heading_ = 0.0f;
    savedVelocity_.Clear();
    turnStep_ = 0.0f;
}

void DrusaShot04Bullet::SetUpHead(float heading, BattleUnit* homingTarget) {
    head_ = true;
    heading_ = heading;
    homingTarget_ = homingTarget;
}

void DrusaShot04Bullet::SetUpFollower(DrusaShot04Bullet* leader, BattleUnit* homingTarget) {
    head_ = false;
    leader_ = leader;
    homingTarget_ = homingTarget;
    if (leader) leader->follower_ = this;
}

void DrusaShot04Bullet::Kill() {
    // The link is cut before the call goes down the chain, and the dead flag stops a second kill
    // of the same segment.
    DrusaShot04Bullet* follower = follower_.Get();
    follower_.Reset();
    if (follower && (follower->GetFlags() & kovolib::kFlagDead) == 0) follower->Kill();
    SpellQuadBullet::Kill();
}

void DrusaShot04Bullet::Vanish() {
    // The base hit removes only the segment that hit: the chain behind it is let go, not killed.
    follower_.Reset();
    Kill();
}

void DrusaShot04Bullet::Steer() {
    kovolib::Vec3 aim = position_;
    if (const BattleUnit* target = homingTarget_.Get()) target->GetCenter(aim);
    const kovolib::Vec3 t = aim - position_;
    // The sign of the cross product tells the target's side: velocity (4, 0) and offset (10, 5)
    // give 20, so the heading grows by 10. Without a target the offset is zero and the head flies
    // straight.
    const float k = velocity_.x * t.y - velocity_.y * t.x;
    if (k > 0.0f) {
        heading_ += 10.0f;
        turnStep_ = 10.0f;
    } else if (k < 0.0f) {
        heading_ -= 10.0f;
        turnStep_ = -10.0f;
    } else {
        turnStep_ = 0.0f;
    }
    const float a = heading_ * kDegToRad;
    velocity_ = kovolib::Vec3(speed_ * std::cos(a), speed_ * std::sin(a), 0.0f);
}

void DrusaShot04Bullet::Fly() {
    // Saved before any turn, so a follower updated after its leader still gets the old course.
    savedVelocity_ = velocity_;
    // Steps fall at ages 1, 7, 13 and so on: a head steers ten times, last at 55, and speeds up
    // from 61.
    if (age_ % 6 == 1) {
        if (!head_) {
            // A segment whose leader has gone (it hit a member) keeps the velocity it has.
            if (const DrusaShot04Bullet* leader = leader_.Get()) velocity_ = leader->savedVelocity_;
        } else if (age_ < kSteerFrames) {
            Steer();
        } else {
            heading_ += turnStep_;
            const float a = heading_ * kDegToRad;
            velocity_ += kovolib::Vec3(std::cos(a), std::sin(a), 0.0f);
        }
    }
    position_ += velocity_;
    EndIfGone(100.0f);
}

}  // namespace palvo::battle
