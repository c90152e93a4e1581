#pragma once
// Kalda (CHARA_ID 12), the boss of blades. Ordinary turns: three volleys of 28 kunai fanned along the floor at the
// whole party, or a stream of 20 wedges sweeping across its target and back. Each lost life brings a spell card:
// the first phase plays card 1 (knives spinning in anywhere on its side and pairs of swords aimed where the
// target stood at the last multiple of 90 frames), every later phase card 2 (two rings of swords turning opposite
// ways and knives from Kalda itself). Kalda does not move during its cards. A card ends after 900 frames or when
// the dodging member's slot holds no member; its swords and knives then clear themselves.
//
// Pool of one, reserved by the enemy spawner. Main thread only.
#include <cstdint>

#include "engine/base/Math.h"
#include "game/battle/chara/NamedEnemy.h"

namespace palvo::battle {

class Kalda final : public NamedEnemy {
public:
    static constexpr int32_t kCardEndPause = 1000;
    static constexpr int32_t kLastKnife = 840;  // no knife after this state frame
    static constexpr int32_t kWedges = 20;

    // The unit on the class's motions; aim point cleared.
    Kalda();

    // The battle motions of CHARA_ID 12 and the pools of 500 swords and 500 knives; Release frees the motions.
    static void LoadResources();
    static void ReleaseResources();

    // Rows 0 and 4 the wedge stream, 1 to 3 the kunai fans, all on the first shot motion.
    void BuildAttackTable() override;
    void AttackBegin1() override;
    void AttackBegin2() override;
    void AttackUpdate1() override;
    void AttackUpdate2() override;
    // The two cards, one frame each; both hand over to card 2.
    void SpellStep1() override;
    void SpellStep2() override;
    void InitCharacter() override {}

    // Inspection (tests).
    int32_t volleyCounter() const { return volleyCounter_; }
    const kovolib::Vec3& aimPoint() const { return aimPoint_; }
    bool spellStepIs(void (Enemy::*step)()) const { return spellFunction_.Is(step); }
    // Test seams: the card that runs next, and the pause counter.
    void setSpellStepForTest(void (Enemy::*step)()) { spellFunction_.Set(step); }
    void setPauseForTest(int32_t pause) { caught_ = pause; }

private:
    // The frame centre of Kalda, and that of its target (Kalda's own without one).
    kovolib::Vec3 Centre() const;
    kovolib::Vec3 TargetCentre() const;
    // The end rule, after the card's pattern: 900 frames, or the dodging member's slot without a member. True
    // when the card ended (idle, pause 1000, card 2 next, state frames 0).
    bool EndCardIfDone();
    void Sword(const kovolib::Vec3& at, const kovolib::Vec3& velocity);
    // A knife spinning in at the point toward the target at 4.5 (in the screen plane), with whole turns added to
    // its final angle.
    void Knife(const kovolib::Vec3& at, float extraTurns);

    kovolib::Vec3 aimPoint_;
    int32_t volleyCounter_ = 0;
};

}  // namespace palvo::battle
