#pragma once
// The battle unit of a party member and the base of the eight party characters. It turns the controller's
// requests into movement and attacks: it builds the member's three attack steps from the record's attack type
// and order, runs an Attacker up to its target or lets a Shooter fire from its place, chains combo steps
// inside the attack window, steps back clear of its neighbours, returns home, braces while an enemy attacks
// it, and dodges an enemy's spell card steered by the stick. Its damage, spell card, defeat and revive are
// here too. It draws a flat shadow, a fading after-image trail and the status tint, and keeps the option unit
// (familiar) its character creates.
//
// A character provides InitCharacter and StateSpellAttack and the steps of its attack type; one also replaces
// the return states, one AfterSetData. Update, HitTest, StateFinishMotion, StartAttack, StartSpell,
// IsHaltRequested and GetSpellCardIndex are final. Main thread only.
#include <cstdint>

#include "effects/BMEffect.h"
#include "engine/base/Math.h"
#include "engine/base/StateFunction.h"
#include "engine/render/RenderManager.h"
#include "engine/render/TextureManager.h"
#include "engine/scene/Object.h"
#include "game/battle/BattleUnit.h"
#include "game/object/GameObjectKeys.h"

namespace palvo::battle {

class OptionUnitBase;

// What a party member's attack step writes when it begins (Player::ApplyStepNumbers). The damage multiplier, the
// gauge gain and the launch flag are always written; a negative hit pause, hit effect, hit sound or reach, or
// setsKnockback false, leaves that field as the previous step left it.
struct StepNumbers {
    float damageMultiplier = 1.0f;
    int32_t gaugeGain = 0;
    int32_t hitPauseFrames = -1;
    int32_t launch = 0;
    int32_t hitEffect = -1;
    int32_t hitSound = -1;
    bool setsKnockback = false;
    kovolib::Vec3 knockback{};
    float reach = -1.0f;
};

class Player : public BattleUnit {
public:
    static constexpr int32_t kTrailLength = 4;
    static constexpr float kSpellPower = 5.0f;      // POWER needed for a spell card
    static constexpr float kSpellPowerCost = 2.5f;  // what a card costs (all of it at full power)

    // BattleUnit (16, 100, 1200); the return step, the attack sub-state and the trail cleared.
    Player();

    // ---- object slots ----
    // The unit's fields for a new battle, state idle, listed for collisions (mask 0x502, key 100), the
    // unmanaged hit-point effect, InitCharacter, then the trail at the unit.
    void Init() override;
    // Destroys the hit-point effect.
    void OnRemove() override;
    // The shadow.
    void PreDraw() override;
    // The trail, the figure by its fade, the status icon, and the 2D hit centre.
    void Draw() override;
    // Enemy shots (grazes counted once per shot while dodging), the target enemy's body, never the field.
    bool HitTest(kovolib::Object* other) final;
    // Enemy shots (damage, statuses, the defeat) and the touch of the member's attack on its target.
    void OnHit(kovolib::Object* other) override;
    // Kills the option unit, then the unit's own kill.
    void Kill() override;

    // ---- states (StateSpellAttack stays every character's) ----
    void StateIdle() override;
    void StateRunIn() override;
    void StateApproach() override;
    void StateStrikeReady() override;
    void StateBeginReturn() override;
    void StateReturnMove() override;
    void StateReturnLand() override;
    void StateWalkHome() override;
    void StateAttackFinished() override;
    void StateAttacking() override;
    void StateSpellStart() override;
    void StateSpare1() override {}
    void StateBrace() override;
    void StateHitStun() override;
    void StateAirborne() override {}
    void StateRecover() override;
    void StateDefeat() override;
    void StateRevive() override;
    void StateSpare2() override {}
    void StateDodge() override;
    void StateFlyHome() override;

    // ---- operations ----
    // Also places the option unit at the member.
    void SetHome(const kovolib::Vec3& point) override;
    // Steps A, B, C by attack type (Attacker, Shooter, none), in the record's attack order.
    void BuildAttackTable() override;
    // CanCastSpell.
    bool IsSpellReady() const override;
    // The member's damage formula: statuses, the defender's defence (at least 1), the spread, POWER and, during
    // the member's spell card, the battle's hit count.
    int32_t ComputeDamage(int32_t defence, bool magical, float multiplier) override;
    // The weapon's status bits, each kept with 21 chances in 100; none without a weapon.
    uint32_t RollStatusMask() override;
    int32_t GetStatusTurns() const override;
    void PlayHitFeedback(bool guarded) override;
    bool HitTarget(bool launch) override;
    void HitAllOpponents(bool launch) override;
    int32_t TakeDamage(BattleUnit* attacker, bool launch) override;
    bool StartAttack(bool first, BattleUnit* target, int32_t slot) final;
    void BeginDefend() override;
    void FinishAction() override;
    // Settles the member after an enemy's attack; always false. A member left at 0 HP by a direct hit enters
    // its defeat here.
    bool CheckAlive() override;
    void PrepareDodge() override;
    int32_t StartSpell() final;
    void NextLife() override {}
    void EndDodge() override;
    // The weapon's spell card; -1 without a weapon.
    int32_t GetSpellCardIndex() const final;

    // ---- the character's entries: the twelve steps do nothing here; InitCharacter ends Init ----
    virtual void AttackBeginA() {}
    virtual void AttackBeginB() {}
    virtual void AttackBeginC() {}
    virtual void AttackUpdateA() {}
    virtual void AttackUpdateB() {}
    virtual void AttackUpdateC() {}
    virtual void ShotBeginA() {}
    virtual void ShotBeginB() {}
    virtual void ShotBeginC() {}
    virtual void ShotUpdateA() {}
    virtual void ShotUpdateB() {}
    virtual void ShotUpdateC() {}
    virtual void InitCharacter() = 0;

    // ---- called by others ----
    // The spell flag is set, POWER is at least 5.0 and the member holds a spell card.
    bool CanCastSpell() const;
    // The target is within reach (false without a target): the horizontal distance between the two centres is
    // at most reach + the target's widest body extent in front of it (half its half width when it has none).
    bool IsTargetInReach() const;
    // Null when the character has none or it has gone.
    OptionUnitBase* GetOptionUnit() const;
    bool IsSlow() const { return slow_; }
    float GetMoveSpeed() const { return moveSpeed_; }
    bool IsFullPower() const { return fullPower_; }
    // The steps in the order the attacks of a turn use them (inspection; i 0..2).
    const AttackStepOf<Player>& GetAttackStep(int32_t i) const { return steps_[i]; }
    // The step the current (or last) attack runs: 0..2 (inspection).
    int32_t currentStep() const { return currentStep_; }

    // The step-back velocity of party slot 0..3: (3, 0, 0), (3, 0, 1), (3, 0, -1), (0, 0, 0); zero for any
    // other slot (a member not in the party).
    static kovolib::Vec3 StepBackVelocity(int32_t slot);

protected:
    // The fall at 0 HP: the defeat begins, the familiar vanishes, the member bursts (effect 15).
    void BeginDefeat();
    // One frame of the pause after a hit (started at 1 by the hit): once past the hit-pause frames it ends and the
    // member can hit again. Run by the attacking state and by the spell cards that hit with the member's body.
    void CountHitPause();
    // The end of a spell card: idle from the idle motion, no knockback, the field's darkening lifted, the spell
    // flag cleared. Where the member stands and its card's own state are the character's.
    void EndSpellCard();
    // The card of a member without one of her own: she stands 120 frames, then idles with the spell flag cleared
    // (no hit, no darkening of her own to lift).
    void StandThroughCard();
    // A managed effect that moves with the member: at its position, mirrored when it faces right; forgotten once it
    // has finished. Nothing for an empty handle.
    void CarryEffect(kovolib::BMEffectHandle& effect) const;
    // d x 1.5 (truncated) in the first phase of a battle in which the party was ambushed; d otherwise.
    static int32_t WithAmbush(int32_t d);
    // Writes a step's numbers into the attack fields (see StepNumbers).
    void ApplyStepNumbers(const StepNumbers& n);

    bool fullPower_ = false;       // the card spends all POWER
    bool slow_ = false;            // the slow button is held while dodging
    bool trailVisible_ = false;    // the after-image trail is being drawn
    float moveSpeed_ = 8.0f;
    int32_t returnFrames_ = 0;     // planned frames of the dash home
    bool hitLanded_ = false;       // set by PlayHitFeedback; a character's step reads and clears it
    kovolib::Vec2 returnStep_;     // per-frame (x, z) step of the dash home
    AttackStepOf<Player> steps_[3];
    kovolib::StateFunction<Player> attackSubState_;  // the current step's update, run by StateAttacking
    kovolib::Vec3 trailPositions_[kTrailLength];     // index 0 the newest
    kovolib::MDL_ID trailModels_[kTrailLength] = {};
    kovolib::TEX_ID trailImages_[kTrailLength] = {};
    kovolib::BMEffect* hitPointEffect_ = nullptr;    // unmanaged, owned: destroyed in OnRemove
    kovolib::ObjectHandle<OptionUnitBase> optionUnit_;
    int32_t currentStep_ = 0;                        // the step running: attacks used - 1 when it began

private:
    // Destroys the hit-point effect, if any, and forgets it.
    void ReleaseHitPointEffect();
    // A hit: hit stun from the damage motion, facing the enemies; nothing when already stunned.
    void EnterHitStun();
};

}  // namespace palvo::battle
