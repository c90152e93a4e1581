#pragma once
// The started game driven scene by scene without drawing: keys set on the fake keyboard, the game's input
// manager polled and the scene manager's update run, as a frame does before it draws.
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>

#include "engine/app/InputManager.h"
#include "engine/scene/ObjectManager.h"
#include "engine/scene/SceneManager.h"
#include "game/object/GameObjectKeys.h"
#include "game/SystemHub.h"
#include "platform/Keys.h"
#include "tests/game/GameTestSupport.h"

namespace sidetest {

class SideModeTest : public gametest::StartedGameTest {
protected:
    kovolib::SceneManager& scenes() { return kovolib::SceneManager::Instance(); }
    kovolib::ObjectManager& objects() { return kovolib::ObjectManager::Instance(); }

    // One update with exactly these keys held.
    void Step(std::initializer_list<uint8_t> keys = {}) {
        input_.ReleaseAllKeys();
        for (uint8_t key : keys) input_.SetKey(key, true);
        if (kovolib::InputManager* input = palvo::SystemHub::Instance().GetInputManager()) input->Update();
        ASSERT_TRUE(scenes().Update());
    }
    // Pressed for one update, then let go for one.
    void Press(uint8_t key) {
        Step({key});
        Step();
    }
    // Updates until the condition holds; false when it never did within the limit.
    bool RunUntil(const std::function<bool()>& condition, int limit = 2000) {
        for (int i = 0; i < limit; ++i) {
            if (condition()) return true;
            Step();
            if (::testing::Test::HasFatalFailure()) return false;
        }
        return condition();
    }
    // Switches at once to the scene.
    void SwitchTo(int32_t id) {
        scenes().SetNextScene(id);
        Step();
    }
    template <class Root>
    Root* SceneRoot() {
        return static_cast<Root*>(objects().FindByKind(palvo::kKindSceneRoot));
    }
};

}  // namespace sidetest
