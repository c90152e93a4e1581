/*
 * Puts the singletons the camp screens read into a known new-game state, then makes the root
 * object that the screens hang from. The tests drive those screens through Press and Idle, which
 * script the buttons and run frames, and Painted measures what a frame left in the back buffer.
 * SetUp has to succeed first, since it makes both the root and the scripted input. The singletons
 * outlive a test, so ReleaseScene clears them for the next one.
 */
#include "tests/game/menu/CampSceneSupport.h"

#include <cstdlib>
#include <vector>

#include "engine/scene/CollisionList.h"
#include "engine/scene/SceneManager.h"
#include "engine/text/FontManager.h"
#include "game/SystemHub.h"
#include "game/data/Inventory.h"
#include "game/data/ItemDatabase.h"
#include "game/data/PartyData.h"
#include "game/data/PlayerState.h"
#include "game/object/Fade.h"
#include "game/widget/GraphicsRegistry.h"
#include "game/object/GameObjectKeys.h"
#include "platform/GlyphFont.h"

namespace camptest {

void CampScene::SetUp() {
    // A fatal failure inside a called function ends only that function; the macro makes SetUp stop
    // as well.
    ASSERT_NO_FATAL_FAILURE(StartScene("camp screens"));
    ASSERT_TRUE(platform::GlyphFace::Instance().Open()) << "fonts-ipafont-gothic must be installed";
    ASSERT_TRUE(stage_.StartPasses());
    device_.SetClearColor(kClearColour);
    kovolib::FontManager::Instance().Init(nullptr);
    kovolib::CollisionList::Instance().Reset();
    // No scene current: the screens ask which scene opened them, and a game an earlier test ran leaves its last.
    kovolib::SceneManager::Instance().Init();
    kovolib::ObjectManager& objects = kovolib::ObjectManager::Instance();
    objects.AddUpdateMask(palvo::kUpdateMaskField);
    objects.AddDrawMask(palvo::kSceneDrawMask);
    palvo::PartyData::Instance().Initialize();
    palvo::Inventory::Instance().NewGame();
    palvo::PartyData::Instance().NewGame();
    palvo::PartyData::Instance().LoadMemberGraphics();  // as the camp menu does when it opens
    palvo::PlayerState::Instance().Reset();
    palvo::PlayerState::Instance().SetMoney(1000);
    // 3600 + 120 + 3 seconds: 1 h 2 min 3 s, a different figure in each part.
    palvo::SystemHub::Instance().SetPlayTime(3723.0);
    objects.Reserve<palvo::Fade>(4);
    objects.Reserve<palvo::PlainSceneRoot>(1);
    // the members' portraits, as the field has them (the status page shows them)
    palvo::GraphicsRegistry::Instance().Reset();
    for (int32_t id : palvo::PartyData::Instance().MemberIds()) palvo::GraphicsRegistry::Instance().Register(id);
    palvo::GraphicsRegistry::Instance().CreateAll();
    root = Make<palvo::PlainSceneRoot>(nullptr);
    ASSERT_NE(root, nullptr);
    input = std::make_unique<widgettest::ScriptedInput>();
}

void CampScene::ReleaseScene() {
    input.reset();
    kovolib::FontManager::Instance().ReleaseAll();
    palvo::Inventory::Instance().Release();
    palvo::ItemDatabase::Instance().Release();
    palvo::PlayerState::Instance().Reset();
    palvo::SystemHub::Instance().SetPlayTime(0.0);
    palvo::SystemHub::Instance().ClearCaptions();
    palvo::GraphicsRegistry::Instance().Reset();
    renderer().SetBrightnessEnabled(false);
    renderer().SetShadowMapEnabled(false);
}

void CampScene::Press(std::initializer_list<int32_t> buttons) {
    input->Frame(buttons);
    Frame();
}

void CampScene::Idle(int n) {
    for (int i = 0; i < n; ++i) Press({});
}

// The right and bottom edges are excluded: (10, 10, 20, 30) covers 10 x 20 = 200 pixels.
int CampScene::Painted(int x0, int y0, int x1, int y1, int tolerance) {
    std::vector<uint32_t> pixels(static_cast<size_t>((x1 - x0) * (y1 - y0)));
    EXPECT_TRUE(gl()->ReadPixels(gl()->BackBuffer(), x0, y0, x1 - x0, y1 - y0, pixels.data()));
    int painted = 0;
    for (uint32_t p : pixels) {
        int most = 0;
        // The top byte is left out, so a difference in alpha alone does not count.
        for (int shift : {16, 8, 0}) {
            const int d = std::abs(static_cast<int>(p >> shift & 0xFF) - static_cast<int>(kClearColour >> shift & 0xFF));
            // The largest channel difference decides, strictly above the tolerance: at 24, a low
            // byte of 0x48 against the clear colour's 0x30 does not count, 0x49 does.
            most = d > most ? d : most;
        }
        painted += most > tolerance ? 1 : 0;
    }
    return painted;
}

}  // namespace camptest
