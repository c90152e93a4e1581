#pragma once
// The swordswoman in battle (CHARA_ID 7), a pure Attacker: a blow that flashes an effect (A), a rising kick that
// launches the enemy and ends in a long fall (B), and a wave of four delayed hit boxes rolling away from her
// toward the enemy (C). She walks home the common way; her familiar throws pairs of shots. Her spell card gathers
// both fighters at their formation centres for a long effect and ends in eight rapid strikes.
//
// The card moves on when its effect has ended, or could not be made; hit boxes and familiar shots are skipped
// when their pools are full. Pool of one, reserved by the party spawner. Main thread only.
#include <cstdint>

#include "effects/BMEffect.h"
#include "engine/base/StateFunction.h"
#include "game/battle/chara/CentreStagePlayer.h"

namespace palvo::battle {

class Fenna final : public CentreStagePlayer {
public:
    static constexpr int32_t kSpellHits = 8;
    static constexpr int32_t kWaveBoxes = 4;
    static constexpr int32_t kBoxPool = 10;

    Fenna();

    // The battle motions of CHARA_ID 7; the pools of her familiar (1) and hit boxes (10); her effects preloaded.
    // Release frees the motions.
    static void LoadResources();
    static void ReleaseResources();

    // The current spell phase only.
    void StateSpellAttack() override;

    void AttackBeginA() override;
    void AttackBeginB() override;
    void AttackBeginC() override;
    void AttackUpdateA() override;
    void AttackUpdateB() override;
    void AttackUpdateC() override;

    // The familiar and the card at its first phase.
    void InitCharacter() override;

    // ---- the spell phases ----
    void SpellGather();
    void SpellShow();
    void SpellBarrage();

    // Where box i (0..3) of a wave stands from the wave's point, and after how many frames it can hit.
    static float WaveBoxOffset(int32_t i, bool facingLeft);
    static int32_t WaveBoxDelay(int32_t i);

    // Inspection (tests).
    bool spellPhaseIs(void (Fenna::*phase)()) const { return spellRunner_.Is(phase); }
    int32_t spellHits() const { return spellHits_; }

private:
    // The blow is over: attack finished, the back motion, the facing turned.
    void FinishStep();
    // A managed effect at her position, mirrored when she faces right.
    void PlayAtSelf(const char* name);

    int32_t spellHits_ = 0;
    kovolib::BMEffectHandle spellEffect_;
    kovolib::StateFunction<Fenna> spellRunner_;
};

}  // namespace palvo::battle
