#pragma once
// The base of every enemy on the field: the data-driven GeneralEnemy, the empty-slot DummyEnemy and the named
// enemies and bosses. It supplies the enemy side of the slot table: idle, hit-stun, airborne and walk-home
// states, a table of five attack rows of which the controller starts one at random, the choice of the member
// to attack, the damage of its hits and the roll of the statuses they inflict, the reaction to the party's hits
// (guard, knockback, hit stop, spell gauge, score, drops), the extra lives with the spell card that follows
// the loss of each, and the defeat fade with its rewards. Abstract: every enemy supplies InitCharacter.
//
// Record words (StatusRecord): 0 CHARA_ID (below 20 a named enemy or boss), 1 level, 2 experience it is worth,
// 3/4 HP/MaxHP, 5/6 lives/max lives (spell bars), 7 attacks per turn (0: an empty slot), 8 attack, 11..28 the
// statuses, 29 the party attack type that breaks its guard, 30 money, 31 treasure (-1 none, and once dropped),
// 32 rare treasure, 33 spell bonus per card, 34..38 free for subclasses. Main thread only.
#include <cstdint>

#include "effects/BMEffect.h"
#include "engine/base/Math.h"
#include "engine/base/StateFunction.h"
#include "engine/scene/Object.h"
#include "game/battle/BattleUnit.h"
#include "game/object/GameObjectKeys.h"

namespace palvo {
class ShimmerEffect;
}

namespace palvo::battle {

class DamageDraw;

class Enemy : public BattleUnit {
public:
    static constexpr int32_t kAttackRows = 5;

    // BattleUnit (256, 500, 1100); stored knockback cleared; no attack or spell function.
    Enemy();

    // ---- object slots ----
    // The unit's fields for a new battle, state idle, listed for collisions (mask 0x80052, key 500), then
    // InitCharacter.
    void Init() override;
    // The shadow.
    void PreDraw() override;
    // The figure by its fade, the status icon, and the 2D hit centre.
    void Draw() override;
    // The field as floor (and, during the party's attacks, ceiling and left wall); party shots only while an
    // attacker is recorded (a shot with its own hit test decides itself).
    bool HitTest(kovolib::Object* other) final;
    // A party shot, unit or melee box hit this enemy: damage, statuses, guard, reaction, drops.
    void OnHit(kovolib::Object* other) override;

    // ---- states ----
    void StateIdle() override;
    void StateRunIn() override {}
    void StateApproach() override {}
    void StateStrikeReady() override {}
    void StateBeginReturn() override {}
    void StateReturnMove() override {}
    void StateReturnLand() override {}
    void StateWalkHome() override;
    void StateAttackFinished() override;
    // Runs the attack function.
    void StateAttacking() override;
    void StateSpellStart() override;
    // Holds while caught, else runs the spell function.
    void StateSpellAttack() override;
    void StateSpare1() override {}
    void StateBrace() override {}
    void StateHitStun() override;
    void StateAirborne() override;
    void StateRecover() override {}
    // The defeat fade; pays experience, score and money at its end.
    void StateDefeat() override;
    void StateRevive() override {}
    void StateSpare2() override {}
    void StateDodge() override {}
    void StateFlyHome() override;

    // ---- operations ----
    // Five rows {AttackBegin1, AttackUpdate1, motion 7}.
    void BuildAttackTable() override;
    // A random filled party slot (slot 3 never while slot 0 is filled), stored as the target; unless noAttack
    // also starts a random row. Slot 0 and no target when no party slot is filled.
    int32_t ChooseTarget(bool noAttack) override;
    // The enemy's damage formula (defence at least 1, 64-bit square).
    int32_t ComputeDamage(int32_t defence, bool magical, float multiplier) override;
    // Each status bit of the current attack kept with 11 chances in 100; no draw without bits.
    uint32_t RollStatusMask() override;
    int32_t GetStatusTurns() const override { return statusTurns_; }
    // The guard effect fades and is forgotten, then the BattleUnit hide.
    void Hide() override;
    // The party side's spell hits in enemy form (no enemy class calls them).
    bool HitTarget(bool launch) override;
    void HitAllOpponents(bool launch) override;
    // A party member's spell-card hit.
    int32_t TakeDamage(BattleUnit* attacker, bool launch) override;
    // The arguments are ignored: false without attacks left, else attacking.
    bool StartAttack(bool first, BattleUnit* target, int32_t slot) final;
    // Braced (motion 12) and guarding.
    void BeginDefend() override;
    // Idle, motion 0.
    void FinishAction() override;
    // The defeat fade (HP at 0 with no lives left; false) or the walk home (true).
    bool CheckAlive() override;
    void PrepareDodge() override {}
    // 1 when a spell card starts (the spell flag was set), else 0.
    int32_t StartSpell() final;
    // After a spell card: one life less, full HP, no attacks left this turn, fly home.
    void NextLife() override;
    void EndDodge() override {}
    // Lives left.
    int32_t GetSpellCardIndex() const final;

    // ---- the character's entries (nothing here unless a class provides them) ----
    virtual void AttackBegin1() {}
    virtual void AttackBegin2() {}
    virtual void AttackBegin3() {}
    virtual void AttackBegin4() {}
    virtual void AttackBegin5() {}
    virtual void AttackUpdate1() {}
    virtual void AttackUpdate2() {}
    virtual void AttackUpdate3() {}
    virtual void AttackUpdate4() {}
    virtual void AttackUpdate5() {}
    virtual void SpellStep1() {}
    virtual void SpellStep2() {}
    virtual void SpellStep3() {}
    virtual void SpellStep4() {}
    virtual void InitCharacter() = 0;
    // Once when a spell card's attack begins: 1 for the first card, 2 for the second, ...
    virtual void OnSpellPhase(int32_t spellNumber) { (void)spellNumber; }

    // A shot of this enemy's spell card hit the member dodging it: the pattern holds for 29 frames.
    void SetCaught() override { caught_ = 1; }

    // ---- called by the characters ----
    int32_t GetCaught() const { return caught_; }
    // The velocity forced during the first frames of being airborne.
    void SetStoredKnockback(const kovolib::Vec3& v) { storedKnockback_ = v; }

    // Inspection (tests).
    bool isGuarding() const { return guarding_ != 0; }
    bool guardEffectShown() const { return guardEffectShown_; }
    uint32_t statusBits() const { return statusBits_; }
    int32_t attackCounter() const { return attackCounter_; }
    const kovolib::Vec3& storedKnockback() const { return storedKnockback_; }
    palvo::ShimmerEffect* spellShimmer() const { return spellShimmer_.Get(); }

protected:
    // The target draw of ChooseTarget: a random filled party slot (stepping on past empty ones), with slot 3
    // given to slot 0 while slot 0 is filled when slotThreeRule; stored as the target. Slot 0 and no target
    // when no party slot is filled. One draw of RandomInt(4).
    int32_t PickPartyTarget(bool slotThreeRule);
    // Row 0..4 of the attack table: its set-up runs at once, its update becomes the attack function, its motion
    // is selected.
    void StartAttackRow(int32_t row);
    // A showing guard effect fades out with the step and is forgotten.
    void LetGoGuardEffect(float step);

    using Row = AttackStepOf<Enemy>;

    int32_t attackCounter_ = 0;              // free for the attack functions of subclasses
    uint8_t guarding_ = 0;
    kovolib::BMEffectHandle guardEffect_;
    bool guardEffectShown_ = false;          // a guard effect was started and not yet let go
    uint32_t statusBits_ = 0;                // STATUS_ID bits the current attack may inflict
    int32_t statusTurns_ = 0;
    int32_t caught_ = 0;                     // while not 0 the spell function is held
    kovolib::ObjectHandle<palvo::ShimmerEffect> spellShimmer_;
    kovolib::Vec3 storedKnockback_;
    Row attackTable_[kAttackRows];
    kovolib::StateFunction<Enemy> attackFunction_;  // run by StateAttacking
    kovolib::StateFunction<Enemy> spellFunction_;   // run by StateSpellAttack

private:
    // One unit hit in the party side's way: the shot hit effect at its centre, the hit sound, its damage.
    void Strike(BattleUnit& unit);
    // The statuses of the attacker's roll that take hold, each with its label.
    void TakeStatusesFrom(BattleUnit& attacker);
    // Treasure and pieces for the attacker's hit (only inside the attack window).
    void DropRewards(BattleUnit& attacker);
    // HP - d with its damage number (when one was made), the score's last digit and the pinch.
    void LoseHp(int32_t d, DamageDraw* number);
    // The spell flag once HP is gone while lives are left.
    void CheckLifeLost();
};

}  // namespace palvo::battle
