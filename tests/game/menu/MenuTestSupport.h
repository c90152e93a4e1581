#pragma once
// The frame menus on the started game: keys pressed through the keyboard the game reads (the fixed key table:
// D decide, X cancel, Escape, the arrows), one frame at a time, and the title's root kept by handle.
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>

#include "engine/scene/ObjectManager.h"
#include "engine/scene/SceneManager.h"
#include "game/title/TitleObject.h"
#include "platform/Keys.h"
#include "tests/game/GameTestSupport.h"

namespace menutest {

namespace key = platform::key;
constexpr uint8_t kDecide = key::D;
constexpr uint8_t kCancel = key::X;
constexpr uint8_t kEscape = key::Escape;

class MenuGameTest : public gametest::StartedGameTest {
protected:
    void SetUp() override {
        // A pad, so that the key configuration has buttons to take.
        input_.pads = {{16, 6}};
        StartedGameTest::SetUp();
        if (HasFatalFailure()) return;
        title_ = FindTitle();
    }

    static palvo::title::TitleObject* FindTitle() {
        return dynamic_cast<palvo::title::TitleObject*>(
            kovolib::ObjectManager::Instance().FindByKind(palvo::kKindSceneRoot));
    }
    palvo::title::TitleObject* title() const { return title_.Get(); }

    // One frame with the keys held that were not held the frame before (so each is pressed in it); they are
    // let go at the next frame. False once the program is to end.
    bool Press(std::initializer_list<uint8_t> keys) {
        for (uint8_t k : keys) input_.SetKey(k, true);
        const bool running = Frame();
        for (uint8_t k : keys) input_.SetKey(k, false);
        return running;
    }
    // Press, then a frame with the keys let go, so that the same key can be pressed again next.
    bool Tap(std::initializer_list<uint8_t> keys) {
        Press(keys);
        return Frame();
    }
    bool Frames(int n) {
        bool running = true;
        for (int i = 0; i < n && running; ++i) running = Frame();
        return running;
    }
    // The title from its start to its menu: the scene's fade, the logo skipped, the fades.
    void ReachTitleMenu() {
        for (int i = 0; i < 400 && title() && !title()->IsShowingLogo(); ++i) Frame();
        Press({kDecide});
        for (int i = 0; i < 400 && title() && !title()->IsInMenu(); ++i) Frame();
        ASSERT_TRUE(title() && title()->IsInMenu());
    }
    // Requests the scene and runs the frame that switches to it.
    void SwitchTo(int32_t scene) {
        kovolib::SceneManager::Instance().SetNextScene(scene);
        Frame();
    }

    kovolib::ObjectHandle<palvo::title::TitleObject> title_;
};

}  // namespace menutest
