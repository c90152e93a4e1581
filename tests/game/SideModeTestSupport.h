#pragma once
// The started game driven scene by scene without drawing: keys set on the fake keyboard, the game's input
// manager polled and the scene manager's update run, as a frame does before it draws.
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <vector>

#include "engine/app/InputManager.h"
#include "engine/render/RenderManager.h"
#include "engine/scene/ObjectManager.h"
#include "engine/scene/SceneManager.h"
#include "game/object/GameObjectKeys.h"
#include "game/SystemHub.h"
#include "platform/ByteIO.h"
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
    // The last frame drawn, as the screenshot takes it (a BMP file image).
    static std::vector<uint8_t> CaptureFrame() {
        kovolib::RenderManager& renderer = kovolib::RenderManager::Instance();
        renderer.CaptureScreen(1.0f);
        return renderer.GetCaptureBuffer();
    }
    // The pixel at (x, y) from the top-left corner as 0xRRGGBB; 0 outside the picture.
    static uint32_t Pixel(const std::vector<uint8_t>& bmp, int x, int y) {
        if (bmp.size() < 54) return 0;
        const uint32_t offset = platform::LoadU32(&bmp[10]);
        const int32_t width = platform::LoadS32(&bmp[18]), height = platform::LoadS32(&bmp[22]);
        const int bytes = platform::LoadU16(&bmp[28]) / 8;
        const int rows = height < 0 ? -height : height;
        if (x < 0 || y < 0 || x >= width || y >= rows || bytes < 3) return 0;
        const int row = height > 0 ? height - 1 - y : y;
        const size_t at = offset + static_cast<size_t>(row) * ((static_cast<size_t>(width) * bytes + 3) & ~size_t{3}) +
                          static_cast<size_t>(x) * bytes;
        if (at + 3 > bmp.size()) return 0;
        return static_cast<uint32_t>(bmp[at + 2]) << 16 | static_cast<uint32_t>(bmp[at + 1]) << 8 | bmp[at];
    }

    // The root of the scene while that scene runs: a live object of kind 8 that is a Root. Null in any other
    // scene, before the root is made and once it is killed, so a wait may ask it whatever the scene does.
    template <class Root>
    Root* SceneRoot(int32_t scene) {
        if (scenes().GetCurrentScene() != scene) return nullptr;
        const kovolib::ObjectManager& list = objects();
        for (const kovolib::ObjectEntry* e = list.Head().updateNext; e && e != &list.Tail(); e = e->updateNext) {
            kovolib::Object* object = e->object;
            if (!object || object->GetKind() != palvo::kKindSceneRoot || (object->GetFlags() & kovolib::kFlagDead))
                continue;
            if (Root* root = dynamic_cast<Root*>(object)) return root;
        }
        return nullptr;
    }
    // Updates until the condition holds on the root of the scene. The condition is only asked of a root that
    // SceneRoot finds; when the scene is left, or its root is gone, the wait fails at once with the scene that
    // runs instead, rather than reading an object that no longer stands for the scene.
    template <class Root>
    bool RunUntilOn(int32_t scene, const std::function<bool(Root&)>& condition, int limit = 2000) {
        for (int i = 0;; ++i) {
            Root* root = SceneRoot<Root>(scene);
            if (!root) {
                ADD_FAILURE() << "waiting on scene " << scene << ", but scene " << scenes().GetCurrentScene()
                              << " runs (next " << scenes().GetNextScene() << ") or its root is gone";
                return false;
            }
            if (condition(*root)) return true;
            if (i == limit) return false;
            Step();
            if (::testing::Test::HasFatalFailure()) return false;
        }
    }
};

}  // namespace sidetest
