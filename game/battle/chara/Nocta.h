#pragma once
// Nocta (CHARA_ID 28), a named enemy of the shot motions: five spiral arms of seven shots each at one member
// (SHOT01, played once), or a spray of eighteen five-shot volleys at the whole party (SHOT02), fired on every
// frame that carries a fire event, the angle stepping back 20 degrees a volley. While a Briss is among the
// enemies it hides from the party's attacks. Pool of one, reserved by the enemy spawner. Main thread only.
#include <cstdint>

#include "game/battle/chara/NamedEnemy.h"

namespace palvo::battle {

class Nocta final : public NamedEnemy {
public:
    static constexpr int32_t kArmShots = 35;
    static constexpr int32_t kSprayShots = 5;

    Nocta();

    // The battle motions of CHARA_ID 28 and the pools of 100 spiral and 100 spray shots; Release frees the
    // motions.
    static void LoadResources();
    static void ReleaseResources();

    // Rows 0 to 2 the spiral arms (SHOT01), 3 and 4 the spray (SHOT02).
    void BuildAttackTable() override;
    // Hidden first while a Briss is among the enemies; then the base's guard.
    void BeginDefend() override;
    // Revealed first while a Briss is among the enemies; then the base's check.
    bool CheckAlive() override;
    void AttackBegin1() override;
    void AttackBegin2() override;
    void AttackUpdate1() override;
    void AttackUpdate2() override;
    void InitCharacter() override;

    int32_t shotsLeft() const { return shotsLeft_; }

private:
    void FireArms(const kovolib::Vec3& origin);
    void FireSpray(const kovolib::Vec3& origin);

    int32_t shotsLeft_ = 0;
};

}  // namespace palvo::battle
