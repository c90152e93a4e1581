// The sprite effects on an offscreen device: additive drawing adds the image to what lies behind it and leaves
// the standing blend and alpha test as it found them; alpha-blended drawing covers; other modes draw nothing.
#include <gtest/gtest.h>

#include "engine/render/RenderManager.h"
#include "game/object/AnimTextureStrip.h"
#include "game/object/OriginalEffect.h"
#include "tests/engine/render/RenderTestSupport.h"

namespace {

constexpr uint32_t kBehind = 0xFF204060u;
constexpr uint32_t kImage = 0xFF402010u;

class EffectDrawTest : public rendertest::RenderFixture {
protected:
    void SetUp() override {
        Start({{"game/test/spark.bmp", rendertest::SolidBmp(kImage, 8, 8)}});
        ASSERT_TRUE(renderer().ResetState());
    }
};

TEST_F(EffectDrawTest, AdditiveAddsTheImageAlphaCoversAndOtherModesDrawNothing) {
    palvo::AnimTextureStrip strip;
    const char* names[] = {"data/game/test/spark.bmp"};
    strip.Load(names, 1, 100.0f, 100.0f);
    struct Case {
        int32_t mode;
        uint32_t centre;
    } cases[] = {
        {palvo::EffectBase::kDrawAdditive, 0xFF606070u},  // 0x204060 + 0x402010
        {palvo::EffectBase::kDrawAlpha, kImage},
        {2, kBehind},
    };
    for (const Case& c : cases) {
        palvo::OriginalEffect effect;
        effect.Init();
        effect.SetStrip(&strip);
        effect.Update();
        effect.SetPosition(0.0f, -50.0f, 0.0f);  // the quad stands on its bottom centre: around the screen's middle
        effect.SetDrawMode(c.mode);
        device_.SetClearColor(kBehind);
        ASSERT_TRUE(renderer().BeginFrame());
        effect.Draw();
        renderer().EndFrame();
        EXPECT_TRUE(rendertest::Near(Pixel(400, 300) | 0xFF000000u, c.centre)) << "mode " << c.mode;
        EXPECT_TRUE(rendertest::Near(Pixel(5, 5) | 0xFF000000u, kBehind)) << "mode " << c.mode;
        EXPECT_EQ(gl()->GetRenderState(platform::RS::SrcBlend), platform::Blend::SrcAlpha) << "mode " << c.mode;
        EXPECT_EQ(gl()->GetRenderState(platform::RS::DestBlend), platform::Blend::InvSrcAlpha) << "mode " << c.mode;
        EXPECT_EQ(gl()->GetRenderState(platform::RS::AlphaTestEnable), 1u) << "mode " << c.mode;
    }
}

}  // namespace
