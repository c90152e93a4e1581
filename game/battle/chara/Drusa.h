#pragma once
// Drusa (CHARA_ID 11), the boss of the varied volleys. Up to level 10 its turns are a ring of four shots that
// gather at four corners around it before they strike the target (rows 0..2), or two nine-shot fans along the
// floor at the whole party (rows 3 and 4); from level 11 the table is a stronger one: two fairy bits that fly out
// and fire at the target (rows 0 and 1), a tinted ring of six with a scattered aim (rows 2 and 3), or three floor
// fans (row 4). The table is chosen once, when it is built. While the fairy Briss stands among the enemies,
// Drusa hides as it guards and shows itself again once the hit is over.
//
// Every lost life brings the same card: two mirrored chains of large shots snaking after the dodging member,
// with short aimed sprays of three in between, for 900 frames (or until the dodging member's slot empties).
//
// Pool of one, reserved by the enemy spawner. Main thread only.
#include <cstdint>
#include <initializer_list>

#include "engine/base/Math.h"
#include "engine/scene/Object.h"
#include "game/battle/enemy/Enemy.h"

namespace palvo::battle {

class DrusaShot04Bullet;

class Drusa final : public Enemy {
public:
    static constexpr int32_t kStrongTableLevel = 11;  // from this level on, the second table
    static constexpr int32_t kSpellFrames = 900;
    static constexpr int32_t kCardEndPause = 1000;
    static constexpr int32_t kChainLength = 8;        // extensions after which a pair of chains is complete

    // The unit on the class's motions; no head velocity.
    Drusa();

    // The battle motions of CHARA_ID 11; the pools of 3 bits, 200 ring shots, 300 spray shots and 300 chain
    // segments, in this order. Release frees the motions.
    static void LoadResources();
    static void ReleaseResources();

    // By the record's level: up to 10 rows 0..2 the ring of four (SHOT01), 3 and 4 the two fans (SHOT02); above
    // 10 rows 0 and 1 the bits (SHOT03), 2 and 3 the ring of six (SHOT01), 4 the three fans (SHOT02).
    void BuildAttackTable() override;
    void AttackBegin1() override;
    void AttackBegin2() override;
    void AttackBegin3() override;
    void AttackBegin4() override;
    void AttackBegin5() override;
    void AttackUpdate1() override;
    void AttackUpdate2() override;
    void AttackUpdate3() override;
    void AttackUpdate4() override;
    void AttackUpdate5() override;
    // The card: chains and sprays, then the end rule.
    void SpellStep3() override;
    // Counters 0 and the card as the spell step.
    void InitCharacter() override;
    // Aim and head direction at the target, the chains forgotten, first pair 60 frames on.
    void OnSpellPhase(int32_t phase) override;
    // Beside Briss: hidden first, then the guard stance.
    void BeginDefend() override;
    // Beside Briss: shown again first, then the base check.
    bool CheckAlive() override;

    // Inspection (tests).
    int32_t volleyCounter() const { return volleyCounter_; }
    int32_t chainTimer() const { return chainTimer_; }
    float aimAngle() const { return aimAngle_; }
    DrusaShot04Bullet* chainTailA() const { return chainA_.Get(); }
    DrusaShot04Bullet* chainTailB() const { return chainB_.Get(); }
    bool spellStepIs(void (Enemy::*step)()) const { return spellFunction_.Is(step); }
    void setPauseForTest(int32_t pause) { caught_ = pause; }

private:
    void SetUpAttack(float multiplier, bool wholeParty, int32_t endFrame);
    // The shape of every attack frame: the attack motion played once (then idle) with the firing of the frame,
    // then idle until the attack's end frame.
    template <class Fire>
    void RunAttack(Fire fire);
    // The ring of n shots (attacks 1 and 4) on state timers 30..60 in steps of 3.
    void FireRing(int32_t count, bool scatter);
    // Nine floor shots per speed on every fire event at its tick.
    void FireFans(std::initializer_list<float> speeds);
    // A bit per fire event at its tick: green (sub 0) up and left, red up and right.
    void FireBits();
    // One chain shot at the spawn point, following the leader (a head without one).
    DrusaShot04Bullet* ChainShot(const kovolib::Vec3& at, DrusaShot04Bullet* leader, float heading);
    void StepChains(const kovolib::Vec3& at, const kovolib::Vec3& centre);

    kovolib::Vec3 headVelocity_;
    float aimAngle_ = 0.0f;
    int32_t waveAngle_ = 0;
    int32_t volleyCounter_ = 0;
    int32_t chainTimer_ = 0;
    kovolib::ObjectHandle<DrusaShot04Bullet> chainA_;
    kovolib::ObjectHandle<DrusaShot04Bullet> chainB_;
    int32_t endFrame_ = 0;  // the state timer at which the current attack finishes
};

}  // namespace palvo::battle
