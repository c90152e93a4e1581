// The battle controller's states of the enemies' side: the enemy phase with its attacks and spell cards, the
// dodge one member steers through an enemy's card, the resolution that hands the turn back to the party (and
// brings fallen members back), and the game over.
#include <cstdint>

#include "engine/app/InputManager.h"
#include "engine/assets/ArchiveManager.h"
#include "engine/scene/ObjectManager.h"
#include "engine/scene/SceneManager.h"
#include "game/SceneSteps.h"
#include "game/SystemHub.h"
#include "game/battle/BattleCamera.h"
#include "game/battle/BattleClassTable.h"
#include "game/battle/BattleField.h"
#include "game/battle/BattleObject.h"
#include "game/battle/BattleUnit.h"
#include "game/battle/interface/HpMeter.h"
#include "game/battle/interface/SpellBonus.h"
#include "game/battle/interface/TotalDamageDraw.h"
#include "game/data/CharaId.h"
#include "game/object/Fade.h"

namespace palvo::battle {
namespace {

// The dodging member's steering: the stick's x and, upwards, its y, as a unit vector (none held: no motion).
kovolib::Vec3 SteeringVelocity() {
    const kovolib::InputManager* input = SystemHub::Instance().GetInputManager();
    if (!input) return {};
    // Normalizing drops how far the stick is tilted: analog values (0.3, 0.4) become (0.3, -0.4)
    // and then (0.6, -0.8), the same speed as a full tilt in that direction.
    return kovolib::Vec3(input->GetAnalog(0), -input->GetAnalog(1), 0.0f).Normalized();
}

}  // namespace

// Attacks are reset here once per enemy turn, not in EnemyPhase, which runs again for each further
// action of the same turn. GetEnemy's result is used unchecked, so an empty slot must hold a
// placeholder unit and not null.
void BattleObject::EnemiesTakeTheTurn() {
    for (int32_t j = 0; j < kEnemySlots; ++j) {
        BattleUnit* enemy = GetEnemy(j);
        enemy->ResetAttacks();
        enemy->SetFacingLeft(false);
        enemy->TickStatuses();
    }
    actingEnemy_ = 0;
}

void BattleObject::WaitPartyIdleForEnemy() {
    if (PartyIdle()) EnterState(State::BeginEnemyPhase);
}

void BattleObject::BeginEnemyPhase() {
    if (!IsMeterMode(HpMeter::kHidden)) return;
    for (int32_t j = 0; j < kEnemySlots; ++j) {
        // A halt request from any slot wins over the phase and leaves before phaseCount_ goes up,
        // so a halted phase is not counted here.
        if (!GetEnemy(j)->IsHaltRequested()) continue;
        EnterState(State::Halt);
        return;
    }
    EnterState(State::EnemyPhase);
    ++phaseCount_;
}

// Starts at most one action per run: a spell card from the lowest slot that has one, otherwise an
// ordinary attack, again lowest slot first. ResolveEnemyAction comes back here while an enemy has
// attacks left, which is how several enemies act one after another. When nothing can start, it
// goes on to ResolveEnemyAction as well.
void BattleObject::EnemyPhase() {
    BattleState& state = BattleState::Instance();
    if (TotalDamageDraw* total = state.GetTotalDamageDraw()) {
        total->Kill();
        // The pointer is cleared together with the Kill, so the frames spent waiting below do not
        // touch the dead object again.
        state.SetTotalDamageDraw(nullptr);
    }
    if (!PartyIdle() || !CameraIdle()) return;
    // Attackers from the previous action are dropped for all members, because the code below sets
    // one only on the members this action aims at.
    for (int32_t i = 0; i < kPartySlots; ++i) GetPartyUnit(i)->SetAttacker(nullptr);

    for (int32_t a = 0; a < kEnemySlots; ++a) {
        // StartSpell both asks and starts, so the loop must stop at the first slot that does not
        // return 0; going on could start a second card.
        if (GetEnemy(a)->StartSpell() == 0) continue;
        actingEnemy_ = a;
        StartEnemySpell(a);
        return;
    }
    for (int32_t a = 0; a < kEnemySlots; ++a) {
        BattleUnit* enemy = GetEnemy(a);
        if (!enemy->StartAttack(true, nullptr, a)) continue;
        actingEnemy_ = a;
        SetTargetedMember(enemy->ChooseTarget(false));
        for (int32_t i = 0; i < kPartySlots; ++i) {
            // A whole-party attack puts all four slots on the defence; otherwise, with
            // targetedMember_ 2, only slot 2 defends and gets the attacker.
            if (!enemy->IsWholePartyAttack() && i != targetedMember_) continue;
            BattleUnit* member = GetPartyUnit(i);
            member->BeginDefend();
            member->SetAttacker(enemy);
        }
        state.SetTotalDamage(0);
        EnterState(State::WaitEnemyAttack);
        return;
    }
    EnterState(State::ResolveEnemyAction);
}

// Leaves only the caster and its target in view for the card. EndEnemySpell undoes each step: Hide
// by Reveal, the shadow fades and the darkening. It tells the two units from the hidden ones by
// targetedMember_ and actingEnemy_, so both must keep their values until then.
void BattleObject::StartEnemySpell(int32_t enemySlot) {
    BattleUnit* enemy = GetEnemy(enemySlot);
    if (BattleCamera* camera = Camera()) camera->EnemySpellView();
    SetTargetedMember(enemy->ChooseTarget(true));
    BattleUnit* member = GetPartyUnit(targetedMember_);
    enemy->SetTarget(member);
    member->SetAttacker(enemy);
    for (int32_t i = 0; i < kPartySlots; ++i)
        if (i != targetedMember_) GetPartyUnit(i)->Hide();
    for (int32_t j = 0; j < kEnemySlots; ++j)
        if (j != enemySlot) GetEnemy(j)->Hide();
    member->FadeShadowOut();
    enemy->FadeShadowOut();
    if (BattleField* field = GetBattleField()) field->BeginEnemySpellDarken();
    member->PrepareDodge();
    EnterState(State::WaitDodgeReady);
}

void BattleObject::WaitEnemyAttack() {
    BattleUnit* enemy = GetEnemy(actingEnemy_);
    // Both tests are needed: bullets can still be flying when the enemy is back in its idle state,
    // and the enemy can still be moving when no bullet is left.
    if (kovolib::ObjectManager::Instance().AnyLiveOfKind(kKindEnemyBullet) || !enemy->IsInState(&BattleUnit::StateIdle))
        return;
    // Only the members that were aimed at are checked, by the same rule EnemyPhase used to choose
    // the defenders.
    for (int32_t i = 0; i < kPartySlots; ++i)
        if (enemy->IsWholePartyAttack() || i == targetedMember_) GetPartyUnit(i)->CheckAlive();
    enemy->FinishAction();
    if (BattleCamera* camera = Camera()) camera->ResetView();
    EnterState(State::ResolveEnemyAction);
}

void BattleObject::WaitDodgeReady() {
    if (GetPartyUnit(targetedMember_)->IsInState(&BattleUnit::StateDodge) &&
        GetEnemy(actingEnemy_)->IsInState(&BattleUnit::StateSpellAttack))
        EnterState(State::Dodge);
}

void BattleObject::Dodge() {
    BattleUnit* member = GetPartyUnit(targetedMember_);
    member->SetVelocity(SteeringVelocity());  // the dodge state scales it
    if (member->IsDefeatFinished()) {
        // A member that falls during the card is replaced in the same slot and the card goes on.
        // On false the state simply tries again on its next run. After a replacement the slot
        // holds another unit, so the pointer has to be fetched anew.
        if (!ReplaceFallenMember(targetedMember_)) return;
        member = GetPartyUnit(targetedMember_);
    }
    BattleUnit* enemy = GetEnemy(actingEnemy_);
    // The enemy's return to idle is the only sign that the card is over; until then this state
    // repeats and steers the member.
    if (!enemy->IsInState(&BattleUnit::StateIdle)) return;
    // The card has ended.
    if (member->IsInState(&BattleUnit::StateDodge)) member->EndDodge();
    enemy->NextLife();
    EnterState(State::EndEnemySpell);
    kovolib::ObjectManager::Instance().Create<SpellBonus>(nullptr);
    if (BattleCamera* camera = Camera()) camera->ReturnView();
}

void BattleObject::EndEnemySpell() {
    // Nothing is shown again until both sides and the camera have come to rest.
    if (!EnemiesIdle() || !PartyIdle() || !CameraIdle()) return;
    for (int32_t i = 0; i < kPartySlots; ++i) {
        BattleUnit* member = GetPartyUnit(i);
        if (i == targetedMember_) {
            member->FadeShadowIn();
        } else {
            member->Reveal();
        }
    }
    for (int32_t j = 0; j < kEnemySlots; ++j) {
        BattleUnit* enemy = GetEnemy(j);
        if (j == actingEnemy_) {
            enemy->FadeShadowIn();
        } else {
            enemy->Reveal();
        }
        enemy->SetVelocity(0.0f, 0.0f, 0.0f);
    }
    if (BattleField* field = GetBattleField()) field->EndDarken();
    EnterState(State::ResolveEnemyAction);
}

// Each check can hold this state for another run, so the code below it relies on everything above
// being settled: fallen members replaced, units and camera idle, damage numbers gone. After that
// it chooses between game over, another enemy action and the party's turn.
void BattleObject::ResolveEnemyAction() {
    for (int32_t i = 0; i < kPartySlots; ++i) {
        BattleUnit* member = GetPartyUnit(i);
        if (member->IsDefeatFinished()) {
            // The return follows whatever the result, so one fallen member is handled per run and
            // two take at least two runs.
            ReplaceFallenMember(i);
            return;
        }
        if (!member->IsInState(&BattleUnit::StateIdle)) return;
    }
    if (!EnemiesIdle() || !CameraIdle() || kovolib::ObjectManager::Instance().AnyLiveOfKind(kKindDamageNumber))
        return;
    for (BattleUnit* unit : units_) unit->ResetTint();

    // The battle is lost with the heroine alone, however many others have fallen.
    bool heroine = false;
    // Fallen members have been dealt with by the loop above, so the ids in the slots show who is
    // still standing.
    for (int32_t i = 0; i < kPartySlots; ++i) heroine = heroine || GetPartyUnit(i)->GetStatusRecord().charaId == chara::ORLEN;
    if (!heroine) {
        EnterState(State::GameOver);
        StartFade(Fade::kCoverMosaic, 30);
        return;
    }
    for (int32_t j = 0; j < kEnemySlots; ++j) {
        if (!GetEnemy(j)->HasAttacksLeft()) continue;
        EnterState(State::EnemyPhase);
        return;
    }

    EnterState(State::WaitPartyIdleForTurn);
    SetMeterMode(HpMeter::kSlideIn, 0.0f);
    const BattleClassTable& classes = BattleClassTable::Instance();
    for (int32_t i = 0; i < kPartySlots; ++i) {
        BattleUnit* unit = GetPartyUnit(i);
        if (!unit->IsEmptySlot()) {
            unit->ResetAttacks();
            unit->SetFacingLeft(true);
            unit->TickStatuses();
            continue;
        }
        // A fallen member with the revival bonus comes back in its placeholder's place.
        BattleUnit* joined = unit;
        // The out argument starts as the placeholder itself, so a join that fails, leaves it alone
        // or sets it to null keeps the slot unchanged. A unit that does join gets its home and
        // panel here, but not the resets given to members already present.
        if (!classes.tryJoin || !classes.tryJoin(unit, joined) || !joined || joined == unit) continue;
        units_[i] = joined;
        joined->SetHome(PartyHome(i));
        AttachPanel(i);
    }
}

void BattleObject::WaitPartyIdleForTurn() {
    if (PartyIdle()) EnterState(State::BeginPartyTurn);
}

void BattleObject::GameOver() {
    // Waits for the fade ResolveEnemyAction started; leaving_ then keeps the scene change and the
    // unloading from running twice while this scene is still updated.
    if (leaving_ || !IsFadeDone()) return;
    leaving_ = true;
    kovolib::SceneManager::Instance().SetNextScene(kSceneTitle);
    SystemHub& hub = SystemHub::Instance();
    hub.StopBgm(60);
    hub.ResetBgm();
    kovolib::ArchiveManager::Instance().Unload(kModeArchiveSlot);
}

}  // namespace palvo::battle
