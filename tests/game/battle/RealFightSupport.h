#pragma once
// What the real-scene fights share: a battle scene on the generated data (drawn every tenth frame) with the real
// controller and class list, a party joined from the stat files and item tables, and the controller of one enemy's
// encounter, run frame by frame by the test with the buttons of a fake keyboard.
#include <cstdint>
#include <memory>
#include <span>

#include "game/battle/BattleObject.h"
#include "game/data/CharaId.h"
#include "tests/game/battle/BattleControllerTestSupport.h"
#include "tests/game/object/SceneTestSupport.h"

namespace palvo::battle {

class RealFight : public scenetest::GeneratedScene {
public:
    // kOwnAttackType keeps the attack type of the member's stat file.
    static constexpr int32_t kOwnAttackType = -1;
    // kOwnAttackOrder keeps the attack order of the member's stat file.
    static constexpr int32_t kOwnAttackOrder = -1;
    // A member of the party to join: with its attack type (Attacker or Shooter) and its weapon of that grade
    // (1..3: a member's weapons are numbered by grade from the first, and the grade picks the spell card).
    struct Joiner {
        CHARA_ID id = 0;
        int32_t attackType = kOwnAttackType;
        int32_t weaponGrade = 1;
        int32_t attackOrder = kOwnAttackOrder;  // 0..5: which of the steps A, B and C comes first
    };

protected:
    // The scene started, the battle's update mask, both generators seeded with 1, a new game's party data and
    // the battle classes registered.
    void SetUp() override;
    void ReleaseScene() override;

    // The members in party slots 0, 1, ... (every other slot empty), each at level 30 with full HP and POWER 5;
    // then the item tables, whose weapons hold the spell cards. A stat file that does not load fails the test.
    void JoinParty(std::span<const Joiner> members);
    // The controller of a normal encounter on the map (2 has no stage) with the enemy alone at the level; null
    // (the test failed) when it could not be made.
    BattleObject* StartBattle(CHARA_ID enemy, int32_t level, int32_t map = 2);

    std::unique_ptr<battletest::BattleInput> input;
};

}  // namespace palvo::battle
