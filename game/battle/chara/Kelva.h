#pragma once
// Kelva (CHARA_ID 18), a named enemy of the shot motion: three spiral rings of 19 turning shots at one member
// (the middle ring turning the other way), a fan of five-shot lines sweeping across the whole party in nine
// volleys, or a stream of ten aimed shots that can curse. Each volley comes on its fire event of the looping part
// of the motion, whose last loop is cut short once the volleys are spent. Pool of one, reserved by the enemy
// spawner. Main thread only.
#include <cstdint>

#include "game/battle/chara/NamedEnemy.h"

namespace palvo::battle {

class Kelva final : public NamedEnemy {
public:
    static constexpr int32_t kRingShots = 19;

    // The unit on the class's motions.
    Kelva();

    // The battle motions of CHARA_ID 18 and the pool of 200 spiral shots; Release frees the motions.
    static void LoadResources();
    static void ReleaseResources();

    // Rows 0 and 1 the rings, 2 and 3 the fan, 4 the stream, all on the shot motion.
    void BuildAttackTable() override;
    void AttackBegin1() override;
    void AttackBegin2() override;
    void AttackBegin3() override;
    void AttackUpdate1() override;
    void AttackUpdate2() override;
    void AttackUpdate3() override;
    void InitCharacter() override;

    int32_t shotsLeft() const { return shotsLeft_; }

private:
    // The common frame of the three: the motion, its end, the cut of the last loop once spent (below 1, or below
    // 0 for the fan), then each fire event of the attack's sub at its tick, one volley (and one shot less) each.
    // The rings and the stream fire on every such event; the fan stops once spent.
    template <class Volley>
    void RunAttack(int32_t sub, int32_t spentBelow, bool stopsWhenSpent, Volley volley);
    void SetUpAttack(float multiplier, bool wholeParty, int32_t shots, uint32_t status, int32_t turns);
    void FireRing(const kovolib::Vec3& origin);
    void FireFan(const kovolib::Vec3& origin);
    void FireAimed(const kovolib::Vec3& origin);

    int32_t shotsLeft_ = 0;
};

}  // namespace palvo::battle
