#pragma once
// A segment of the snake chains of Drusa's card: a large spell quad (SpellQuadBullet). A chain's head steers at
// its homing target by 10 degrees every 6 frames for its first 60 frames, then keeps turning by its last step and
// speeds up by one every 6 frames; every other segment takes, every 6 frames, the velocity its leader had at the
// start of the leader's frame, so the chain bends like a snake. Killing a segment (off the screen -100..900 x
// -100..700, or by the card's clearing) kills the rest of the chain behind it; a segment that hits a member
// goes alone, and the segment behind it then flies straight on. Leader and follower are held by handle, so a
// link never reaches a shot that its pool has handed out again. Pool of 300. Main thread only.
#include <cstdint>

#include "engine/base/Math.h"
#include "engine/scene/Object.h"
#include "game/battle/chara/SpellQuadBullet.h"

namespace palvo::battle {

class BattleUnit;

class DrusaShot04Bullet final : public SpellQuadBullet {
public:
    static constexpr int32_t kPoolSize = 300;
    static constexpr float kCruise = 4.0f;  // a head's speed while it steers
    static constexpr int32_t kSteerFrames = 60;

    // Radius 5, cruise speed 4, no links, no saved velocity or turn (SpellQuadBullet's set-up).
    void Init() override;
    // The follower first (the rest of the chain), then this segment.
    void Kill() override;
    // A hit: this segment alone.
    void Vanish() override;
    void Fly() override;

    // A head (no leader) steering by the heading (degrees) at the unit; a segment behind the leader, which then
    // has it as its follower.
    void SetUpHead(float heading, BattleUnit* homingTarget);
    void SetUpFollower(DrusaShot04Bullet* leader, BattleUnit* homingTarget);

    bool IsHead() const { return head_; }
    float GetHeading() const { return heading_; }
    float GetTurnStep() const { return turnStep_; }
    const kovolib::Vec3& GetSavedVelocity() const { return savedVelocity_; }
    DrusaShot04Bullet* GetLeader() const { return leader_.Get(); }
    DrusaShot04Bullet* GetFollower() const { return follower_.Get(); }

private:
    void Steer();

    bool head_ = true;
    kovolib::ObjectHandle<DrusaShot04Bullet> leader_;
    kovolib::ObjectHandle<DrusaShot04Bullet> follower_;
    kovolib::ObjectHandle<BattleUnit> homingTarget_;
    float heading_ = 0.0f;
    kovolib::Vec3 savedVelocity_;
    float turnStep_ = 0.0f;
};

}  // namespace palvo::battle
