// The battle controller's states of the party's side: the turn with its target cursor, the attack windows, the
// spell-card choice, the resolution of the party's action, the battle menu with the escape roll, and the
// endings of a victory and an escape.
#include <cstdint>

#include "engine/base/Random.h"
#include "engine/scene/ObjectConstants.h"
#include "engine/scene/ObjectManager.h"
#include "engine/scene/SceneManager.h"
#include "game/Buttons.h"
#include "game/SystemHub.h"
#include "game/battle/BattleCamera.h"
#include "game/battle/BattleField.h"
#include "game/battle/BattleMath.h"
#include "game/battle/BattleObject.h"
#include "game/battle/BattleUnit.h"
#include "game/battle/interface/HitCountDraw.h"
#include "game/battle/interface/HpMeter.h"
#include "game/battle/interface/MenuObject.h"
#include "game/battle/interface/ResultObject.h"
#include "game/data/PlayerState.h"
#include "game/object/Fade.h"
#include "game/widget/InstantMessage.h"
#include "platform/Cp932.h"

namespace palvo::battle {
namespace {

// Where the hit counter goes while a member's spell card runs (off the screen), and the HP meter's offset after.
constexpr float kHitCountAwayOffset = 500.0f;
constexpr float kMeterAfterSpellOffset = -130.0f;

void PlaySe(int32_t id) { SystemHub::Instance().PlaySe(id); }

bool AnyDirectionPressed() {
    return ButtonPressed(kButtonUp) || ButtonPressed(kButtonDown) || ButtonPressed(kButtonLeft) ||
           ButtonPressed(kButtonRight);
}

void SetHitCountOffset(float y) {
    if (HitCountDraw* counter = BattleState::Instance().GetHitCountDraw()) counter->SetOffset(y);
}

// The attack phase is over: a gauge not spent is lost with the hits.
void ClearAttackTotals() {
    BattleState& state = BattleState::Instance();
    state.SetHitCount(0);
    state.SetSpellGauge(0);
}

}  // namespace

void BattleObject::BeginPartyTurn() {
    if (!IsMeterMode(HpMeter::kShown)) return;
    // With every enemy slot empty there is nothing to aim at: the resolution declares the victory.
    if (!StepTarget(false)) {
        EnterState(State::ResolvePartyAction);
        return;
    }
    EnterState(State::PartyTurn);
    ShowTargetCaption();
    SetCursor();
    ++phaseCount_;
}

void BattleObject::PartyTurn() {
    for (int32_t i = 0; i < kPartySlots; ++i) GetPartyUnit(i)->SetTarget(nullptr);
    for (int32_t j = 0; j < kEnemySlots; ++j) GetEnemy(j)->SetAttacker(nullptr);
    for (int32_t& window : attackWindows_) window = 0;

    if (AnyDirectionPressed()) {
        PlaySe(kSeCursor);
        StepTarget(true);
        SetCursor();
        PlaySe(kSeCursor);  // twice in the one frame, as the turn always has
        ShowTargetCaption();
    }

    for (int32_t i = 0; i < kPartySlots; ++i) {
        BattleUnit* member = GetPartyUnit(i);
        if (!ButtonPressed(kButtonCharacter + i) || !member->StartAttack(true, TargetEnemy(), i)) continue;
        EnterState(State::AttackWindow);
        ClearCaption();
        BattleUnit* target = TargetEnemy();
        target->BeginDefend();
        FrameAttack(i);
        SetMeterUnit(target);
        target->SetAttacker(member);
        if (!member->HasAttacksLeft()) attackWindows_[i] = kAttackWindowFrames;
        return;
    }

    if (ButtonPressed(kButtonStart)) {
        PlaySe(kSeDecide);
        EnterState(State::BattleMenu);
        ClearCaption();
        menu_ = kovolib::ObjectManager::Instance().Create<MenuObject>(nullptr);
        return;
    }

    // A back-row Attacker below 1.0 POWER behind a filled front slot cannot act: it does not hold the turn.
    const BattleUnit* back = GetPartyUnit(3);
    const StatusRecord& backRecord = back->GetStatusRecord();
    const bool heldBack = backRecord.attackType == kAttacker && backRecord.powerGauge < 1.0f &&
                          !GetPartyUnit(0)->IsEmptySlot();
    bool turnOver = !back->HasAttacksLeft() || heldBack;
    for (int32_t i = 0; i < 3; ++i) turnOver = turnOver && !GetPartyUnit(i)->HasAttacksLeft();
    if (turnOver) {
        EnterState(State::WaitPartyIdleForEnemy);
        SetMeterMode(HpMeter::kSlideOut, 0.0f);
        EnemiesTakeTheTurn();
        ClearAttackTotals();
        if (BattleCamera* camera = Camera()) camera->ResetView();
        SetMeterUnit(nullptr);
        ClearCaption();
        return;
    }
    SetMeterUnit(TargetEnemy());
}

void BattleObject::AttackWindow() {
    for (int32_t i = 0; i < kPartySlots; ++i) {
        BattleUnit* member = GetPartyUnit(i);
        // The window counts only the frames outside an attack step.
        if (!member->IsInState(&BattleUnit::StateAttacking)) ++attackWindows_[i];
        if (attackWindows_[i] >= kAttackWindowFrames || !ButtonPressed(kButtonCharacter + i)) continue;
        // Early in the state an idle member may still open its first attack; later only a step can follow.
        if (!member->StartAttack(frame_ <= kFirstAttackFrames, TargetEnemy(), i)) continue;
        for (int32_t k = 0; k < kPartySlots; ++k)
            attackWindows_[k] = GetPartyUnit(k)->HasAttacksLeft() ? 0 : kAttackWindowFrames;
        FrameAttack(i);
    }
    // A back-row Attacker never gets a window while the front slot is filled.
    if (GetPartyUnit(3)->GetStatusRecord().attackType == kAttacker && !GetPartyUnit(0)->IsEmptySlot())
        attackWindows_[3] = kAttackWindowFrames;
    if (ButtonPressed(kButtonStart)) {
        bool anyOpen = false;
        for (int32_t& window : attackWindows_) {
            if (window >= kAttackWindowFrames) continue;
            window = kAttackWindowFrames;
            anyOpen = true;
        }
        if (anyOpen) PlaySe(kSeCancel);
    }
    for (int32_t window : attackWindows_)
        if (window < kAttackWindowFrames) return;

    if (BattleState::Instance().GetSpellGauge() >= kSpellGaugeFull) {
        for (int32_t i = 0; i < kPartySlots; ++i) {
            const BattleUnit* member = GetPartyUnit(i);
            if (!member->IsInState(&BattleUnit::StateIdle) && !member->IsInState(&BattleUnit::StateAttackFinished))
                return;
        }
        for (int32_t i = 0; i < kPartySlots; ++i) {
            if (!GetPartyUnit(i)->IsSpellReady()) continue;
            EnterState(State::SpellPrelude);
            return;
        }
    }

    for (int32_t i = 0; i < kPartySlots; ++i) {
        BattleUnit* member = GetPartyUnit(i);
        if (member->IsInState(&BattleUnit::StateAttackFinished)) member->FinishAction();
    }
    kovolib::ObjectManager& objects = kovolib::ObjectManager::Instance();
    if (!PartyIdle() || objects.AnyLiveOfKind(kKindPlayerBullet)) return;

    objects.KillByKind(kKindLingeringShot);
    // A slot filler is never asked: it would start a defeat and pay out at every attack on it.
    BattleUnit* target = TargetEnemy();
    if (!target->IsEmptySlot() && !target->CheckAlive() && !ReplaceEnemy(target_)) return;
    for (int32_t i = 0; i < kPartySlots; ++i) GetPartyUnit(i)->ClearSpellFlag();
    EnterState(State::ResolvePartyAction);
    ClearAttackTotals();
    if (BattleCamera* camera = Camera()) camera->ResetView();
}

void BattleObject::SpellPrelude() {
    if (frame_ > kSpellPreludeFrames) EnterState(State::SpellSelect);
}

void BattleObject::SpellSelect() {
    for (int32_t i = 0; i < kPartySlots; ++i) {
        if (!ButtonPressed(kButtonCharacter + i)) continue;
        spellKind_ = GetPartyUnit(i)->StartSpell();
        if (spellKind_ == 0) continue;
        EnterState(State::SpellRunning);
        caster_ = i;
        for (int32_t k = 0; k < kPartySlots; ++k)
            if (k != i) GetPartyUnit(k)->Hide();
        // A spell card aims at the target alone; a full-power card leaves no enemy in sight.
        for (int32_t j = 0; j < kEnemySlots; ++j)
            if (spellKind_ != 1 || j != target_) GetEnemy(j)->Hide();
        if (BattleField* field = GetBattleField()) field->BeginDarken();
        if (BattleCamera* camera = Camera()) {
            camera->Focus(GetPartyUnit(i), 30);
            camera->Follow(30);
        }
        SetMeterMode(HpMeter::kSlideOut, 0.0f);
        SetHitCountOffset(kHitCountAwayOffset);
        return;
    }
    if (frame_ >= kSpellSelectFrames || ButtonPressed(kButtonStart)) {
        PlaySe(kSeCancel);
        EnterState(State::EndSpellPhase);
    }
}

void BattleObject::SpellRunning() {
    if (!GetPartyUnit(caster_)->IsInState(&BattleUnit::StateIdle)) return;
    SetMeterMode(HpMeter::kSlideOut, kMeterAfterSpellOffset);
    SetHitCountOffset(0.0f);
    for (int32_t k = 0; k < kPartySlots; ++k)
        if (k != caster_) GetPartyUnit(k)->Reveal();
    if (spellKind_ == 1) {
        for (int32_t j = 0; j < kEnemySlots; ++j)
            if (j != target_) GetEnemy(j)->Reveal();
        if (BattleField* field = GetBattleField()) field->EndDarken();
    }
    bool anyReady = false;
    for (int32_t i = 0; i < kPartySlots; ++i) anyReady = anyReady || GetPartyUnit(i)->IsSpellReady();
    if (anyReady) {
        EnterState(State::SpellPrelude);
        frame_ = -kSpellPreludeFrames;  // the prelude after a card lasts twice as long
    } else {
        EnterState(State::EndSpellPhase);
    }
}

void BattleObject::EndSpellPhase() {
    for (int32_t j = 0; j < kEnemySlots; ++j) {
        BattleUnit* enemy = GetEnemy(j);
        // Slot fillers are left alone, as in the attack window.
        if (!enemy->IsEmptySlot() && !enemy->CheckAlive() && !ReplaceEnemy(j)) return;
    }
    for (int32_t i = 0; i < kPartySlots; ++i) GetPartyUnit(i)->FinishAction();
    EnterState(State::ResolvePartyAction);
    ClearAttackTotals();
    if (BattleCamera* camera = Camera()) camera->ResetView();
}

void BattleObject::ResolvePartyAction() {
    SetMeterUnit(nullptr);
    if (!EnemiesIdle() || !PartyIdle() || !CameraIdle() || kovolib::ObjectManager::Instance().AnyLiveOfKind(kKindDrop))
        return;
    // The target goes to the next filled slot; there is none once every enemy has fallen. The victory settles the
    // rewards, so it waits for the last enemy's defeat to pay its own.
    if (!StepTarget(false)) {
        if (FallenEnemyFading()) return;
        EnterState(State::Victory);
        result_ = kovolib::ObjectManager::Instance().Create<ResultObject>(nullptr);
        SystemHub::Instance().StopBgm(60);
        PlaySe(kSeBattleEnd);
        RecordsBack(true);
        return;
    }
    SetCursor();
    // An enemy that lost a life starts its spell phase: the party's turn ends.
    for (int32_t j = 0; j < kEnemySlots; ++j) {
        if (!GetEnemy(j)->IsSpellReady()) continue;
        for (int32_t i = 0; i < kPartySlots; ++i) GetPartyUnit(i)->UseUpAttacks();
    }
    for (BattleUnit* unit : units_) unit->ResetTint();

    bool attacksLeft = false;
    for (int32_t i = 0; i < kPartySlots; ++i) attacksLeft = attacksLeft || GetPartyUnit(i)->HasAttacksLeft();
    if (attacksLeft) {
        EnterState(State::PartyTurn);
        ShowTargetCaption();
        return;
    }
    EnterState(State::WaitPartyIdleForEnemy);
    SetMeterMode(HpMeter::kSlideOut, 0.0f);
    EnemiesTakeTheTurn();
}

void BattleObject::BattleMenu() {
    MenuObject* menu = menu_.Get();
    if (!menu_.IsAlive()) {
        EnterState(State::PartyTurn);
        ShowTargetCaption();
        return;
    }
    switch (menu->GetResult()) {
        case MenuObject::kEscape:
            // The menu has told the player why not.
            if (escapeForbidden_) {
                menu->Kill();
            } else {
                EscapeRoll();
            }
            break;
        case MenuObject::kEndTurn:
            EndTurnFromMenu(menu);
            break;
        default:
            break;
    }
}

void BattleObject::EscapeRoll() {
    // The roll is drawn even when a surprise attack's first turn makes it 0.
    int32_t roll = static_cast<int32_t>(kovolib::RandomInt(100));
    const bool surprise = phaseCount_ == 1 && PlayerState::Instance().GetEncounterType() == kEncounterSurprise;
    if (surprise) roll = 0;
    int64_t partyLevels = 0;
    int64_t enemyLevels = 0;
    float rate = 1.0f;
    for (int32_t i = 0; i < kPartySlots; ++i) {
        const BattleUnit* member = GetPartyUnit(i);
        if (member->HasAttacksLeft()) partyLevels += member->GetStatusRecord().level;
        if (!member->IsEmptySlot()) rate += member->GetStatusRecord().GetBonus(kBonusEscape);
    }
    for (int32_t j = 0; j < kEnemySlots; ++j) {
        const BattleUnit* enemy = GetEnemy(j);
        if (!enemy->IsEmptySlot()) enemyLevels += enemy->GetStatusRecord().level;
    }
    const int64_t chance = TruncToInt(50.0 * static_cast<double>(rate)) + (partyLevels / 4 - enemyLevels / 4) * 5;
    MenuObject* menu = menu_.Get();
    // The first turn of a surprise attack always gets away, even from enemies too strong for the roll of 0.
    if (surprise || roll < chance) {
        EnterState(State::EscapeFade);
        StartFade(Fade::kCoverMosaic, 60);
        if (menu) menu->Kill();
        // The interface goes under the mosaic with the rest of the picture.
        kovolib::ObjectManager::Instance().RemoveFlagsByKind(kKindWidget | kKindSceneRoot, kovolib::kFlagPostPass,
                                                              false);
        return;
    }
    if (InstantMessage* notice = SystemHub::Instance().SetNotice(platform::Cp932("逃走に失敗")))
        notice->SetDisplayFrames(kNoticeFrames);
    EndTurnFromMenu(menu);
}

void BattleObject::EndTurnFromMenu(MenuObject* menu) {
    EnterState(State::ResolvePartyAction);
    for (int32_t i = 0; i < kPartySlots; ++i)
        if (!GetPartyUnit(i)->IsEmptySlot()) GetPartyUnit(i)->UseUpAttacks();
    if (menu) menu->Kill();
}

void BattleObject::Victory() {
    if (!ButtonPressed(kButtonDecide) && !ButtonPressed(kButtonStart)) return;
    const ResultObject* result = result_.Get();
    if (result && !result->IsFinished()) return;
    EnterState(State::LeaveBattle);
    StartFade(Fade::kCover, 60);
}

void BattleObject::LeaveBattle() {
    if (leaving_ || !IsFadeDone()) return;
    leaving_ = true;
    kovolib::SceneManager::Instance().SetNextScene(kSceneField);
}

void BattleObject::EscapeFade() {
    if (leaving_ || !IsFadeDone()) return;
    leaving_ = true;
    RecordsBack(false);
    SystemHub::Instance().StopBgm(60);
    kovolib::SceneManager::Instance().SetNextScene(kSceneField);
}

}  // namespace palvo::battle
