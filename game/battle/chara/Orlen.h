#pragma once
// The heroine in battle (CHARA_ID 1). As an Attacker she swings (A), leaps up in a rising strike that launches
// the enemy (B) and dashes through her target striking again and again (C); as a Shooter she throws two homing
// talismans (A), jumps and throws a fan of five straight ones from the top of the jump (B), or throws a fan of
// five spinning ones (C). She walks home after the attack window in a quick straight line, and her familiar fires
// homing talismans beside her. Her spell card hops back, rises out of sight, calls a great talisman down on the
// target and strikes it six times while the effect plays.
//
// The spell phases wait for their effects; an effect that could not be made, or has ended, counts as finished,
// so the card moves on (and a missing hit effect ends it without hits) instead of waiting for ever. Pool of one,
// reserved by the party spawner. Main thread only.
#include <cstdint>
#include <memory>

#include "effects/BMEffect.h"
#include "engine/base/Bezier.h"
#include "engine/base/StateFunction.h"
#include "game/battle/party/Player.h"

namespace palvo::battle {

class Orlen final : public Player {
public:
    static constexpr int32_t kSpellHits = 6;

    // The unit on the class's motions; no spell phase yet.
    Orlen();

    // The battle motions of CHARA_ID 1; the pools of the three talismans (50 each) and the familiar (1); the
    // effects of the rising strike and the spell card preloaded. Release frees the motions.
    static void LoadResources();
    static void ReleaseResources();

    // ---- the walk home ----
    // Steps the back motion until its wind-up is over, then plans the walk: a fortieth of the way per frame,
    // never less than 6 (a unit already over its home, in x and z, lands at once).
    void StateBeginReturn() override;
    // Straight toward home in x and z; lands within 3 of home.
    void StateReturnLand() override;
    void StateReturnMove() override;

    // ---- the spell card: the re-hit pause, then the current phase ----
    void StateSpellAttack() override;

    // ---- the steps ----
    void AttackBeginA() override;
    void AttackBeginB() override;
    void AttackBeginC() override;
    void AttackUpdateA() override;
    void AttackUpdateB() override;
    void AttackUpdateC() override;
    void ShotBeginA() override;
    void ShotBeginB() override;
    void ShotBeginC() override;
    void ShotUpdateA() override;
    void ShotUpdateB() override;
    void ShotUpdateC() override;

    // Hop count 0, the spell card at its first phase, and the familiar.
    void InitCharacter() override;

    // ---- the spell phases, one of which runs each frame of the card ----
    void SpellBegin();
    void SpellHop();
    void SpellRise();
    void SpellWaitEffect();
    void SpellHits();

    // Inspection (tests).
    bool spellPhaseIs(void (Orlen::*phase)()) const { return spellRunner_.Is(phase); }
    int32_t spellHits() const { return spellHits_; }
    int32_t hopCount() const { return hopCount_; }
    bool trailVisible() const { return trailVisible_; }
    const kovolib::Vec2& returnStep() const { return returnStep_; }

private:
    // The step ends: attack finished, counter 0, and after a blow the back motion with the facing turned.
    void FinishStep(bool melee);

    int32_t hopCount_ = 0;
    kovolib::BMEffectHandle hopEffect_;
    std::unique_ptr<kovolib::BezierCurve> spellCurve_;  // only while the hop runs
    int32_t spellHits_ = 0;
    kovolib::BMEffectHandle spellEffect_;
    kovolib::StateFunction<Orlen> spellRunner_;
};

}  // namespace palvo::battle
