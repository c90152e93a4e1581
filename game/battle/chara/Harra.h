#pragma once
// Harra (CHARA_ID 17), a named enemy that throws a large sickle: straight at one member like a boomerang (it
// hovers at the member, hitting every 10 frames, and flies back), or along a curved path that sweeps through the
// whole party's places in the order 0, 1, 3, 2; its third attack raises a fellow enemy's magic (MAGIC_UP for 3
// turns) instead of hurting the party, and turns into a throw when every enemy already has it. One sickle is out
// at a time: the looping part of the throwing motion waits until Harra has caught it. Pool of one, reserved by
// the enemy spawner. Main thread only.
#include <cstdint>

#include "engine/scene/Object.h"
#include "game/battle/chara/EnemyBuff.h"
#include "game/battle/chara/NamedEnemy.h"

namespace palvo::battle {

class HarraShot1Bullet;

class Harra final : public NamedEnemy {
public:
    // The unit on the class's motions.
    Harra();

    // The battle motions of CHARA_ID 17 and the pools of 2 thrown and 2 sweeping sickles; Release frees the
    // motions.
    static void LoadResources();
    static void ReleaseResources();

    // Rows 0 and 1 the boomerang, 2 and 3 the sweep (the first shot motion), 4 the buff (the second).
    void BuildAttackTable() override;
    // Draws the row first: for a throw a party target as the base chooses one; for the buff an enemy free of
    // MAGIC_UP (ten tries), else a throw drawn again (RandomInt(4)) at a party target. A target-only call
    // (noAttack) starts no row and chooses a party target.
    int32_t ChooseTarget(bool noAttack) override;
    void AttackBegin1() override;
    void AttackBegin2() override;
    void AttackBegin3() override;
    void AttackUpdate1() override;
    void AttackUpdate2() override;
    void AttackUpdate3() override;
    void InitCharacter() override {}

    // Inspection (tests).
    HarraShot1Bullet* shotOut() const { return shotOut_.Get(); }
    const BuffCast& buff() const { return buff_; }

private:
    void SetUpThrow(float multiplier, bool wholeParty);
    // One frame of the looping attack motion: false when it has run out (the attack finished), else true with the
    // draw position recomputed.
    bool StepThrowMotion();
    // The frame of both throws: the motion, its end, a sickle on a fire event at its tick while none is out,
    // and the catch (the sickle killed, the closing frames) once it has come back.
    template <class Throw>
    void RunThrow(Throw makeShot);
    HarraShot1Bullet* ThrowBoomerang(const kovolib::Vec3& origin);
    HarraShot1Bullet* ThrowSweep(const kovolib::Vec3& origin);

    kovolib::ObjectHandle<HarraShot1Bullet> shotOut_;
    BuffCast buff_;
};

}  // namespace palvo::battle
