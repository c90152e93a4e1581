#pragma once
// The camp screens drawn offscreen from the generated data: every archive mounted, the renderer with its
// passes, the texts and the glyph face, the field's masks, a new game's party, items and money, a scene root to
// own the screens, scripted buttons, and frames run as the game runs them.
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>

#include "engine/scene/ObjectManager.h"
#include "game/object/PlainSceneRoot.h"
#include "tests/game/object/SceneTestSupport.h"
#include "tests/game/widget/WidgetTestSupport.h"

namespace camptest {

class CampScene : public scenetest::GeneratedScene {
protected:
    static constexpr uint32_t kClearColour = 0xFF102030u;

    void SetUp() override;
    void ReleaseScene() override;

    template <class T>
    static T* Make(kovolib::Object* owner) {
        return kovolib::ObjectManager::Instance().Create<T>(owner);
    }
    // One frame with exactly these buttons held (a button not held the frame before is pressed).
    void Press(std::initializer_list<int32_t> buttons);
    // n frames with nothing held.
    void Idle(int n);

    // Pixel (x, y) from the top-left corner, opaque.
    uint32_t At(int x, int y) { return Pixel(x, y) | 0xFF000000u; }
    // The pixels of the rectangle that differ from the clear colour by more than the tolerance.
    int Painted(int x0, int y0, int x1, int y1, int tolerance = 24);

    palvo::PlainSceneRoot* root = nullptr;
    std::unique_ptr<widgettest::ScriptedInput> input;
};

}  // namespace camptest
