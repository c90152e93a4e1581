#pragma once
// Pimba in battle (CHARA_ID 6), a pure Shooter. Her first step is a dash across the field: she runs off the
// enemies' edge and comes back in from the right to her place, and as she passes the enemies' centre she
// releases one tiger, which flies a curve onto the target and pins it. Her other two steps are jumps: from the
// top she rains ten bouncing shots in a spray (B) or throws an aimed fan of five that steer toward the target at
// each bounce (C). Her familiar throws one bouncing shot at a time. She has no spell card of her own: a card
// started for her stands for 120 frames and ends without a hit.
//
// A dash whose tiger cannot be made (both tigers out) goes on without one. Pool of one, reserved by the party
// spawner. Main thread only.
#include <cstdint>

#include "engine/scene/Object.h"
#include "game/battle/party/Player.h"

namespace palvo::battle {

class PimbaShot2Bullet;

class Pimba final : public Player {
public:
    static constexpr int32_t kSprayShots = 10;
    static constexpr int32_t kFanShots = 5;

    Pimba();

    // The battle motions of CHARA_ID 6; the pools of the bouncing shot (50), the tiger (2) and the familiar (1).
    static void LoadResources();
    static void ReleaseResources();

    // Stands 120 frames, then idle with the spell flag cleared.
    void StateSpellAttack() override;

    void ShotBeginA() override;
    void ShotBeginB() override;
    void ShotBeginC() override;
    void ShotUpdateA() override;
    void ShotUpdateB() override;
    void ShotUpdateC() override;

    // The familiar.
    void InitCharacter() override;

    // Inspection (tests).
    bool IsWrapped() const { return wrapped_; }
    PimbaShot2Bullet* GetTiger() const { return tiger_.Get(); }
    bool HasReleasedTiger() const { return released_; }

private:
    // The numbers of step 0..2 (A, B, C); each also clears the dash's state.
    void BeginShotStep(int32_t step);
    void ReleaseTiger();
    // The jump, the volley from the top (spray or fan) and the fall.
    void JumpAndFire(bool spray);
    void FinishStep();

    bool wrapped_ = false;     // the dash left the enemies' edge and came back in from the right
    bool released_ = false;    // this dash has released its tiger (or tried to: the pool was full)
    kovolib::ObjectHandle<PimbaShot2Bullet> tiger_;
};

}  // namespace palvo::battle
