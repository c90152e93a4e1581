#pragma once
// Zira (CHARA_ID 26), a named enemy that buffs its side: MENTAL_UP (rows 0 and 1) or MAGIC_UP (rows 2 and 3) for
// three turns on a fellow enemy (itself included) that does not have it yet, with the status effect on that
// enemy; or a ring of 37 spinning shots round the whole party (row 4), which it also falls back to when ten
// random tries find no enemy to buff. While a Briss is among the enemies it hides from the party's attacks.
// Pool of one, reserved by the enemy spawner. Main thread only.
#include <cstdint>

#include "effects/BMEffect.h"
#include "game/battle/chara/EnemyBuff.h"
#include "game/battle/chara/NamedEnemy.h"
#include "game/data/EffectId.h"
#include "game/data/StatusId.h"

namespace palvo::battle {

class Zira final : public NamedEnemy {
public:
    static constexpr int32_t kRingShots = 37;
    static constexpr int32_t kBuffTurns = 3;
    static constexpr int32_t kRingRow = 4;

    Zira();

    // The battle motions of CHARA_ID 26 and the pool of 100 ring shots; Release frees the motions.
    static void LoadResources();
    static void ReleaseResources();

    // Rows 0 and 1 the mind buff, 2 and 3 the magic buff, 4 the ring, all on the shot motion.
    void BuildAttackTable() override;
    // The row first: a buff takes a random enemy slot without the buff (up to ten tries) as its target and returns
    // that slot; the ring, or a buff that found none (switched to the ring), takes a party target as the base
    // does. A target-only call (noAttack) starts no row and takes a party target.
    int32_t ChooseTarget(bool noAttack) override;
    // Hidden first while a Briss is among the enemies; then the base's guard.
    void BeginDefend() override;
    // Revealed first while a Briss is among the enemies; then the base's check.
    bool CheckAlive() override;
    void AttackBegin1() override;
    void AttackBegin2() override;
    void AttackBegin3() override;
    // The buff: on the first fire event, the status on the target and the status effect there; the loop is cut
    // once 110 frames have passed since the attack began, whether or not the effect could be made.
    void AttackUpdate1() override;
    void AttackUpdate2() override;
    // The ring on each fire event at its tick, the motion played once.
    void AttackUpdate3() override;
    void InitCharacter() override;

    // The buff of the current attack (a STATUS_ID; the ring carries none).
    STATUS_ID buffStatus() const { return static_cast<STATUS_ID>(statusBits_); }
    bool buffCast() const { return buff_.IsCast(); }
    const kovolib::BMEffectHandle& statusEffect() const { return buff_.effect(); }

private:
    void SetUpBuff(STATUS_ID status, EFFECT_ID effect);

    EFFECT_ID statusEffectId_ = 0;
    BuffCast buff_;  // the cast across the frames of a buff attack
};

}  // namespace palvo::battle
