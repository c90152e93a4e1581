#pragma once
// Nivva in battle (CHARA_ID 3), a pure Shooter. All her steps fire the same accelerating shot along an aim fixed
// at the step's first shot: a stream of eleven (A), a spreading fan in five volleys of 2, 4, 4, 6 and 6 shots that
// drift apart sideways (B), and a pair (C). Her familiar fires single shots. Her spell card takes both fighters out
// of sight, brings them back face to face at their formation centres for a long effect, and ends in one heavy
// launching hit at frame 410 of it.
//
// The card's last phase waits for its effect; an effect that could not be made, or has ended, counts as finished,
// so the card ends (without its hit when that comes first). Pool of one, reserved by the party spawner. Main
// thread only.
#include <cstdint>

#include "effects/BMEffect.h"
#include "engine/base/StateFunction.h"
#include "game/battle/chara/CentreStagePlayer.h"

namespace palvo::battle {

class Nivva final : public CentreStagePlayer {
public:
    static constexpr int32_t kStreamShots = 11;
    static constexpr int32_t kFanVolleys = 5;
    static constexpr int32_t kPairShots = 2;
    static constexpr int32_t kSpellHitAt = 410;

    Nivva();

    // The battle motions of CHARA_ID 3; the pools of her shot (50) and the familiar (1); the card's effect
    // preloaded.
    static void LoadResources();
    static void ReleaseResources();

    // The current phase of the card.
    void StateSpellAttack() override;

    void ShotBeginA() override;
    void ShotBeginB() override;
    void ShotBeginC() override;
    void ShotUpdateA() override;
    void ShotUpdateB() override;
    void ShotUpdateC() override;

    // The familiar; the card at its first phase.
    void InitCharacter() override;

    // ---- the spell phases ----
    void SpellGather();
    void SpellShow();
    void SpellStrike();

    // Inspection (tests).
    bool spellPhaseIs(void (Nivva::*phase)()) const { return spellRunner_.Is(phase); }
    int32_t shotCount() const { return shotCount_; }
    const kovolib::Vec3& aim() const { return aim_; }
    const kovolib::Vec3& side() const { return side_; }

private:
    // The numbers of step 0..2 (A, B, C); each clears the count and the aim (B the side too).
    void BeginShotStep(int32_t step);
    // The stream and the pair: one shot per fire event along the aim taken at the step's first.
    void StepSingleShots(int32_t limit);
    void FinishStep();

    kovolib::Vec3 aim_;
    kovolib::Vec3 side_;
    int32_t shotCount_ = 0;
    kovolib::BMEffectHandle spellEffect_;
    kovolib::StateFunction<Nivva> spellRunner_;
};

}  // namespace palvo::battle
