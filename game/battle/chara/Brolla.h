#pragma once
// Brolla (CHARA_ID 13), the boss of the dense patterns. Ordinary turns: a fan of eight shots along the floor at
// the party's middle (six volleys), a double spiral of shot pairs sweeping one way and then back (144 shots, with
// a status), or a laser that sweeps nothing but burns for 160 frames along one line. Each lost life brings a spell
// card, in the chain 1, 2, 3, 4, 1, ...: between volleys Brolla wanders about its half of the field, and each card
// fires its own pattern of spell shots (the second with an after-image firing beside it). A card ends after 900
// frames or when the member dodging it is no longer in its slot; its shots near the last hit point then vanish,
// and when the dodging member is hit the shots in the air vanish in a growing ring.
//
// Pool of one, reserved by the enemy spawner. Main thread only.
#include <cstdint>

#include "effects/BMEffect.h"
#include "engine/base/Math.h"
#include "engine/base/StateFunction.h"
#include "engine/scene/Object.h"
#include "game/battle/chara/NamedEnemy.h"

namespace palvo::battle {

class BrollaShot3Laser;
class DummyBrolla;

class Brolla final : public NamedEnemy {
public:
    static constexpr int32_t kSpellFrames = 900;     // a card's longest run
    static constexpr int32_t kCardEndPause = 1000;   // the pause counter a card's end leaves (its shots clear)
    static constexpr int32_t kLaserFrames = 160;

    // The unit on the class's motions; no wander step, spell origin at the origin, direction flag 0.
    Brolla();

    // The battle motions of CHARA_ID 13; the pools of one laser, 300 spell shots and one after-image, in this
    // order. Release frees the motions.
    static void LoadResources();
    static void ReleaseResources();

    // Rows 0 and 1 the fan, 2 and 3 the spiral (the second shot motion), 4 the laser (the first).
    void BuildAttackTable() override;
    void AttackBegin1() override;
    void AttackBegin2() override;
    void AttackBegin3() override;
    void AttackUpdate1() override;
    void AttackUpdate2() override;
    void AttackUpdate3() override;
    // The four cards, one frame each.
    void SpellStep1() override;
    void SpellStep2() override;
    void SpellStep3() override;
    void SpellStep4() override;
    void InitCharacter() override;
    // The wander and the volley counter for the card (phase 3 waits longer and starts its counter at 0), the
    // after-image for the second card, the card's motion and the spell origin.
    void OnSpellPhase(int32_t phase) override;

    // The two wander steps, one of which each card frame runs.
    void WanderWait();
    void WanderMove();

    // Where the spell shots start: the first event of the current frame (any kind) placed as a volley origin,
    // at the target's depth less 10; a frame without events gives its centre point instead.
    void UpdateSpellOrigin();
    const kovolib::Vec3& GetSpellOrigin() const { return spellOrigin_; }

    // Inspection (tests).
    int32_t shotsLeft() const { return shotsLeft_; }
    int32_t directionFlag() const { return directionFlag_; }
    float baseAngle() const { return baseAngle_; }
    bool laserDone() const { return laserDone_; }
    int32_t laserTimer() const { return attackCounter_; }
    BrollaShot3Laser* laser() const { return laser_.Get(); }
    DummyBrolla* afterImage() const { return afterImage_.Get(); }
    bool wanderStepIs(void (Brolla::*step)()) const { return wanderStep_.Is(step); }
    int32_t wanderTimer() const { return wanderTimer_; }
    int32_t wanderWait() const { return wanderWait_; }
    bool spellStepIs(void (Enemy::*step)()) const { return spellFunction_.Is(step); }
    // Test seams: the card that runs next, and the pause counter.
    void setSpellStepForTest(void (Enemy::*step)()) { spellFunction_.Set(step); }
    void setPauseForTest(int32_t pause) { caught_ = pause; }

private:
    // The card motion: SP_04 for the first two cards, SP_05 for the others.
    void SelectCardMotion();
    // Runs the motion and the wander; ends the card (idle, pause 1000, the successor, counter 0) after 900 frames
    // or when the dodging member's slot holds no member. True when the card fires this frame (not wandering).
    bool CardFrame(void (Enemy::*successor)(), bool& ended);
    // n spell shots from the spell origin: velocity (speed, degrees) in the screen plane, the acceleration.
    void SpellShot(float speed, float degrees, float acceleration);
    // The laser's direction: toward the target along the floor (zero without one).
    kovolib::Vec3 LaserDirection() const;

    int32_t shotsLeft_ = 0;
    int32_t directionFlag_ = 0;
    bool laserDone_ = false;
    kovolib::ObjectHandle<BrollaShot3Laser> laser_;
    kovolib::BMEffectHandle laserEffect_;
    bool laserEffectMade_ = false;   // the laser effect was started this attack (its handle empties when it ends)
    float baseAngle_ = 0.0f;
    kovolib::ObjectHandle<DummyBrolla> afterImage_;
    kovolib::StateFunction<Brolla> wanderStep_;
    int32_t wanderTimer_ = 0;
    int32_t wanderWait_ = 0;
    kovolib::Vec3 spellOrigin_;
};

}  // namespace palvo::battle
