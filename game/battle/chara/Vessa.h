#pragma once
// The mage of the party in battle (CHARA_ID 2). As an Attacker she swings (A), rises in a long hop that launches
// the enemy (B) or steps back and charges through her target (C); as a Shooter she fires an aimed fan of six
// effect shots (A), burns a laser along the floor for 90 frames (B), or sprays eleven volleys of four shots
// scattered up and down around the target (C). Her familiar sprays effect shots too. Her weapon picks her card
// when the battle sets her data: spell-card index 1 gives the second card (the whole party's, all POWER), any
// other index the first (2.5 POWER).
//
// Card 1 pins the target at the enemies' centre, strikes it six times and once more with a launch; card 2 hits
// every enemy sixteen times. The cards wait for their effects; one that could not be made, or has ended, counts
// as finished, so a card never hangs. Pool of one, reserved by the party spawner. Main thread only.
#include <cstdint>

#include "effects/BMEffect.h"
#include "engine/base/StateFunction.h"
#include "engine/scene/Object.h"
#include "game/battle/chara/CentreStagePlayer.h"

namespace palvo::battle {

class VessaShot2Laser;

class Vessa final : public CentreStagePlayer {
public:
    static constexpr int32_t kFanShots = 6;
    static constexpr int32_t kScatterVolleys = 11;
    static constexpr int32_t kScatterShotsPerVolley = 4;
    static constexpr int32_t kLaserFrames = 90;
    static constexpr int32_t kCard1SmallHits = 6;
    static constexpr int32_t kCard2Hits = 16;

    // The unit on the class's motions; no card chosen yet.
    Vessa();

    // The battle motions of CHARA_ID 2; the pools of 100 effect shots, the laser and the familiar; the effects of
    // her steps and cards preloaded. Release frees the motions.
    static void LoadResources();
    static void ReleaseResources();

    // The weapon's spell-card index picks the card: 1 the second card (all POWER), any other the first; without
    // a weapon nothing is chosen (the base never offers her a card).
    void AfterSetData() override;
    // The card's current phase only (her cards strike with spell hits, not with her body).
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

    // Counters cleared, nothing held, and the familiar.
    void InitCharacter() override;

    // ---- the phases of card 1 and card 2 ----
    void Spell1Begin();
    void Spell1Aim();
    void Spell1Hits();
    void Spell2Begin();
    void Spell2Charge();
    void Spell2Wait();
    void Spell2Hits();

    // Inspection (tests).
    bool spellPhaseIs(void (Vessa::*phase)()) const { return spellRunner_.Is(phase); }
    int32_t counter() const { return counter_; }
    int32_t hopCount() const { return hopCount_; }
    bool laserDone() const { return laserDone_; }
    VessaShot2Laser* laser() const { return laser_.Get(); }
    const kovolib::Vec3& savedPosition() const { return savedPosition_; }

private:
    // The step ends: after a blow the back motion with the facing turned, after shots the idle motion.
    void FinishStep(bool melee);
    // The pre-shot flash at her feet.
    void PreShotFlash() const;
    // The end of either card: idle at the position given, the darkening lifted, the card back at its start.
    void EndSpell(void (Vessa::*first)());

    int32_t hopCount_ = 0;
    int32_t counter_ = 0;
    bool laserDone_ = false;
    kovolib::Vec3 savedPosition_;
    kovolib::BMEffectHandle hopEffect_;
    kovolib::ObjectHandle<VessaShot2Laser> laser_;
    kovolib::BMEffectHandle laserEffect_;
    kovolib::BMEffectHandle spellEffect_;
    kovolib::StateFunction<Vessa> spellRunner_;
};

}  // namespace palvo::battle
