/*
 * Stands in for real fighters with units whose states end after a set number of frames or at once,
 * and whose answers come from fields the test sets. The controller's operations log their names in
 * calls and mostly just change the state; the state methods then lead the unit on to the next
 * state. Damage travels from HitTarget to the target's TakeDamage and back to the attacker's
 * ComputeDamage. InstallTestClasses has to run before units are spawned through the class table.
 */
#include "tests/game/battle/BattleTestUnits.h"

#include "engine/scene/ObjectManager.h"
#include "game/battle/BattleClassTable.h"
#include "game/data/PartyData.h"

namespace battletest {

using palvo::battle::BattleClassRow;
using palvo::battle::BattleClassTable;

// The pool hands used objects out again, so the counters, the log and the values a test changed
// are set afresh here and not left to the member initialisers.
void TestUnit::Init() {
    hitRadius_ = 32.0f;
    position_.Clear();
    velocity_.Clear();
    SetHitCentre(kovolib::Vec2(1000.0f, 1000.0f));
    attacksUsed_ = 0;
    wholePartyAttack_ = false;
    spellFlag_ = false;
    damageMultiplier_ = 1.0f;
    gaugeGain_ = IsEnemySide() ? 0 : 10;
    knockback_.Clear();
    launch_ = 0;
    hitSound_ = 5;
    attacker_.Reset();
    target_.Reset();
    drawScale_ = kovolib::Vec3(1.0f, 1.0f, 1.0f);
    bodyFade_ = palvo::battle::kFadeSteady;
    shadowFade_ = palvo::battle::kFadeSteady;
    SetFacingLeft(!IsEnemySide());
    ChangeState(&BattleUnit::StateIdle, palvo::battle::kMotionIdle);
    damage = 10;
    statusMask = 0;
    statusTurns = 0;
    attackFrames = 10;
    spellFrames = 10;
    spellKind = 1;
    spellCardIndex = -1;
    chosenTarget = 0;
    pendingSlot = -1;
    countdown = -1;
    buildAttackTableCalls = 0;
    afterSetDataCalls = 0;
    caught = 0;
    calls.clear();
}

// At the default of 10 the state ends in the first update that finds stateFrames_ at 10 or more;
// with attackFrames at 0 it ends in its first update.
void TestUnit::StateAttacking() {
    if (stateFrames_ >= attackFrames) ChangeState(&BattleUnit::StateAttackFinished, palvo::battle::kMotionIdle);
}

// A member waits here, where StartAttack accepts a follow-up attack, until FinishAction; an enemy
// drops to idle and then needs first set to attack again.
void TestUnit::StateAttackFinished() {
    if (IsEnemySide()) ChangeState(&BattleUnit::StateIdle, palvo::battle::kMotionIdle);
}

void TestUnit::StateSpellStart() { ChangeState(&BattleUnit::StateSpellAttack, palvo::battle::kMotionFloat); }

void TestUnit::StateSpellAttack() {
    if (stateFrames_ >= spellFrames) ChangeState(&BattleUnit::StateIdle, palvo::battle::kMotionIdle);
}

void TestUnit::StateDefeat() {
    if (IsDefeatFinished()) return;
    drawScale_.x -= defeatStep;
    // The clamp makes the end value exact: from 1.0, a step of 0.3 gives about -0.8 after six
    // frames and -1.1 after the seventh, which becomes -1.
    if (drawScale_.x <= -1.0f) drawScale_.x = -1.0f;
}

void TestUnit::StateFlyHome() {
    position_ = GetHome();
    ChangeState(&BattleUnit::StateIdle, palvo::battle::kMotionIdle);
}

void TestUnit::AfterSetData() {
    ++afterSetDataCalls;
    if (!IsEnemySide() && GetStatusRecord().weapon > 0) spellCardIndex = 0;
}

int32_t TestUnit::ChooseTarget(bool) {
    calls.push_back("ChooseTarget");
    return chosenTarget;
}

int32_t TestUnit::ComputeDamage(int32_t, bool, float) {
    calls.push_back("ComputeDamage");
    return damage;
}

bool TestUnit::HitTarget(bool launch) {
    calls.push_back("HitTarget");
    BattleUnit* target = GetTarget();
    // The target may have left the scene since StartAttack; the call is still logged, but nobody
    // is hurt.
    if (!target) return false;
    target->TakeDamage(this, launch);
    return true;
}

void TestUnit::HitAllOpponents(bool) { calls.push_back("HitAllOpponents"); }

int32_t TestUnit::TakeDamage(BattleUnit* attacker, bool) {
    calls.push_back("TakeDamage");
    if (!attacker) return 0;
    const int32_t d = attacker->ComputeDamage(GetDefence(), false, 1.0f);
    palvo::StatusRecord& r = GetStatusRecord();
    // With 5 HP left and 10 damage the HP stops at 0, yet the full 10 is returned. The state does
    // not change here; a fallen unit enters its defeat in CheckAlive.
    r.hp = r.hp > d ? r.hp - d : 0;
    return d;
}

bool TestUnit::StartAttack(bool first, BattleUnit* target, int32_t) {
    calls.push_back("StartAttack");
    if (!HasAttacksLeft()) return false;
    // A first attack may start from idle; from attack finished either value of first will do. A
    // refused call leaves the target, the count and the state alone.
    if (!((first && IsInState(&BattleUnit::StateIdle)) || IsInState(&BattleUnit::StateAttackFinished))) return false;
    SetTarget(target);
    ++attacksUsed_;
    ChangeState(&BattleUnit::StateAttacking, palvo::battle::kMotionIdle);
    return true;
}

void TestUnit::BeginDefend() {
    calls.push_back("BeginDefend");
    ChangeState(&BattleUnit::StateBrace, palvo::battle::kMotionDamage);
}

void TestUnit::FinishAction() {
    calls.push_back("FinishAction");
    ChangeState(&BattleUnit::StateIdle, palvo::battle::kMotionIdle);
}

bool TestUnit::CheckAlive() {
    calls.push_back("CheckAlive");
    if (GetStatusRecord().hp <= 0) {
        ChangeState(&BattleUnit::StateDefeat, palvo::battle::kMotionDamage);
        return false;
    }
    // A survivor leaves the brace here, because StateBrace does nothing to end itself.
    ChangeState(&BattleUnit::StateIdle, palvo::battle::kMotionIdle);
    return IsEnemySide();
}

void TestUnit::PrepareDodge() {
    calls.push_back("PrepareDodge");
    ChangeState(&BattleUnit::StateDodge, palvo::battle::kMotionFloat);
}

int32_t TestUnit::StartSpell() {
    calls.push_back("StartSpell");
    if (!spellFlag_ || spellKind == 0) return 0;
    // An enemy's flag pays for one spell, so a second call answers 0 until the flag is set again.
    // A member's flag is not touched here.
    if (IsEnemySide()) spellFlag_ = false;
    ChangeState(&BattleUnit::StateSpellStart, palvo::battle::kMotionSpellOn);
    return spellKind;
}

void TestUnit::NextLife() {
    calls.push_back("NextLife");
    palvo::StatusRecord& r = GetStatusRecord();
    --r.lives;
    r.hp = r.maxHp;
    // With its attacks used up, StartAttack refuses the unit until the count is reset.
    UseUpAttacks();
    ChangeState(&BattleUnit::StateFlyHome, palvo::battle::kMotionIdle);
}

void TestUnit::EndDodge() {
    calls.push_back("EndDodge");
    ChangeState(&BattleUnit::StateFlyHome, palvo::battle::kMotionIdle);
}

namespace {

template <class T>
BattleUnit* CreateFromFixturePool(bool) {
    return kovolib::ObjectManager::Instance().Create<T>(nullptr);
}

void SetPending(BattleUnit* placeholder, int32_t slot) {
    auto* unit = static_cast<TestUnit*>(placeholder);
    unit->pendingSlot = slot;
    unit->countdown = 4;
}

bool TryJoin(BattleUnit* placeholder, BattleUnit*& slotUnit) {
    auto* unit = static_cast<TestUnit*>(placeholder);
    // SetPending starts the countdown at 4, so three calls leave 3, 2 and 1 and answer false, and
    // the fourth reaches 0 and goes on. At 0, or at the -1 of a unit with nothing pending, the
    // call answers false at once.
    if (unit->countdown <= 0 || --unit->countdown >= 1) return false;
    BattleUnit* member = palvo::PartyData::Instance().SpawnPartyUnit(unit->pendingSlot, false);
    if (!member) return false;
    // The placeholder is killed and the slot overwritten only once the member exists, so the slot
    // keeps its unit if the spawn gives null.
    unit->Kill();
    slotUnit = member;
    return true;
}

}  // namespace

void InstallTestClasses(uint32_t partyUnits, uint32_t enemyUnits) {
    kovolib::ObjectManager& objects = kovolib::ObjectManager::Instance();
    objects.Reserve<TestPartyUnit>(partyUnits);
    objects.Reserve<TestEnemyUnit>(enemyUnits);
    BattleClassTable& table = BattleClassTable::Instance();
    table.Clear();
    for (palvo::CHARA_ID id = 0; id < BattleClassTable::kRowCount; ++id) {
        BattleClassRow row;
        row.create = id <= palvo::kLastPartyId ? &CreateFromFixturePool<TestPartyUnit>
                                                : &CreateFromFixturePool<TestEnemyUnit>;
        table.SetRow(id, row);
    }
    table.setPending = &SetPending;
    table.tryJoin = &TryJoin;
}

// HP equals MaxHP, so the unit starts at full health, and one attack per turn keeps its slot from
// counting as empty.
palvo::StatusRecord FightingRecord(int32_t charaId, int32_t hp) {
    palvo::StatusRecord r;
    r.charaId = charaId;
    r.level = 1;
    r.hp = hp;
    r.maxHp = hp;
    r.attacksPerTurn = 1;
    r.defence = 10;
    r.attack = 10;
    return r;
}

}  // namespace battletest
