#pragma once
// The knife thrower of the party in battle (CHARA_ID 4). As an Attacker she strikes hard (A), launches (B) or
// slashes in a flurry of small hits (C), each landed hit marked by a slash at the blade; as a Shooter she throws
// three knives (A), vanishes, reappears above and beside the target to throw a fan of five and vanishes home
// again (B), or throws three knives that wait in the air until their target is down (C). Her familiar throws
// knives too. Her spell card pins the target, strikes it fifteen times while it drifts, and launches it.
//
// The card waits for its effects; one that could not be made, or has ended, counts as finished, so it never hangs.
// Pool of one, reserved by the party spawner. Main thread only.
#include <cstdint>

#include "effects/BMEffect.h"
#include "engine/base/StateFunction.h"
#include "game/battle/party/Player.h"

namespace palvo::battle {

class Quilla final : public Player {
public:
    static constexpr int32_t kQuickHits = 12;

    // The unit on the class's motions; no spell phase yet.
    Quilla();

    // The battle motions of CHARA_ID 4; the pools of 50 knives, 10 waiting knives and the familiar; the effects of
    // the flurry and the card preloaded. Release frees the motions.
    static void LoadResources();
    static void ReleaseResources();

    // The re-hit pause, then the card's current phase.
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

    // The card at its first phase, and the familiar.
    void InitCharacter() override;

    // ---- the spell phases ----
    void SpellBegin();
    void SpellCast();
    void SpellWait();
    void SpellHits();

    // Inspection (tests).
    bool spellPhaseIs(void (Quilla::*phase)()) const { return spellRunner_.Is(phase); }
    int32_t spellHits() const { return spellHits_; }

private:
    // A blow's numbers (step 0..2: Attacker A, B, C), with no hit landed yet.
    void BeginBlow(int32_t step);
    void FinishStep(bool melee);
    // The slash at a kind-1 event of the current frame, turned about z, when a hit has landed; clears the flag.
    void SlashMark(const FrameEvent& e, float turn);
    // Fans of count knives from every fire event of the current frame whose tick is the frame timer, spaced by
    // the step in degrees from first (both in degrees, around the aim at the target).
    void ThrowFans(int32_t count, float first, float step);
    // The aim at the target: the angle of the difference of the 2D hit centres, y turned over.
    float AimAngle() const;

    int32_t spellHits_ = 0;
    kovolib::BMEffectHandle spellEffect_;
    kovolib::StateFunction<Quilla> spellRunner_;
};

}  // namespace palvo::battle
