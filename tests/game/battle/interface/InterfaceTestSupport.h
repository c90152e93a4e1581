#pragma once
// What the tests of the battle's interface, rewards, menu and stages share besides the battle fixture: an
// offscreen battle scene on the data tool's whole tree (the generated scene with the renderer's passes, texts,
// the battle's shared record, the test units' pools) with frames drawn through the object manager, and pixel
// helpers.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/base/Math.h"
#include "engine/scene/ObjectManager.h"
#include "tests/game/object/SceneTestSupport.h"

namespace interfacetest {

// The battle scene drawn offscreen from the generated data: every archive mounted, the renderer with its six
// passes, the texts, the character files read (name plates), the object manager with the battle's masks, and
// the battle's shared record reset. Objects are made with Make and run with Frame.
class BattleRender : public scenetest::GeneratedScene {
protected:
    static constexpr uint32_t kClearColour = 0xFF102030u;

    void SetUp() override;
    void ReleaseScene() override;

    template <class T>
    static T* Make(kovolib::Object* owner = nullptr) {
        return kovolib::ObjectManager::Instance().Create<T>(owner);
    }
    // A frame drawn without updating.
    void DrawOnly();

    // Pixel (x, y) from the top-left corner, opaque.
    uint32_t At(int x, int y) { return Pixel(x, y) | 0xFF000000u; }
    // The mean of each colour channel over the rectangle [x0, x1) x [y0, y1), as 0xFFRRGGBB.
    uint32_t Mean(int x0, int y0, int x1, int y1);
    // The pixels of the rectangle that differ from the clear colour by more than the tolerance.
    int Painted(int x0, int y0, int x1, int y1, int tolerance = 24);
};

// The sum of the three colour channels.
int Brightness(uint32_t argb);
// The largest difference of one colour channel between two colours.
int Difference(uint32_t a, uint32_t b);

}  // namespace interfacetest
