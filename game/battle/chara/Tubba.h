#pragma once
// Tubba (CHARA_ID 19), a named enemy that drops buckets from height 300: on one member, or on every member of the
// party at once. Unlike the other enemies it may pick the member in slot 3 while slot 0 is filled. Pool of one,
// reserved by the enemy spawner. Main thread only.
#include <cstdint>

#include "game/battle/chara/NamedEnemy.h"

namespace palvo::battle {

class Tubba final : public NamedEnemy {
public:
    static constexpr float kDropHeight = 300.0f;

    Tubba();

    // The battle motions of CHARA_ID 19 and the pool of 5 buckets; Release frees the motions.
    static void LoadResources();
    static void ReleaseResources();

    // Rows 0 to 2 one bucket, 3 and 4 a bucket on everyone, all on the shot motion.
    void BuildAttackTable() override;
    // A random filled party slot without the slot-3 rule, then (only when asked to attack) a random row.
    int32_t ChooseTarget(bool noAttack) override;
    void AttackBegin1() override;
    void AttackBegin2() override;
    void AttackUpdate1() override;
    void AttackUpdate2() override;
    void InitCharacter() override;

    int32_t shotsLeft() const { return shotsLeft_; }

private:
    // The motion, and on each fire event at its tick the drop (one shot less each); cut once spent.
    void RunAttack(bool onEveryone);
    void DropOn(const BattleUnit& unit);

    int32_t shotsLeft_ = 0;
};

}  // namespace palvo::battle
