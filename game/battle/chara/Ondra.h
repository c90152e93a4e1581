#pragma once
// Ondra (CHARA_ID 16), a named enemy of the shot motion: a stream of eleven soul shots aimed at one member, a fan
// of four curving shots fired up to four times at the whole party (the first fan fastest and waiting longest at
// the end of its curves), or two rings of 37 soul shots round the whole party. Pool of one, reserved by the
// enemy spawner. Main thread only.
#include <cstdint>

#include "game/battle/chara/NamedEnemy.h"

namespace palvo::battle {

class Ondra final : public NamedEnemy {
public:
    static constexpr int32_t kRingShots = 37;
    static constexpr int32_t kFanFrames = 60;

    Ondra();

    // The battle motions of CHARA_ID 16 and the pools of 200 curving and 200 soul shots; Release frees the
    // motions.
    static void LoadResources();
    static void ReleaseResources();

    // Rows 0 and 1 the aimed stream, 2 and 3 the fan, 4 the rings, all on the shot motion.
    void BuildAttackTable() override;
    void AttackBegin1() override;
    void AttackBegin2() override;
    void AttackBegin3() override;
    // The stream: a soul shot on each fire event at its tick; the loop is cut at once when the shots run out
    // (the eleventh shot of ten).
    void AttackUpdate1() override;
    // The fan: 60 frames whatever the motion does; while shots are left, every third frame each fire event of
    // the frame fires four curving shots.
    void AttackUpdate2() override;
    // The rings: every 20 frames, each fire event of the frame fires a ring; cut once they are spent.
    void AttackUpdate3() override;
    void InitCharacter() override;

    int32_t shotsLeft() const { return shotsLeft_; }

private:
    void SetUpAttack(float multiplier, bool wholeParty, int32_t shots);
    void FireFan(const kovolib::Vec3& origin);
    void FireRing(const kovolib::Vec3& origin);

    int32_t shotsLeft_ = 0;
};

}  // namespace palvo::battle
