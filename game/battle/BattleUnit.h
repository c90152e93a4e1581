#pragma once
// The common base of every fighter: Player (the party side) and Enemy, and through them every battle
// character. It adds to palvo::Unit the fields of the battle (attacks used this turn, target and attacker, the
// parameters of the current attack, the fade values, the state), the defence after statuses, the turn-start
// status tick, the clean-up at the end of a battle, and the one table of virtual operations (the slot table)
// through which the controller and the units call each other. A character is built by overriding entries.
//
// States are member functions held in a StateFunction and run by Update through the object, so the
// most-derived override of an entry runs. Name states through BattleUnit (&BattleUnit::StateIdle): the pointer
// then names the slot, comparisons agree whatever class set the state, and an override is what runs.
//
// Main thread only, inside the object passes. Targets and attackers are kept by handle: a getter answers null
// once that unit has left the battle.
#include <cstdint>

#include "effects/BMEffect.h"
#include "engine/base/Math.h"
#include "engine/base/StateFunction.h"
#include "engine/scene/Object.h"
#include "game/data/CharacterData.h"
#include "game/data/StatusRecord.h"
#include "game/object/Unit.h"

namespace palvo {
class BulletBase;
}

namespace palvo::battle {

// One attack step of a unit of class U: begin runs once when the step starts, update every frame from the
// attacking state; motion is the motion the step plays.
template <class U>
struct AttackStepOf {
    kovolib::StateFunction<U> begin;
    kovolib::StateFunction<U> update;
    int32_t motion = 0;
};

// Motions every battle motion set has in these places.
constexpr int32_t kMotionIdle = 0;
constexpr int32_t kMotionFloat = 1;    // dodging (party) or a spell card running (enemy)
constexpr int32_t kMotionDash = 2;
constexpr int32_t kMotionBack = 3;
constexpr int32_t kMotionSpellOn = 10;
constexpr int32_t kMotionDamage = 12;
constexpr int32_t kMotionPinch = 28;

// The fade values: 1.1 steady; at most 1 fading out; 2 or more fading in.
constexpr float kFadeSteady = 1.1f;
constexpr float kFadeOutStart = 1.0f;
constexpr float kFadeInStart = 2.0f;

class BattleUnit : public palvo::Unit {
public:
    // The unit with knockback and draw scale cleared and no state.
    BattleUnit(uint32_t kind, uint32_t updateKey, uint32_t drawKey);

    // ---- operations of every battle unit ----
    // Copies the record and the character data into the unit, then BuildAttackTable, then AfterSetData. The
    // spawners call it right after the object was created.
    void SetData(const StatusRecord& record, const CharacterData& data);
    // The record's defence after DRUNK, CURSE or BLESS, BURN and MENTAL_UP or MENTAL_DOWN. May be 0: every
    // damage formula divides by max(defence, 1).
    int32_t GetDefence() const;
    // The turn-start tick: POISON takes a tenth of MaxHP (never the last HP), REGENE gives a tenth back, DALL
    // costs an attack, CHAIN and SLUMBER use them all (SLUMBER heals a twentieth), timed counters count down.
    // Numbers show over the unit when the damage-number pool has room.
    void TickStatuses();
    // The end-of-battle clean-up before the record goes back to the party store: the timed buffs, debuffs and
    // REGENE end, SLUMBER and CHAIN always; POISON, DRUNK, DALL, BURN and FROST carry over into the field.
    void ClearBattleStatuses();
    // A slot filler: the record's attacks per turn is 0.
    bool IsEmptySlot() const { return GetStatusRecord().attacksPerTurn == 0; }
    // Attacks used below attacks per turn, compared as unsigned numbers.
    bool HasAttacksLeft() const;
    void ResetAttacks() { attacksUsed_ = 0; }
    void UseUpAttacks() { attacksUsed_ = GetStatusRecord().attacksPerTurn; }
    // One attack spent outside an attack (an item used from the battle menu).
    void UseAttack() { ++attacksUsed_; }
    int32_t GetAttacksUsed() const { return attacksUsed_; }
    // The unit this one attacks, and the one attacking it; null when none or gone.
    void SetTarget(BattleUnit* unit) { target_ = unit; }
    BattleUnit* GetTarget() const { return target_.Get(); }
    void SetAttacker(BattleUnit* unit) { attacker_ = unit; }
    BattleUnit* GetAttacker() const { return attacker_.Get(); }
    // State := entry (compared by entry); the frame counter and motion are left as they are.
    template <class D>
    void SetState(void (D::*entry)()) {
        state_.Set(entry);
    }
    template <class D>
    bool IsInState(void (D::*entry)()) const {
        return state_.Is(entry);
    }
    // Back in the scene: collision bit 2 and the hide flag cleared, both fades start fading in.
    void Reveal();
    void FadeShadowOut() { shadowFade_ = kFadeOutStart; }
    void FadeShadowIn() { shadowFade_ = kFadeInStart; }
    // The defeat has run its course (draw scale x at -1 or below): the controller replaces the unit.
    bool IsDefeatFinished() const { return drawScale_.x <= -1.0f; }
    bool IsWholePartyAttack() const { return wholePartyAttack_; }
    void ClearSpellFlag() { spellFlag_ = false; }
    bool GetSpellFlag() const { return spellFlag_; }
    // The current attack's parameters, read by the other side's hit handling and by the characters.
    float GetDamageMultiplier() const { return damageMultiplier_; }
    int32_t GetGaugeGain() const { return gaugeGain_; }
    int32_t GetLaunchFlag() const { return launch_; }
    const kovolib::Vec3& GetKnockback() const { return knockback_; }
    int32_t GetHitSound() const { return hitSound_; }
    int32_t GetHitEffect() const { return hitEffect_; }
    float GetReach() const { return reach_; }
    float GetBodyFade() const { return bodyFade_; }
    float GetShadowFade() const { return shadowFade_; }
    const kovolib::Vec3& GetDrawScale() const { return drawScale_; }
    int32_t GetHitPauseFrames() const { return hitPauseFrames_; }
    int32_t GetHitPauseCounter() const { return hitPauseCounter_; }
    // Frames in the current state (the unit's frame counter).
    int32_t GetFrameCounter() const { return stateFrames_; }

    // ---- object slots ----
    // Init is every concrete class's. Update: frame counter + 1, the state, the draw position, the tint cycle,
    // then the auras: kept (and removed at once when the body has faded out) in the idle, hit-stun and
    // airborne states, let run out in every other state. No battle class replaces it.
    void Update() final;

    // ---- the states (slot-table entries 10 to 32) ----
    virtual void StateIdle() = 0;
    virtual void StateRunIn() = 0;
    virtual void StateApproach() = 0;
    virtual void StateStrikeReady() = 0;
    virtual void StateBeginReturn() = 0;
    virtual void StateReturnMove() = 0;
    virtual void StateReturnLand() = 0;
    virtual void StateWalkHome() = 0;
    virtual void StateAttackFinished() = 0;
    virtual void StateAttacking() = 0;
    virtual void StateSpellStart() = 0;
    virtual void StateSpellAttack() = 0;
    virtual void StateSpare1() = 0;  // never entered
    virtual void StateBrace() = 0;
    virtual void StateHitStun() = 0;
    virtual void StateAirborne() = 0;
    virtual void StateRecover() = 0;
    // When the motion wraps: StateIdle, frame counter 0, motion 0. No battle class replaces it.
    virtual void StateFinishMotion() final;
    // The idle step of the party and the enemies: the pinch motion while HP is low, the idle one again after
    // it, the motion run on.
    void StepIdleMotion();
    virtual void StateDefeat() = 0;
    virtual void StateRevive() = 0;
    virtual void StateSpare2() = 0;  // never entered
    virtual void StateDodge() = 0;
    virtual void StateFlyHome() = 0;

    // ---- the operations (entries 33 to 55) ----
    // Position and home := the point.
    virtual void SetHome(const kovolib::Vec3& point);
    // Fills the attack steps; run by SetData.
    virtual void BuildAttackTable() = 0;
    // A character's hook after BuildAttackTable; nothing here.
    virtual void AfterSetData() {}
    // A spell card is ready: the spell flag here.
    virtual bool IsSpellReady() const { return spellFlag_; }
    // The party slot to attack (an enemy also starts an attack unless noAttack); 0 here.
    virtual int32_t ChooseTarget(bool noAttack);
    // The damage one hit of this unit deals to a defender of that defence (at least 0).
    virtual int32_t ComputeDamage(int32_t defence, bool magical, float multiplier) = 0;
    // The STATUS_ID bits one hit of this unit inflicts, and for how many turns.
    virtual uint32_t RollStatusMask() = 0;
    virtual int32_t GetStatusTurns() const = 0;
    // Fades out of the scene (spell cards): both fades start fading out, collision bit 2 set.
    virtual void Hide();
    // The effect and sound of this unit's hit; nothing here.
    virtual void PlayHitFeedback(bool guarded) { (void)guarded; }
    // One spell hit on the target; false, doing nothing, without a target.
    virtual bool HitTarget(bool launch) = 0;
    // One spell hit on every filled slot of the other side.
    virtual void HitAllOpponents(bool launch) = 0;
    // Damage from the attacker's direct hit; returns the damage taken.
    virtual int32_t TakeDamage(BattleUnit* attacker, bool launch) = 0;
    // Starts the next attack step; false when refused.
    virtual bool StartAttack(bool first, BattleUnit* target, int32_t slot) = 0;
    // The unit is being attacked.
    virtual void BeginDefend() = 0;
    // The end of the unit's action.
    virtual void FinishAction() = 0;
    // After being attacked: settle, survive or start the defeat; true when the unit lives on.
    virtual bool CheckAlive() = 0;
    // Becomes the member dodging an enemy's spell card.
    virtual void PrepareDodge() = 0;
    // Starts a spell card: 0 none, 1 a spell card, 2 a full-power spell card.
    virtual int32_t StartSpell() = 0;
    // An enemy's spell card has ended.
    virtual void NextLife() = 0;
    // The enemy's spell card the member dodged has ended.
    virtual void EndDodge() = 0;
    // No class asks the battle to halt.
    virtual bool IsHaltRequested() const final { return false; }
    // Which spell card: a member's weapon card (negative without one), an enemy's lives left.
    virtual int32_t GetSpellCardIndex() const = 0;
    // A shot of this unit's spell card hit the member dodging it: an enemy holds its pattern for a while;
    // nothing here. The party side calls it on a shot's shooter without knowing its class.
    virtual void SetCaught() {}

protected:
    // The fields a unit starts every battle with, for the concrete Init (a pooled object keeps its last use's):
    // the idle motion from its first frame, frame counter 0, the attack's parameters cleared with the gauge gain
    // given, no attacks used, no spell flag; at the origin with home there, hit radius 32, the hit centre off the
    // field until the first draw, an empty record (so no pinch carries over), no tint, no attacker or target,
    // draw scale 1, both fades steady; state idle. Facing and the draw position are left to the caller.
    void ResetBattleFields(int32_t gaugeGain);
    // The motion from its first frame, even when it is the one running.
    void RestartMotion(int32_t motion);
    // State := entry, frame counter := 0, motion := motion (a motion already running keeps running).
    template <class D>
    void ChangeState(void (D::*entry)(), int32_t motion) {
        state_.Set(entry);
        stateFrames_ = 0;
        SetMotion(motion);
    }
    // The figure's transform: the draw scale, mirrored about y when it faces right, at the draw position.
    kovolib::Matrix FigureWorld() const;
    // The shadow's: the figure laid flat on the ground (y 0) under the draw position, turned by its facing.
    kovolib::Matrix ShadowWorld() const;
    // Idle from the idle motion (ChangeState), standing at home.
    void IdleAtHome();
    // Every axis within 3 of home, bounds included.
    bool IsNearHome() const;
    // The unit vector toward home times speed; zero at home.
    kovolib::Vec3 VelocityHome(float speed) const;
    // The flight home after a spell card: toward home at a thirtieth of the distance per frame, at most 5.
    kovolib::Vec3 FlyHomeVelocity() const;

    int32_t attacksUsed_ = 0;
    bool wholePartyAttack_ = false;
    int32_t hitEffect_ = 0;                  // EFFECT_ID of this unit's hits; 27 or more: none
    bool spellFlag_ = false;
    kovolib::BMEffectHandle spellAura_;      // the cut-in effect of a spell card
    float damageMultiplier_ = 1.0f;
    int32_t gaugeGain_ = 0;                  // added to the spell gauge per hit of the current attack
    int32_t hitPauseFrames_ = 0;             // frames between two hits of one attack
    int32_t hitPauseCounter_ = 0;            // 0 idle, -1 finished
    kovolib::Vec3 knockback_;
    int32_t launch_ = 0;                     // a hit throws the target into the air
    float reach_ = 0.0f;                     // extra distance at which an attacker stops before its target
    kovolib::ObjectHandle<BattleUnit> attacker_;
    kovolib::ObjectHandle<BattleUnit> target_;
    int32_t hitSound_ = 5;
    float bodyFade_ = kFadeSteady;
    float shadowFade_ = kFadeSteady;
    kovolib::Vec3 drawScale_;
    kovolib::StateFunction<BattleUnit> state_;
};

// The unit whose damage formula a shot uses: the shot's owner when it is a battle unit (kind 16 or 256), the
// owner's owner when the owner is a live option unit or enemy's bit (kind 128). Null when the owner has left
// the scene since the shot was made (its handle, taken at the shot's Init, no longer holds), or when the
// familiar is dead or its owner is not a live battle unit: such a shot does no damage.
BattleUnit* ShooterOf(const palvo::BulletBase& shot);

}  // namespace palvo::battle
