#pragma once
// What the battle controller's tests share: every button the controller reads and the dodge's stick on keys
// of a fake keyboard, and a fixture that lays out a party and the enemies in the game's records, starts the
// controller on the test units of BattleTestSupport and runs it frame by frame with those buttons.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>

#include "engine/app/InputManager.h"
#include "engine/scene/Object.h"
#include "game/battle/BattleObject.h"
#include "game/data/CharaId.h"
#include "game/object/GameObjectKeys.h"
#include "platform/Input.h"
#include "tests/game/battle/BattleTestSupport.h"

namespace battletest {

using palvo::battle::BattleObject;

// The logical buttons 2..16 and the two axes of the dodge's stick, on a fake keyboard, with the input manager
// installed in the SystemHub while it lives.
class BattleInput {
public:
    BattleInput();
    ~BattleInput();
    BattleInput(const BattleInput&) = delete;
    BattleInput& operator=(const BattleInput&) = delete;

    // Polls with exactly these buttons held (one not held at the last poll is pressed now) and the stick at
    // x and y, each -1, 0 or 1 (y down).
    void Poll(std::initializer_list<int32_t> held, int stickX = 0, int stickY = 0);

private:
    platform::FakeInputBackend fake_;
    std::unique_ptr<kovolib::InputManager> input_;
};

// An object of the kind that stays where it is until the test kills it: a drop lying on the field, an enemy shot
// in flight. The controller's waits for "none of that kind left" hold while it lives.
template <uint32_t Kind>
class Lingering final : public kovolib::Object {
public:
    Lingering() : Object(Kind, palvo::kUpdateKeyEffect, palvo::kDrawKeyPlayerBullet) {}
    void Init() override {}
    void Update() override {}
};

// One member or enemy of the battle to come: its id, level and HP; the rest of its record is FightingRecord's.
struct Fighter {
    palvo::CHARA_ID id = 0;
    int32_t level = 1;
    int32_t hp = 100;
};

class ControllerTest : public BattleTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The next case of a table of battles: the scene emptied, the test classes and fades again, both generators
    // seeded with 1.
    void NewCase();
    // Party slots 0..3 (id 0 leaves a slot empty). Every record starts as an empty slot's; each member gets a
    // FightingRecord with its level and the name "Member <id>".
    void SetParty(std::initializer_list<Fighter> members);
    // Enemy slots 0..3 in PlayerState, with the records the spawner copies (id 9 leaves a slot empty; an id
    // outside the enemies stays as given).
    void SetEnemies(std::initializer_list<Fighter> enemies);
    // The controller of a battle of the encounter type on the map, as the battle scene creates it (without the
    // scene's fade: the start does not wait).
    BattleObject* StartBattle(int32_t encounter = palvo::battle::kEncounterNormal, int32_t map = 2);

    // One frame of the scene with the buttons held and the stick as given.
    void Tick(std::initializer_list<int32_t> held = {}, int stickX = 0, int stickY = 0) {
        input_.Poll(held, stickX, stickY);
        Frame();
    }
    void Ticks(int n) {
        for (int i = 0; i < n; ++i) Tick();
    }
    // Frames with no button until the controller is in the state; false after maxFrames without it.
    bool RunUntil(BattleObject::State state, int maxFrames = 600);
    // Frames until the condition holds, at most maxFrames.
    bool RunUntil(const std::function<bool()>& condition, int maxFrames = 600);
    // The controller's state after one frame with the button pressed.
    BattleObject::State Press(int32_t button);

    TestUnit* Party(int32_t slot) const { return static_cast<TestUnit*>(battle_->GetPartyUnit(slot)); }
    TestUnit* Enemy(int32_t slot) const { return static_cast<TestUnit*>(battle_->GetEnemy(slot)); }
    BattleObject* battle() const { return battle_; }

    BattleInput input_;
    BattleObject* battle_ = nullptr;
};

}  // namespace battletest
