#pragma once
// Lappi (CHARA_ID 14), a named enemy that jumps to fire: it rises to height 150 (SP_04), plays its shot motion
// in the air, throwing five bouncing carrots fanned round the line to one member or ten carrots raining on the
// whole party at each fire event, then falls back to the ground (SP_05) and ends the attack when that motion
// wraps. Pool of one, reserved by the enemy spawner. Main thread only.
#include <cstdint>

#include "game/battle/chara/NamedEnemy.h"

namespace palvo::battle {

class Lappi final : public NamedEnemy {
public:
    static constexpr int32_t kMotionJump = 17;  // SP_04
    static constexpr int32_t kMotionShot = 7;   // SHOT01
    static constexpr int32_t kMotionFall = 18;  // SP_05
    static constexpr float kJumpHeight = 150.0f;

    Lappi();

    // The battle motions of CHARA_ID 14 and the pool of 30 carrots; Release frees the motions.
    static void LoadResources();
    static void ReleaseResources();

    // Rows 0 to 2 the aimed carrots, 3 and 4 the rain, all on the shot motion.
    void BuildAttackTable() override;
    void AttackBegin1() override;
    void AttackBegin2() override;
    void AttackUpdate1() override;
    void AttackUpdate2() override;
    void InitCharacter() override;

private:
    // The jump, the volleys in the air and the fall; aimed picks the volley.
    void RunAttack(bool aimed);
    void FireAimed(const kovolib::Vec3& origin);
    void FireRain(const kovolib::Vec3& origin);
};

}  // namespace palvo::battle
