#pragma once
// What the battle tests share: a headless battle fixture (object manager, collision list, effect player on the
// fake particle runtime, BattleState and the class table emptied, both generators seeded), with the test units
// of BattleTestUnits.h, a board of the test's own standing in for the controller, and the frame events of motions
// built in code.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/scene/CollisionList.h"
#include "engine/scene/ObjectManager.h"
#include "game/battle/BattleBoard.h"
#include "game/data/MotionData.h"
#include "tests/effects/WrapperFixture.h"
#include "tests/game/battle/BattleTestUnits.h"

namespace battletest {

// The controller's queries answered from what the test puts in (BattleState hands it out while a fixture runs).
class TestBoard final : public palvo::battle::BattleBoard {
public:
    void SetPartyUnit(int32_t slot, palvo::battle::BattleUnit* unit) { units_[slot] = unit; }
    void SetEnemy(int32_t slot, palvo::battle::BattleUnit* unit) { units_[palvo::battle::kPartySlots + slot] = unit; }
    void SetState(State s) { state_ = s; }
    void SetTargetedMember(int32_t slot) { targetedMember_ = slot; }
    void SetPhaseCount(int32_t n) { phaseCount_ = n; }
};

// A frame event of a motion built in code: its kind, sub (which attack, or the sound), the frame tick it comes at
// and its offset.
palvo::FrameEvent Event(int32_t kind, int32_t sub, int32_t tick, float x = 10.0f, float y = 20.0f);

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
