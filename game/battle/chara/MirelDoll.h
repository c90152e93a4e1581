#pragma once
// One of the two dolls Mirel throws in each shot step (a party bullet, kind 64, update key 200, drawn among the
// units with draw key 1200): Pinnet (image index 0) or Hessel (1). Thrown out, it falls and brakes, then acts by
// its mode: shoot (three of Mirel's shots), laser (aims its effect, then burns a beam for 60 frames), or charge
// (speeds at the target point and cuts for 60 frames, hitting at most once every 8 frames, and only an enemy a
// member is attacking). Every mode ends in the fade (the doll narrows to nothing), after which the doll is done
// and waits for Mirel to remove it. A mode outside 0..2 is refused at launch. The laser and its effect are held
// by handle. Pool of 10, reserved by Mirel. Main thread only.
#include <cstdint>

#include "effects/BMEffect.h"
#include "engine/base/StateFunction.h"
#include "engine/scene/Object.h"
#include "game/object/BulletBase.h"

namespace palvo::battle {

class MirelShot2Laser;

class MirelDoll final : public palvo::BulletBase {
public:
    static constexpr int32_t kPoolSize = 10;
    enum Mode : int32_t { kModeShoot = 0, kModeLaser = 1, kModeCharge = 2 };
    static constexpr int32_t kImagePinnet = 0;
    static constexpr int32_t kImageHessel = 1;
    // Frames between two hits of a charge.
    static constexpr int32_t kRehitFrames = 8;

    MirelDoll();

    // The dolls' pictures, quads and cut strip; the laser pool (5); the laser effect preloaded. Release frees the
    // strip.
    static void LoadResources();
    static void ReleaseResources();

    // The base's Init; radius 24, speed 2, enemies as targets, hit effect 1, sound 12, raised by the owner's hit
    // radius; no laser, not done, no state.
    void Init() override;
    // Age + 1, then the doll's state.
    void Update() override;
    // The picture (depth tested); the hit centre is the point 36 in front of the doll.
    void Draw() override;
    // Only in the attack state, only against an enemy with an attacker: its body against the 2r x 4r box around
    // the hit centre.
    bool HitTest(kovolib::Object* other) override;
    // A hit on a target kind pauses the doll's hits (collision bit 2) and starts the re-hit count.
    void OnHit(kovolib::Object* other) override;
    // At the point 36 in front: effect 12 when guarded, else effect 0 and the hit sound.
    void PlayHitEffect(bool guarded) override;
    // The laser effect goes with the doll.
    void OnRemove() override;

    // Image index (0 or 1) and mode; for modes 0..2 the flight picture, the launch flight, age 0, true. Any other
    // mode is refused (logged, false) and the doll is done at once.
    bool Launch(int32_t imageIndex, int32_t mode);
    void SetLaunchDelay(int32_t frames) { launchDelay_ = frames; }

    // The states.
    void StateLaunch();
    void StateShoot();
    void StateLaser();
    void StateCharge();
    void StateAttack();
    void StateFade();
    void StateDone() {}

    bool IsDone() const { return done_; }
    int32_t GetMode() const { return mode_; }
    int32_t GetImageIndex() const { return imageIndex_; }
    int32_t GetAnimationFrame() const { return animationFrame_; }
    int32_t GetRehitTimer() const { return rehitTimer_; }
    bool IsInDollState(void (MirelDoll::*state)()) const { return dollState_.Is(state); }
    MirelShot2Laser* GetLaser() const;
    const kovolib::BMEffectHandle& GetLaserEffect() const { return laserEffect_; }

private:
    // The centre of Mirel's target (false when she or it has gone).
    bool MirelTargetCentre(kovolib::Vec3& out) const;
    // The laser effect turned toward c (about y, then z) and put at the doll.
    void AimLaserEffect(const kovolib::Vec3& c);
    void EnterState(void (MirelDoll::*state)());

    int32_t animationFrame_ = 0;
    int32_t imageIndex_ = 0;
    int32_t mode_ = 0;
    int32_t launchDelay_ = 0;
    int32_t rehitTimer_ = 0;
    bool done_ = false;
    kovolib::StateFunction<MirelDoll> dollState_;
    kovolib::ObjectHandle<MirelShot2Laser> laser_;
    kovolib::BMEffectHandle laserEffect_;
};

}  // namespace palvo::battle
