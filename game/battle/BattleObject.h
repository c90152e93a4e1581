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
// State id the queries read. Every wait waits without limit.
//
// The unit table never holds a null while the controller is registered in BattleState: a refused spawn is
// replaced by the slot's placeholder (logged). Should even the placeholder be refused (no class for it in the
// class table), the battle cannot go on: the controller logs it, withdraws from BattleState and leaves for the
// field once the fade is done, with the party's records as they were. Main thread only.
#include <cstdint>

#include "engine/scene/Object.h"
#include "game/battle/BattleBoard.h"
#include "game/battle/BattleKeys.h"
#include "game/battle/BattleState.h"
#include "game/object/GameObjectKeys.h"
#include "game/object/PhaseObjectBase.h"

namespace palvo {
class ExitMenuObject;
class Fade;
}  // namespace palvo

namespace palvo::battle {

class BattleCamera;
class BattleUnit;
class MenuObject;
class PlayerStatus;
class ResultObject;

class BattleObject final : public palvo::PhaseObjectBase, public BattleBoard {
public:
    // The frames a caption over the target stays, and the escape failure's notice.
    static constexpr int32_t kTargetCaptionFrames = 120;
    static constexpr int32_t kNoticeFrames = 60;

    // PhaseObjectBase (8, 10, 300000).
    BattleObject() = default;
    // The cursor picture and its screen rectangle; the shared shots' pool through the class table.
    static void LoadResources();
    // The rectangle, and the picture's reference.
    static void ReleaseResources();

    // The set-up: units, panels, camera, stage, interface and pools; state Start.
    void Init() override;
    // The effect meshes and pending portraits let go; the shadow-map and brightness passes off.
    void OnRemove() override;
    // Frame + 1, then the state.
    void Update() override;
    // The target cursor, only in the party turn: 64 x 64 pixels centred on the cursor point.
    void Draw() override;

    // ---- besides the queries of BattleBoard ----
    // The cursor point over the target enemy.
    void SetCursor();
    // "%s  Level %d" with the target enemy's name and level, for 120 frames.
    void ShowTargetCaption();

    // Test seams (tests and the characters' sandbox only).
    void setStateForTest(State s) { EnterState(s); }
    int32_t attackWindow(int32_t slot) const { return attackWindows_[slot]; }
    int32_t caster() const { return caster_; }
    int32_t spellKind() const { return spellKind_; }
    PlayerStatus* statusPanel(int32_t slot) const { return statusPanels_[slot].Get(); }
    MenuObject* menu() const { return menu_.Get(); }
    ResultObject* result() const { return result_.Get(); }

private:
    // state_ and the phase function together; frame counter := 0.
    void EnterState(State s);
    // The battle cannot go on (a slot without a unit): logged, out of BattleState, and off to the field once
    // the fade is done.
    void GiveUp(const char* why, int32_t slot);
    // A new fade started and kept as the one the ending states wait for.
    void StartFade(int32_t mode, int32_t frames);
    // The fade kept is done (a missing fade counts as done).
    bool IsFadeDone() const;
    void EscapeRoll();
    // The party's turn ends from the battle menu (its end-turn choice, a failed escape): every filled slot's
    // attacks used up, the resolution next, the menu (when there is one) closed.
    void EndTurnFromMenu(MenuObject* menu);
    // ClearBattleStatuses and the record back to the party store, for every slot or the filled ones.
    void RecordsBack(bool allSlots);
    void StartEnemySpell(int32_t enemy);
    // The enemy placeholder at the slot's level; the table never holds a null. False when the placeholder was
    // refused: the battle has been given up, and the caller stops. The fallen enemy is kept by handle until its
    // defeat has played out.
    bool ReplaceEnemy(int32_t slot);
    // A fallen enemy's defeat still plays: it pays its experience, score and money only at the end.
    bool FallenEnemyFading() const;
    // Kills the fallen unit and its panel; the party placeholder takes its slot. False as ReplaceEnemy.
    bool ReplaceFallenMember(int32_t slot);
    // A status panel for the member of a slot.
    void AttachPanel(int32_t slot);
    // The target steps forward (4 wraps to 0), at least once when `always`, then while its slot is empty; at
    // most once round the four slots. False when every enemy slot is empty (the target stays).
    bool StepTarget(bool always);
    // The camera's framing of the member's attack on the target: an Attacker is followed onto its target, any
    // other member is framed with it.
    void FrameAttack(int32_t member);
    // Every unit of a half in its idle state.
    bool PartyIdle() const;
    bool EnemiesIdle() const;
    // The camera idles (none counts as idle).
    bool CameraIdle() const;
    BattleCamera* Camera() const;
    // The HP meter's requests and its mode; without a meter nothing is asked and every mode counts as reached.
    void SetMeterMode(int32_t mode, float offset);
    void SetMeterUnit(BattleUnit* unit);
    bool IsMeterMode(int32_t mode) const;
    // The caption line emptied.
    static void ClearCaption();
    BattleUnit* TargetEnemy() const { return GetEnemy(target_); }
    // The party's turn is over: every enemy gets its attacks back, turns to the party and ticks its statuses;
    // the enemy phase starts with enemy 0.
    void EnemiesTakeTheTurn();
    // The party slot the acting enemy named, held to 0..3.
    void SetTargetedMember(int32_t slot);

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
    kovolib::ObjectHandle<ExitMenuObject> exitMenu_;  // open on escape; one at a time
    kovolib::ObjectHandle<BattleUnit> fallenEnemies_[kEnemySlots];
    int32_t caster_ = 0;
    int32_t attackWindows_[kPartySlots] = {};
    int32_t spellKind_ = 0;
    // The next scene has been asked for: the ending states do their last step once.
    bool leaving_ = false;
};

// The controller of the running battle, or null (no battle, the scene's end, tests without one). Units and
// interface objects use namespace `current` instead.
inline BattleObject* CurrentBattle() { return BattleState::Instance().GetBattleObject(); }

}  // namespace palvo::battle
