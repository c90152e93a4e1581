// The real runtime through the effect player on the offscreen device: effects draw where they are placed, end
// with their lifetime, and leave the device's states as they found them.
#include <gtest/gtest.h>

#include "effects/kit/M3rFormat.h"
#include "tests/effects/kit/KitFixture.h"
#include "tests/effects/WrapperFixture.h"
#include "tests/engine/render/RenderTestSupport.h"

namespace {

using kovolib::BMEffectHandle;
using namespace wrappertest;
namespace kit = effects::kit;

constexpr int kLife = 20;

// One opaque white billboard of 60 units for kLife frames, tinted by the green texture "dot".
Bytes SpotFile() {
    kit::EffectData data;
    data.textures = {u"dot"};
    kit::EmitterDesc e = kittest::Burst(1, kLife);
    e.blend = kit::BlendMode::Alpha;
    e.texture = 0;
    e.sizeStart = e.sizeEnd = 60;
    data.emitters = {e};
    return kit::WriteBmb(data);
}

// One cube of 80 units, lit by the runtime's light, for kLife frames.
Bytes RockFile() {
    kit::EffectData data;
    data.models = {u"cube"};
    kit::EmitterDesc e = kittest::Burst(1, kLife);
    e.kind = kit::EmitterKind::Model;
    e.model = 0;
    e.blend = kit::BlendMode::Alpha;
    e.sizeStart = e.sizeEnd = 80;
    data.emitters = {e};
    return kit::WriteBmb(data);
}

class EffectDrawTest : public rendertest::RenderFixture {
protected:
    void SetUp() override {
        ResetPlayer();
        kovolib::ObjectManager::Instance().Reset();
        kovolib::EffectPlayer::Install();
        Start({{EffectEntry("spot"), SpotFile()},
               {EffectEntry("rock"), RockFile()},
               {"game/effect/texture/dot.tga", SolidTga(0xFF00FF00, 8)},
               {"game/effect/model/cube.m3r", kit::WriteM3r(kittest::Cube())}});
        ASSERT_NE(player().GetManager(), nullptr);
        // A camera as the game's: left-handed, looking along +z; one unit is one pixel of an 800 x 600 screen.
        manager().SetView(kovolib::MatrixLookAtLH({0, 0, -100}, {0, 0, 0}, {0, 1, 0}));
        manager().SetProjection(kovolib::MatrixOrthoLH(800, 600, 1, 1000));
    }
    void TearDown() override {
        ResetPlayer();
        kovolib::ObjectManager::Instance().SetEffectPlayer(nullptr);
        RenderFixture::TearDown();
    }

    // A frame of a scene: the object update pass (ending with the effects' update), the draw pass (with the
    // effects between the bands), the frame's end (post pass, frame flag, post effects, present).
    void Frame() {
        ASSERT_TRUE(renderer().BeginFrame());
        kovolib::ObjectManager::Instance().Update();
        kovolib::ObjectManager::Instance().Draw();
        renderer().EndFrame();
    }
    // The back-buffer pixel of a point of the screen plane (x right, y up from the centre).
    uint32_t At(float x, float y) {
        const float w = static_cast<float>(gl()->backBufferWidth()), h = static_cast<float>(gl()->backBufferHeight());
        return Pixel(static_cast<int>(w * (0.5f + x / 800.0f)), static_cast<int>(h * (0.5f - y / 600.0f)));
    }
    BMEffectHandle Place(const char* name, float x, float y) {
        const BMEffectHandle fx = player().Create(name, 5000);
        EXPECT_TRUE(fx);
        fx.Translate({x, y, 0});
        fx.ApplyTransform();
        return fx;
    }
};

TEST_F(EffectDrawTest, EffectsDrawWhereTheyArePlacedAndEndWithTheirLifetime) {
    const uint32_t clear = device_.GetClearColor();
    const BMEffectHandle spot = Place("spot", 200, 100);
    const BMEffectHandle rock = Place("rock", -200, -100);
    Frame();
    EXPECT_TRUE(rendertest::Near(At(200, 100), 0xFF00FF00)) << "the particle in its texture's colour";
    EXPECT_TRUE(rendertest::Near(At(225, 75), 0xFF00FF00)) << "60 units wide";
    EXPECT_EQ(At(240, 100), clear);
    const uint32_t lit = At(-200, -100);
    EXPECT_NE(lit, clear) << "the model particle";
    EXPECT_TRUE(rendertest::Near(lit, (lit & 0xFF) * 0x010101u | 0xFF000000u)) << "white lit grey: " << lit;
    EXPECT_EQ(At(-200, 100), clear);
    EXPECT_EQ(At(200, -100), clear);

    int frames = 1;
    while (!spot.IsFinished() && frames < 100) {
        Frame();
        ++frames;
    }
    // Emitted by the first update, the particle ages through kLife more: the effect ends with update kLife + 1.
    EXPECT_EQ(frames, kLife + 1);
    EXPECT_TRUE(rock.IsFinished());
    EXPECT_TRUE(player().effects().empty());
    EXPECT_EQ(manager().BinaryCount(), 0u) << "the files went with their last effects";
    Frame();
    EXPECT_EQ(At(200, 100), clear);
    EXPECT_EQ(At(-200, -100), clear);
}

TEST_F(EffectDrawTest, DrawingPutsBackTheStatesItChanged) {
    platform::RenderDevice& d = *gl();
    using Transform = platform::RenderDevice::TransformType;
    struct Snapshot {
        std::vector<uint32_t> states;
        std::vector<float> transforms;
        bool operator==(const Snapshot&) const = default;
    };
    auto take = [&] {
        Snapshot s;
        for (uint32_t i = 0; i < platform::RS::Count; ++i) s.states.push_back(d.GetRenderState(platform::RS::Type(i)));
        for (uint32_t i = 0; i < platform::TSS::Count; ++i)
            s.states.push_back(d.GetTextureStageState(0, platform::TSS::Type(i)));
        for (uint32_t i = 0; i < platform::SS::Count; ++i)
            s.states.push_back(d.GetSamplerState(0, platform::SS::Type(i)));
        s.states.push_back(d.GetFVF());
        for (Transform t : {Transform::World, Transform::View, Transform::Projection}) {
            float m[16];
            d.GetTransform(t, m);
            s.transforms.insert(s.transforms.end(), m, m + 16);
        }
        return s;
    };
    Place("spot", 0, 0);
    Place("rock", 100, 0);
    ASSERT_TRUE(renderer().BeginFrame());
    const Snapshot before = take();
    player().UpdateAll();
    const uint64_t drawn = manager().renderer().batchesDrawn();
    player().DrawAll();
    EXPECT_EQ(manager().renderer().batchesDrawn(), drawn + 2);
    EXPECT_TRUE(take() == before);
    EXPECT_EQ(d.GetTexture(0), nullptr);
    EXPECT_EQ(d.GetProgram(), nullptr);
    renderer().EndFrame();
}

}  // namespace
