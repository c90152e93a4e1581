#pragma once
// The root object of the battle scene. It builds the battle from what the field left behind (the party slots,
// the enemy ids and levels, the map number and the encounter type), creates the units, the stage, the camera
// and the interface, and runs the battle as one state machine: the party turn with its target cursor, the
// timed attack windows, the spell-card choice, the enemy phase with its attacks and the spell cards one member
// dodges by hand, the battle menu, and the three endings (victory with the result, escape, game over). It
// decides nothing about damage or motion: it calls the units through the slot table and waits for them.
//
// The queries other objects call are those of its BattleBoard part, plain fields read inline: units and
// interface objects call them through namespace `current` (BattleBoard.h), which needs nothing of this class's
// own code. The state is kept twice, changed only together by EnterState: the phase function that runs and the
// State id the queries read. Main thread only.
#include <cstdint>

#include "engine/scene/Object.h"
#include "game/battle/BattleBoard.h"
#include "game/battle/BattleKeys.h"
#include "game/battle/BattleState.h"
#include "game/object/GameObjectKeys.h"
#include "game/object/PhaseObjectBase.h"

namespace palvo::battle {

class BattleUnit;
class MenuObject;
class PlayerStatus;
class ResultObject;

class BattleObject final : public palvo::PhaseObjectBase, public BattleBoard {
public:
    // PhaseObjectBase (8, 10, 300000).
    BattleObject() = default;
    // The cursor picture; the shared shots' pool through the class table.
    static void LoadResources();
    static void ReleaseResources() {}

    // The set-up: units, panels, camera, stage, interface and pools; state Start.
    void Init() override;
    // The effect meshes and pending portraits let go; the shadow-map and brightness passes off.
    void OnRemove() override;
    // Frame + 1, then the state.
    void Update() override;
    // The target cursor, only in the party turn.
    void Draw() override;

    // ---- besides the queries of BattleBoard ----
    // The cursor point over the target enemy.
    void SetCursor();
    // "%s  Level %d" with the target enemy's name and level, for 120 frames.
    void ShowTargetCaption();

    // Test seams (tests and the characters' sandbox only).
    void setStateForTest(State s) { EnterState(s); }
    int32_t attackWindow(int32_t slot) const { return attackWindows_[slot]; }

private:
    // state_ and the phase function together; frame counter := 0.
    void EnterState(State s);
    void EscapeRoll();
    // ClearBattleStatuses and the record back to the party store, for every slot or the filled ones.
    void RecordsBack(bool allSlots);
    void StartEnemySpell(int32_t enemy);
    // The enemy placeholder at the slot's level; the table never holds a null.
    void ReplaceEnemy(int32_t slot);
    // Kills the fallen unit and its panel; the party placeholder takes its slot.
    void ReplaceFallenMember(int32_t slot);

    // The states.
    void Start();
    void BeginPartyTurn();
    void PartyTurn();
    void AttackWindow();
    void SpellPrelude();
    void SpellSelect();
    void SpellRunning();
    void EndSpellPhase();
    void ResolvePartyAction();
    void BattleMenu();
    void WaitPartyIdleForEnemy();
    void BeginEnemyPhase();
    void EnemyPhase();
    void WaitEnemyAttack();
    void WaitDodgeReady();
    void Dodge();
    void EndEnemySpell();
    void ResolveEnemyAction();
    void WaitPartyIdleForTurn();
    void Victory();
    void LeaveBattle();
    void EscapeFade();
    void GameOver();
    void Halt() {}

    kovolib::ObjectHandle<PlayerStatus> statusPanels_[kPartySlots];
    kovolib::ObjectHandle<MenuObject> menu_;
    kovolib::ObjectHandle<ResultObject> result_;
    int32_t caster_ = 0;
    int32_t attackWindows_[kPartySlots] = {};
    int32_t spellKind_ = 0;
};

// The controller of the running battle, or null (no battle, the scene's end, tests without one). Units and
// interface objects use namespace `current` instead.
inline BattleObject* CurrentBattle() { return BattleState::Instance().GetBattleObject(); }

}  // namespace palvo::battle
