#pragma once
// Battle units for tests and benchmarks: two concrete units whose scripted states do only what the battle
// controller waits for (TestPartyUnit, TestEnemyUnit), the class table filled with them, and a record that
// fights. No test framework here, so that the benchmarks build on the same units.
#include <cstdint>
#include <string>
#include <vector>

#include "game/battle/BattleUnit.h"
#include "game/data/StatusRecord.h"
#include "game/object/GameObjectKeys.h"

namespace battletest {

using palvo::battle::BattleUnit;


// A battle unit whose states do only what the controller waits for, with its answers set by the test. Every
// slot-table operation called on it is logged by name in calls.
class TestUnit : public BattleUnit {
public:
    TestUnit(uint32_t kind, uint32_t updateKey, uint32_t drawKey) : BattleUnit(kind, updateKey, drawKey) {}

    // The fields a side's Init sets (hit radius 32, hit centre (1000, 1000), gauge gain 10, draw scale 1,
    // steady fades, facing the other side), the knobs at their defaults, the log emptied; state idle.
    void Init() override;

    // Attacking ends (attack finished) after attackFrames, from where an enemy goes straight back to idle; a
    // spell card ends (idle) after spellFrames; the defeat shrinks the draw scale by defeatStep a frame down to -1
    // and stops there; flying home lands at once.
    void StateIdle() override {}
    void StateRunIn() override {}
    void StateApproach() override {}
    void StateStrikeReady() override {}
    void StateBeginReturn() override {}
    void StateReturnMove() override {}
    void StateReturnLand() override {}
    void StateWalkHome() override {}
    void StateAttackFinished() override;
    void StateAttacking() override;
    void StateSpellStart() override;
    void StateSpellAttack() override;
    void StateSpare1() override {}
    void StateBrace() override {}
    void StateHitStun() override {}
    void StateAirborne() override {}
    void StateRecover() override {}
    void StateDefeat() override;
    void StateRevive() override {}
    void StateSpare2() override {}
    void StateDodge() override {}
    void StateFlyHome() override;

    void BuildAttackTable() override { ++buildAttackTableCalls; }
    // Counted; a member with a weapon (id above 0) holds spell card 0.
    void AfterSetData() override;
    // The chosenTarget knob.
    int32_t ChooseTarget(bool noAttack) override;
    // The damage knob, whatever the defence.
    int32_t ComputeDamage(int32_t defence, bool magical, float multiplier) override;
    uint32_t RollStatusMask() override { return statusMask; }
    int32_t GetStatusTurns() const override { return statusTurns; }
    bool HitTarget(bool launch) override;
    void HitAllOpponents(bool launch) override;
    // The attacker's damage off the HP (not below 0).
    int32_t TakeDamage(BattleUnit* attacker, bool launch) override;
    // With attacks left, from idle (first) or attack finished: target, an attack used, attacking.
    bool StartAttack(bool first, BattleUnit* target, int32_t slot) override;
    void BeginDefend() override;
    void FinishAction() override;
    // A party unit always answers false (a fallen one enters its defeat); an enemy answers HP > 0 and enters
    // its defeat otherwise.
    bool CheckAlive() override;
    void PrepareDodge() override;
    // spellKind with the spell flag set (an enemy's flag is used up), else 0.
    int32_t StartSpell() override;
    void NextLife() override;
    void EndDodge() override;
    int32_t GetSpellCardIndex() const override { return spellCardIndex; }
    void SetCaught() override { ++caught; }

    bool IsEnemySide() const { return (GetKind() & palvo::kKindEnemy) != 0; }
    // The spell flag a member's attack or an enemy's lost life sets.
    void SetSpellFlag(bool on) { spellFlag_ = on; }
    void SetAttacksUsed(int32_t n) { attacksUsed_ = n; }
    void SetWholePartyAttack(bool on) { wholePartyAttack_ = on; }

    // Knobs.
    int32_t damage = 10;
    uint32_t statusMask = 0;
    int32_t statusTurns = 0;
    int32_t attackFrames = 10;
    int32_t spellFrames = 10;
    float defeatStep = 0.1f;
    int32_t spellKind = 1;
    int32_t spellCardIndex = -1;
    int32_t chosenTarget = 0;
    // The party placeholder's pending return (see InstallTestClasses).
    int32_t pendingSlot = -1;
    int32_t countdown = -1;

    // Records.
    int32_t buildAttackTableCalls = 0;
    int32_t afterSetDataCalls = 0;
    int32_t caught = 0;
    std::vector<std::string> calls;
};

class TestPartyUnit final : public TestUnit {
public:
    TestPartyUnit() : TestUnit(palvo::kKindPlayerUnit, palvo::kUpdateKeyPlayerUnit, palvo::kDrawKeyPlayerUnit) {}
};

class TestEnemyUnit final : public TestUnit {
public:
    TestEnemyUnit() : TestUnit(palvo::kKindEnemy, palvo::kUpdateKeyEnemy, palvo::kDrawKeyEnemy) {}
};

// Reserves the test units' pools (the spawners then never reserve: one class stands for every id) and fills
// the class table: ids 0..8 TestPartyUnit, 9..33 TestEnemyUnit, and the party placeholder's hooks (a pending
// member returns on the fourth TryJoin, as the real placeholder does).
void InstallTestClasses(uint32_t partyUnits = 8, uint32_t enemyUnits = 8);

// A record that fights: HP and MaxHP, one attack per turn, defence 10.
palvo::StatusRecord FightingRecord(int32_t charaId, int32_t hp = 100);

}  // namespace battletest
