#pragma once
// What the tests of the enemy side share: a board of the test's own standing in for the controller, a battle
// motion set built in code, a concrete enemy with scripted attack and spell steps, a target unit with a body that
// hands shots with their own hit test over to them, and a fixture with the effect files and pools an enemy's
// hits and shots use.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <vector>

#include "engine/scene/ObjectFactory.h"
#include "game/battle/enemy/Enemy.h"
#include "game/data/CharaId.h"
#include "game/data/MotionData.h"
#include "tests/game/battle/BattleTestSupport.h"

namespace enemytest {

using palvo::battle::BattleUnit;

using battletest::TestBoard;

// Every motion of the set a 64 x 64 sprite (half sizes 32) whose frames carry a body rectangle over the whole
// box: IDLE two frames of 10; SHOT01 a wind-up of 12 with the pre-shot event at tick 6, a firing frame of 130
// with one type-3 event (spawn offset (10, 20)) and a closing kind-6 frame of 10; SPELLON frames of 10 and 20;
// DAMAGE frames of 4 (kind 0) and 4 (kind 6); every other motion one frame of 10.
struct MotionSet {
    palvo::MotionRecord motions[palvo::kBattleMotionCount];
    std::vector<palvo::MotionFrame> frames;
};
const MotionSet& TestMotions();
// The firing frame of SHOT01 with a second type-3 event.
const MotionSet& TwoEventMotions();

// An enemy with the test motions whose attack row ends after attackFrames and whose spell card returns to idle
// after spellFrames; the spell phases it was told of are kept.
class TestEnemy final : public palvo::battle::Enemy {
public:
    void InitCharacter() override;
    void AttackUpdate1() override;
    void SpellStep1() override;
    void OnSpellPhase(int32_t n) override { spellPhases.push_back(n); }

    void SetStatusAttack(uint32_t bits, int32_t turns) {
        statusBits_ = bits;
        statusTurns_ = turns;
    }
    void SetDamageMultiplier(float m) { damageMultiplier_ = m; }
    void SetSpellFlag(bool on) { spellFlag_ = on; }
    float GetFade() const { return bodyFade_; }

    int32_t attackFrames = 10;
    int32_t spellFrames = 10;
    std::vector<int32_t> spellPhases;
};

// An enemy-side unit with a body (the test motions) that counts the hits it takes and lets a shot with its own
// hit test (a laser) decide; listed for collisions with key 500, testing party shots.
class TargetEnemy final : public battletest::TestUnit {
public:
    TargetEnemy() : TestUnit(palvo::kKindEnemy, palvo::kUpdateKeyEnemy, palvo::kDrawKeyEnemy) {}
    void Init() override;
    bool HitTest(kovolib::Object* other) override;
    void OnHit(kovolib::Object* other) override;
    std::vector<int32_t> hitFrames;  // the unit's frame counter at each hit
};

// A party member of the scripted test units whose attack also knocks back or launches.
class TestMember final : public battletest::TestUnit {
public:
    TestMember() : TestUnit(palvo::kKindPlayerUnit, palvo::kUpdateKeyPlayerUnit, palvo::kDrawKeyPlayerUnit) {}
    void SetKnock(const kovolib::Vec3& knockback, int32_t launch) {
        knockback_ = knockback;
        launch_ = launch;
    }
};

// An enemy's record: level 3, HP and MaxHP, one attack per turn, attack 20, defence 10, worth 30 experience and
// 50 money, no treasure, spell bonus 1000 per card.
palvo::StatusRecord EnemyRecord(int32_t charaId, int32_t hp = 100);

// The pools of what an enemy's hits and spell card make: damage numbers with their fonts, status labels, hit-stop
// watchers, treasure, the haze, and `pieces` power and point pieces each.
void ReserveHitPools(uint32_t pieces);

// How many effects of the name the effect player lists.
int CountListedEffects(const char* name);

// The headless fixture: BattleTest with every common effect, the four shot looks and the pre-shot flash
// mounted, the pools an enemy's hits, drops and shots create reserved, and the test board installed (empty: no
// units, outside the attack window).
class EnemyTest : public battletest::BattleTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A unit of the class with the record and no character data, at the home of its slot.
    template <class T>
    T* MakeEnemy(const palvo::StatusRecord& record, int32_t slot = 0) {
        T* enemy = Make<T>();
        if (!enemy) return nullptr;
        enemy->SetData(record, palvo::CharacterData());
        enemy->SetHome(palvo::battle::EnemyHome(slot));
        board.SetEnemy(slot, enemy);
        return enemy;
    }
    // A party member in the slot, on the board, at its home.
    TestMember* MakeMember(int32_t slot, int32_t hp = 100);
    // The shots of the general bullet pool made since the last call (each creation counted once).
    int32_t NewShots();

    TestBoard board;
    std::set<uint64_t> shotsSeen_;
};

}  // namespace enemytest
