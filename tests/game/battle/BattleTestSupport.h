#pragma once
// What the battle tests share: a headless battle fixture (object manager, collision list, effect player on the
// fake particle runtime, BattleState and the class table emptied, both generators seeded), two concrete battle
// units with scripted states (TestPartyUnit, TestEnemyUnit), and the class table filled with them. Other
// battle test files add their own ...TestSupport files rather than editing this one.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/CollisionList.h"
#include "engine/scene/ObjectManager.h"
#include "game/battle/BattleUnit.h"
#include "game/data/StatusRecord.h"
#include "game/object/GameObjectKeys.h"
#include "tests/effects/WrapperFixture.h"

namespace battletest {

using palvo::battle::BattleUnit;

// A battle unit whose states do only what the controller waits for, with its answers set by the test. Every
// slot-table operation called on it is logged by name in calls.
class TestUnit : public BattleUnit {
public:
    TestUnit(uint32_t kind, uint32_t updateKey, uint32_t drawKey) : BattleUnit(kind, updateKey, drawKey) {}

    // The fields a side's Init sets (hit radius 32, hit centre (1000, 1000), gauge gain 10, draw scale 1,
    // steady fades), the knobs at their defaults, the log emptied; state idle.
    void Init() override;

    // Attacking ends (attack finished) after attackFrames; a spell card ends (idle) after spellFrames; the
    // defeat shrinks the draw scale by 0.1 a frame down to -1 and stops there; flying home lands at once.
    void StateIdle() override {}
    void StateRunIn() override {}
    void StateApproach() override {}
    void StateStrikeReady() override {}
    void StateBeginReturn() override {}
    void StateReturnMove() override {}
    void StateReturnLand() override {}
    void StateWalkHome() override {}
    void StateAttackFinished() override {}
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
    void AfterSetData() override { ++afterSetDataCalls; }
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

    // Knobs.
    int32_t damage = 10;
    uint32_t statusMask = 0;
    int32_t statusTurns = 0;
    int32_t attackFrames = 10;
    int32_t spellFrames = 10;
    int32_t spellKind = 1;
    int32_t spellCardIndex = -1;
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

// The headless battle fixture.
class BattleTest : public wrappertest::PlayerTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // One frame of the battle scene's update: the object pass, then the collision pass. A killed object that
    // is listed for collisions leaves the scene in the second frame.
    void Frame() {
        kovolib::ObjectManager::Instance().Update();
        kovolib::CollisionList::Instance().Update();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    // The scene manager's current scene id (a scene that does nothing; 0 again after the test).
    static void SetCurrentScene(int32_t id);
    template <class T>
    static T* Make(kovolib::Object* owner = nullptr) {
        return kovolib::ObjectManager::Instance().Create<T>(owner);
    }
    static std::string Log() { return wrappertest::Log(); }
};

}  // namespace battletest
