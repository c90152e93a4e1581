// The effects on an offscreen device: additive drawing adds the image to what lies behind it and leaves the
// standing blend and alpha test as it found them; alpha-blended drawing covers; other modes draw nothing; each hit
// sprite kind has its quad size. The viewer's mesh effect shows nothing through its start delay, then its mesh in
// the 2D view where it is placed.
#include <gtest/gtest.h>

#include <bit>
#include <memory>
#include <utility>

#include "engine/assets/SxFile.h"
#include "engine/base/ReportError.h"
#include "engine/render/RenderManager.h"
#include "engine/scene/ObjectManager.h"
#include "game/object/AnimTextureStrip.h"
#include "game/object/HitEffect.h"
#include "game/object/OriginalEffect.h"
#include "game/object/ViewerAnim3DEffect.h"
#include "tests/engine/render/RenderTestSupport.h"
#include "tests/game/object/ObjectTestSupport.h"

namespace {

constexpr uint32_t kBehind = 0xFF204060u;
constexpr uint32_t kImage = 0xFF402010u;

class EffectDrawTest : public rendertest::RenderFixture {
protected:
    void SetUp() override {
        // A square mesh of half size 10 whose companion asks for a start delay of 3 and an offset of (10, 20).
        kovolib::SxCompanion companion = kovolib::DefaultSxCompanion();
        companion.words[6] = std::bit_cast<uint32_t>(10.0f);
        companion.words[7] = std::bit_cast<uint32_t>(20.0f);
        companion.words[9] = 3;
        companion.frames.assign(3, {});
        Start({{"game/test/spark.bmp", rendertest::SolidBmp(kImage, 8, 8)},
               {"game/test/fx.sx", kovolib::WriteSx({rendertest::Square(0, 0, 0, 10, nullptr, 2)})},
               {"game/test/fx.sxa", kovolib::WriteSxCompanion(companion)}});
        ASSERT_TRUE(renderer().ResetState());
        kovolib::ObjectManager::Instance().Reset();
    }
    void TearDown() override {
        kovolib::ObjectManager::Instance().ClearScene();
        kovolib::ObjectManager::Instance().Reset();
        RenderFixture::TearDown();
    }
    // The first and last column of the row that differ from the background ({-1, -1}: none), after drawing.
    template <class Draw>
    std::pair<int, int> Drawn(int row, Draw draw) {
        device_.SetClearColor(kBehind);
        EXPECT_TRUE(renderer().BeginFrame());
        draw();
        renderer().EndFrame();
        std::pair<int, int> span{-1, -1};
        for (int x = 0; x < 800; ++x)
            if (!rendertest::Near(Pixel(x, row) | 0xFF000000u, kBehind, 8)) span = {span.first < 0 ? x : span.first, x};
        return span;
    }
    // The same for a column of what was drawn last.
    std::pair<int, int> DrawnRows(int column) {
        std::pair<int, int> span{-1, -1};
        for (int y = 0; y < 600; ++y)
            if (!rendertest::Near(Pixel(column, y) | 0xFF000000u, kBehind, 8)) span = {span.first < 0 ? y : span.first, y};
        return span;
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

// Made at its owner's (100, 50) with its own offset (0, -40) and scale 2: nothing after updates 1 to 3; after the
// fourth the square, 40 wide, stands at the owner's place then plus the mesh's offset plus its own, (110, 30):
// pixel (510, 270).
TEST_F(EffectDrawTest, TheViewerMeshShowsAfterItsDelayAtItsOwnerPlusBothOffsetsScaled) {
    auto& objects = kovolib::ObjectManager::Instance();
    objects.Reserve<objecttest::Owner>(1);
    objects.Reserve<palvo::viewer::ViewerAnim3DEffect>(1);
    objecttest::Owner* owner = objects.Create<objecttest::Owner>();
    ASSERT_NE(owner, nullptr);
    owner->SetPosition(100.0f, 50.0f, 0.0f);
    auto* effect = objects.Create<palvo::viewer::ViewerAnim3DEffect>(owner);
    ASSERT_NE(effect, nullptr);
    effect->SetMesh(std::make_unique<kovolib::SxMesh>("data/game/test/fx.sx"));
    ASSERT_NE(effect->GetModel(), nullptr);
    effect->SetOffset({0.0f, -40.0f, 0.0f});
    effect->SetScale(2.0f);
    for (int update = 1; update <= 3; ++update) {
        effect->Update();
        EXPECT_EQ(Drawn(270, [&] { effect->Draw(); }), std::make_pair(-1, -1)) << "update " << update;
        EXPECT_EQ(Drawn(300, [&] { effect->Draw(); }), std::make_pair(-1, -1)) << "update " << update;
    }
    effect->Update();
    EXPECT_EQ(Drawn(270, [&] { effect->Draw(); }), std::make_pair(490, 529));
    EXPECT_EQ(Drawn(249, [&] { effect->Draw(); }), std::make_pair(-1, -1));
    EXPECT_EQ(Drawn(250, [&] { effect->Draw(); }), std::make_pair(490, 529));
    EXPECT_EQ(Drawn(289, [&] { effect->Draw(); }), std::make_pair(490, 529));
    EXPECT_EQ(Drawn(290, [&] { effect->Draw(); }), std::make_pair(-1, -1));
}

// The hit sprites' quads by kind, drawn additively at the origin: half sizes 100, 128, 50, 100, 100, 100, 80 and
// 128, measured against kind 0's.
TEST_F(EffectDrawTest, EachHitSpriteKindHasItsQuadSize) {
    {
        kovolib::ErrorCapture errors;  // kind 5's images are not in this archive
        palvo::HitEffect::LoadResources();
    }
    const float halfSizes[palvo::HitEffect::kKindCount] = {100, 128, 50, 100, 100, 100, 80, 128};
    int widths[palvo::HitEffect::kKindCount] = {}, heights[palvo::HitEffect::kKindCount] = {};
    for (int32_t kind = 0; kind < palvo::HitEffect::kKindCount; ++kind) {
        palvo::HitEffect sprite;
        sprite.Init();
        sprite.SetKind(kind);
        sprite.Update();
        const auto span = Drawn(300, [&] { sprite.Draw(); });
        widths[kind] = span.second - span.first + 1;
        const auto rows = DrawnRows(400);
        heights[kind] = rows.second - rows.first + 1;
    }
    ASSERT_GT(widths[0], 20);
    for (int32_t kind = 0; kind < palvo::HitEffect::kKindCount; ++kind) {
        EXPECT_NEAR(widths[kind], static_cast<float>(widths[0]) * halfSizes[kind] / 100.0f, 2.0f) << "kind " << kind;
        EXPECT_NEAR(heights[kind], widths[kind], 2) << "kind " << kind << ": square";
    }
}

}  // namespace
