#pragma once
// What the battle controller shows every other battle object: the unit table, the controller's state and the
// slots it acts on. A plain part of the controller (no virtual functions), so that units and interface objects
// read it without the controller's own code: BattleState hands it out while the controller is in the scene,
// and the functions of namespace `current` answer with the defaults of no battle otherwise. Main thread only.
#include <cstdint>

#include "engine/scene/Object.h"
#include "game/battle/BattleKeys.h"
#include "game/battle/BattleState.h"

namespace palvo::battle {

class BattleField;
class BattleUnit;

class BattleBoard {
public:
    enum class State : int32_t {
        Start,
        BeginPartyTurn,
        PartyTurn,
        AttackWindow,
        SpellPrelude,
        SpellSelect,
        SpellRunning,
        EndSpellPhase,
        ResolvePartyAction,
        BattleMenu,
        WaitPartyIdleForEnemy,
        BeginEnemyPhase,
        EnemyPhase,
        WaitEnemyAttack,
        WaitDodgeReady,
        Dodge,
        EndEnemySpell,
        ResolveEnemyAction,
        WaitPartyIdleForTurn,
        Victory,
        LeaveBattle,
        EscapeFade,
        GameOver,
        Halt,
    };

    // The unit table: four party units, then four enemies; never null inside a battle.
    BattleUnit* const* GetUnits() const { return units_; }
    // Table entries 0..3 of either half, unchecked (table ids).
    BattleUnit* GetPartyUnit(int32_t i) const { return units_[i]; }
    BattleUnit* GetEnemy(int32_t i) const { return units_[kPartySlots + i]; }
    // The party slot the acting enemy attacks (the dodging member during an enemy's spell card).
    int32_t GetTargetedMember() const { return targetedMember_; }
    int32_t GetActingEnemy() const { return actingEnemy_; }
    // The enemy slot under the target cursor.
    int32_t GetTarget() const { return target_; }
    // The stage; null for the maps without one.
    BattleField* GetBattleField() const { return field_.Get(); }
    // An enemy below CHARA_ID 20 takes part.
    bool IsEscapeForbidden() const { return escapeForbidden_; }
    // +1 at every party turn and every enemy phase begun; 1 in the first.
    int32_t GetPhaseCount() const { return phaseCount_; }
    bool IsSpellSelect() const { return state_ == State::SpellSelect; }
    bool IsSpellRunning() const { return state_ == State::SpellRunning; }
    bool IsDodging() const { return state_ == State::Dodge; }
    bool IsOutsideAttackWindow() const { return state_ != State::AttackWindow; }
    bool IsVictory() const { return state_ == State::Victory || state_ == State::LeaveBattle; }
    bool IsSpellChoiceOrEnd() const { return state_ == State::SpellSelect || state_ == State::EndSpellPhase; }
    bool IsAttackPhase() const {
        return state_ == State::AttackWindow || state_ == State::SpellPrelude || state_ == State::SpellSelect ||
               state_ == State::SpellRunning || state_ == State::EndSpellPhase || state_ == State::WaitEnemyAttack;
    }
    // Inspection (tests).
    State state() const { return state_; }

protected:
    BattleBoard() = default;
    ~BattleBoard() = default;

    // Raw on purpose: the controller is the table's only writer and replaces an entry in the frame it kills or
    // gives up that unit, so an entry never names a removed object.
    BattleUnit* units_[kUnitSlots] = {};
    kovolib::ObjectHandle<BattleField> field_;
    int32_t target_ = 0;
    int32_t actingEnemy_ = 0;
    int32_t targetedMember_ = 0;
    bool escapeForbidden_ = false;
    int32_t phaseCount_ = 0;
    State state_ = State::Start;
};

// The controller's queries with what they mean when no battle runs: outside the attack window and the attack
// phase, not dodging, no spell choice or spell running, not won, phase 0, escape allowed, no units.
namespace current {
inline const BattleBoard* Board() { return BattleState::Instance().GetBoard(); }
inline bool IsOutsideAttackWindow() {
    const BattleBoard* b = Board();
    return !b || b->IsOutsideAttackWindow();
}
inline bool IsAttackPhase() {
    const BattleBoard* b = Board();
    return b && b->IsAttackPhase();
}
inline bool IsDodging() {
    const BattleBoard* b = Board();
    return b && b->IsDodging();
}
inline bool IsSpellSelect() {
    const BattleBoard* b = Board();
    return b && b->IsSpellSelect();
}
inline bool IsSpellRunning() {
    const BattleBoard* b = Board();
    return b && b->IsSpellRunning();
}
inline bool IsSpellChoiceOrEnd() {
    const BattleBoard* b = Board();
    return b && b->IsSpellChoiceOrEnd();
}
inline bool IsVictory() {
    const BattleBoard* b = Board();
    return b && b->IsVictory();
}
inline bool IsEscapeForbidden() {
    const BattleBoard* b = Board();
    return b && b->IsEscapeForbidden();
}
inline int32_t GetPhaseCount() {
    const BattleBoard* b = Board();
    return b ? b->GetPhaseCount() : 0;
}
inline int32_t GetTargetedMember() {
    const BattleBoard* b = Board();
    return b ? b->GetTargetedMember() : 0;
}
// Party (enemy) slot i's unit; null without a battle or for i outside 0..3.
inline BattleUnit* GetPartyUnit(int32_t i) {
    const BattleBoard* b = Board();
    return b && i >= 0 && i < kPartySlots ? b->GetPartyUnit(i) : nullptr;
}
inline BattleUnit* GetEnemy(int32_t i) {
    const BattleBoard* b = Board();
    return b && i >= 0 && i < kEnemySlots ? b->GetEnemy(i) : nullptr;
}
// The stage; null without a battle and on the maps without one.
inline BattleField* GetBattleField() {
    const BattleBoard* b = Board();
    return b ? b->GetBattleField() : nullptr;
}
}  // namespace current

}  // namespace palvo::battle
