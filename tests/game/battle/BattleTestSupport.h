#pragma once
// What the battle tests share: a headless battle fixture (object manager, collision list, effect player on the
// fake particle runtime, BattleState and the class table emptied, both generators seeded), with the test units
// of BattleTestUnits.h. Other battle test files add their own ...TestSupport files rather than editing this one.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/scene/CollisionList.h"
#include "engine/scene/ObjectManager.h"
#include "tests/effects/WrapperFixture.h"
#include "tests/game/battle/BattleTestUnits.h"

namespace battletest {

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
