/*
 * Sets up an offscreen battle scene, clears it again and measures what was drawn. Set-up starts
 * the scene and its passes before the fonts, collision list, update mask and party data, and
 * leaves the shared battle state empty; release clears that state again for the next test. The
 * pixel helpers read a rectangle of the back buffer, so a frame must be drawn before they are
 * called.
 */
#include "tests/game/battle/interface/InterfaceTestSupport.h"

#include <cstdlib>
#include <vector>

#include "engine/scene/CollisionList.h"
#include "engine/text/FontManager.h"
#include "game/battle/BattleState.h"
#include "game/data/PartyData.h"
#include "game/object/GameObjectKeys.h"
#include "platform/GlyphFont.h"

namespace interfacetest {

void BattleRender::SetUp() {
    // A fatal assertion inside StartScene returns only from StartScene; the wrapper stops this
    // set-up too.
    ASSERT_NO_FATAL_FAILURE(StartScene("battle interface"));
    ASSERT_TRUE(platform::GlyphFace::Instance().Open()) << "fonts-ipafont-gothic must be installed";
    ASSERT_TRUE(stage_.StartPasses());
    device_.SetClearColor(kClearColour);
    kovolib::FontManager::Instance().Init(nullptr);
    kovolib::CollisionList::Instance().Reset();
    kovolib::ObjectManager::Instance().AddUpdateMask(palvo::kUpdateMaskBattle);
    palvo::PartyData::Instance().Initialize();
    palvo::battle::BattleState::Instance().Reset();
    palvo::battle::BattleState::Instance().ClearObjects();
}

void BattleRender::ReleaseScene() {
    kovolib::FontManager::Instance().ReleaseAll();
    palvo::battle::BattleState::Instance().ClearObjects();
    palvo::battle::BattleState::Instance().Reset();
    palvo::battle::BattleState::Instance().SetBattleBGEnvFile("");
    renderer().SetBrightnessEnabled(false);
}

void BattleRender::DrawOnly() {
    ASSERT_TRUE(renderer().BeginFrame());
    kovolib::ObjectManager::Instance().Draw();
    renderer().EndFrame();
}

// The rectangle must not be empty, since its pixel count is the divisor. Means round down: reds of
// 10 and 13 give 23 / 2 = 11.
uint32_t BattleRender::Mean(int x0, int y0, int x1, int y1) {
    std::vector<uint32_t> pixels(static_cast<size_t>((x1 - x0) * (y1 - y0)));
    EXPECT_TRUE(gl()->ReadPixels(gl()->BackBuffer(), x0, y0, x1 - x0, y1 - y0, pixels.data()));
    uint64_t sum[3] = {};
    for (uint32_t p : pixels)
        for (int c = 0; c < 3; ++c) sum[c] += (p >> (16 - 8 * c)) & 0xFF;
    uint32_t mean = 0xFF000000u;
    for (int c = 0; c < 3; ++c) mean |= static_cast<uint32_t>(sum[c] / pixels.size()) << (16 - 8 * c);
    return mean;
}

int BattleRender::Painted(int x0, int y0, int x1, int y1, int tolerance) {
    std::vector<uint32_t> pixels(static_cast<size_t>((x1 - x0) * (y1 - y0)));
    EXPECT_TRUE(gl()->ReadPixels(gl()->BackBuffer(), x0, y0, x1 - x0, y1 - y0, pixels.data()));
    int painted = 0;
    // Strictly more than the tolerance: against the clear red 0x10, a red of 0x28 differs by 24
    // and is not counted at tolerance 24, while 0x29 is.
    for (uint32_t p : pixels) painted += Difference(p, kClearColour) > tolerance ? 1 : 0;
    return painted;
}

int Brightness(uint32_t argb) {
    return static_cast<int>((argb >> 16 & 0xFF) + (argb >> 8 & 0xFF) + (argb & 0xFF));
}

int Difference(uint32_t a, uint32_t b) {
    int most = 0;
    for (int shift : {16, 8, 0}) {
        // The casts to int keep a negative difference from wrapping round as unsigned. Alpha is
        // left out.
        const int d = std::abs(static_cast<int>(a >> shift & 0xFF) - static_cast<int>(b >> shift & 0xFF));
        most = d > most ? d : most;
    }
    return most;
}

}  // namespace interfacetest
