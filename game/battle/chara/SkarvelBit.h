#pragma once
// One of the four bits that circle Skarvel (radius 50, 2 degrees a frame, 10 in front of its centre) all battle
// long and fire all its shots. A burst runs 120 frames of the bit's age: the radial burst fires one of Skarvel's
// common shots (kind 0) straight out from Skarvel's centre through the bit every third frame (39 shots); the
// party burst one every sixth frame below 90 (14 shots), bits 0..2 at the fixed points of party slots 0..2
// (whether or not a member stands there), bit 3 at the target, each a little raised at random. A bit ignores a
// new start while a burst runs. It removes itself when Skarvel has left. Pool of 4; its shots are Skarvel's.
// Main thread only.
#include <cstdint>

#include "engine/base/StateFunction.h"
#include "game/battle/chara/BossBit.h"

namespace palvo::battle {

class BattleUnit;

class SkarvelBit final : public BossBit {
public:
    static constexpr int32_t kPoolSize = 4;
    static constexpr int32_t kBurstFrames = 120;
    static constexpr float kOrbitRadius = 50.0f;

    // The four bit images and the 32 x 32 quad.
    static void LoadResources();
    static void ReleaseResources() {}

    // The creator (Skarvel) as owner, idle, age 0.
    void Init() override;
    // Age + 1, the state, then one step along the orbit.
    void Update() override;

    // The place (0..3, which also picks the image; others are held to it) and the angle on the orbit (radians).
    void SetUp(int32_t index, float angle);
    // Each refused (false) while a burst runs; else the target and the burst from age 0.
    bool StartRadialBurst(BattleUnit* target);
    bool StartPartyBurst(BattleUnit* target);
    bool IsIdle() const { return state_.Is(&SkarvelBit::Idle); }

    int32_t GetIndex() const { return index_; }
    float GetAngle() const { return angle_; }

private:
    void Idle() {}
    void RadialBurst();
    void PartyBurst();
    bool Start(BattleUnit* target, void (SkarvelBit::*burst)());

    int32_t index_ = 0;
    float angle_ = 0.0f;
    kovolib::ObjectHandle<kovolib::Object> owner_;
    kovolib::ObjectHandle<BattleUnit> target_;
    kovolib::StateFunction<SkarvelBit> state_;
};

}  // namespace palvo::battle
