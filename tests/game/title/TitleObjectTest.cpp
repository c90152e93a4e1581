// The title screen on the started game, driven through the keyboard: where the menu starts, the logo and the
// fades, cancel and escape, new game with its opening script (a fixture, and a broken one), continue and
// options opening their screens, and the title picture and labels read back from the screen.
#include <gtest/gtest.h>

#include <signal.h>

#include <string>

extern "C" {
#include <lua.h>
}

#include "engine/assets/ArchiveFile.h"
#include "engine/assets/ArchiveManager.h"
#include "engine/base/SystemLog.h"
#include "game/SystemHub.h"
#include "game/data/PartyData.h"
#include "game/data/PlayerState.h"
#include "game/data/SaveData.h"
#include "game/menu/ConfigMenuObject.h"
#include "game/menu/SaveDataList.h"
#include "game/object/Fade.h"
#include "game/widget/GraphicsRegistry.h"
#include "platform/RenderDevice.h"
#include "platform/Window.h"
#include "tests/game/menu/MenuTestSupport.h"

using namespace palvo;
using palvo::title::TitleObject;
namespace key = platform::key;

namespace {

constexpr int kEventArchiveSlot = 4;

class TitleTest : public menutest::MenuGameTest {
protected:
    void TearDown() override {
        menu::SaveDataList::ResetCursor();
        MenuGameTest::TearDown();
        SaveData::Instance().Reset();
    }
    // The event archive replaced by one whose opening script is the text.
    static void ReplaceOpeningScript(const std::string& script) {
        kovolib::ArchiveWriter writer;
        writer.Add("event/event_ostwen.luab", script);
        const auto bytes = writer.Build();
        auto& archives = kovolib::ArchiveManager::Instance();
        archives.Unload(kEventArchiveSlot);
        ASSERT_TRUE(archives.LoadFromMemory("data/event.dat", kEventArchiveSlot, bytes.data(), bytes.size()));
    }
    static double LuaNumber(const char* name) {
        lua_State* L = SystemHub::Instance().GetLuaState();
        lua_getglobal(L, name);
        const double value = lua_isnumber(L, -1) ? lua_tonumber(L, -1) : -1.0;
        lua_pop(L, 1);
        return value;
    }
};

TEST_F(TitleTest, TheMenuStartsOnNewGameWithoutASaveAndOnContinueWithOne) {
    ASSERT_NE(title(), nullptr);
    EXPECT_EQ(title()->GetMenuIndex(), 0);
    ASSERT_TRUE(SaveData::Instance().WriteSlot(4));
    SwitchTo(kSceneTitle);
    title_ = FindTitle();
    ASSERT_NE(title(), nullptr);
    EXPECT_EQ(title()->GetMenuIndex(), 1);
}

TEST_F(TitleTest, TheLogoShowsFor121FramesOrUntilDecideAndTheTitleStillFadesInOver60) {
    int logoFrames = 0;
    for (int i = 0; i < 400 && !title()->IsTitleShown(); ++i) {
        Frame();
        if (title()->IsShowingLogo()) ++logoFrames;
    }
    EXPECT_EQ(logoFrames, 121);

    // Again, skipping the logo with decide at its second frame.
    SwitchTo(kSceneTitle);
    title_ = FindTitle();
    while (!title()->IsShowingLogo()) Frame();
    Frame();
    Press({menutest::kDecide});
    EXPECT_FALSE(title()->IsShowingLogo());
    int covering = 0, uncovering = 0;
    for (int i = 0; i < 400 && !title()->IsTitleShown(); ++i, ++covering) Frame();
    for (int i = 0; i < 400 && !title()->IsInMenu(); ++i, ++uncovering) Frame();
    // Each fade runs its 60 frames; the title notices the end in the frame after.
    EXPECT_EQ(covering, 61);
    EXPECT_EQ(uncovering, 61);
}

TEST_F(TitleTest, CancelMovesTheCursorToExitAndEscapeQuits) {
    ReachTitleMenu();
    Press({key::Down});
    EXPECT_EQ(title()->GetMenuIndex(), 1);
    EXPECT_TRUE(Press({menutest::kCancel}));
    EXPECT_EQ(title()->GetMenuIndex(), TitleObject::kExit);
    EXPECT_NE(kovolib::SceneManager::Instance().GetNextScene(), kovolib::kSceneQuit);
    Press({key::Down});
    EXPECT_EQ(title()->GetMenuIndex(), 0) << "the cursor wraps";
    EXPECT_FALSE(Press({menutest::kEscape}));
}

TEST_F(TitleTest, ExitEndsTheProgram) {
    ReachTitleMenu();
    Press({key::Up});
    EXPECT_EQ(title()->GetMenuIndex(), TitleObject::kExit);
    EXPECT_FALSE(Press({menutest::kDecide}));
}

TEST_F(TitleTest, NewGameStartsTheFirstPlaceRunsTheOpeningScriptAndZeroesThePlayTime) {
    ReplaceOpeningScript("opening_ran = (opening_ran or 0) + 1\n");
    ReachTitleMenu();
    SystemHub::Instance().SetPlayTime(1234.0);
    Press({menutest::kDecide});
    for (int i = 0; i < 200 && kovolib::SceneManager::Instance().GetCurrentScene() == kSceneTitle; ++i) Frame();
    EXPECT_EQ(kovolib::SceneManager::Instance().GetCurrentScene(), kSceneField);
    const PlayerState& player = PlayerState::Instance();
    EXPECT_EQ(player.GetMapNo(), 0);
    EXPECT_EQ(player.GetArea(), 1);
    EXPECT_EQ(player.GetEntryPosition(), -1);
    EXPECT_EQ(LuaNumber("opening_ran"), 1.0);
    EXPECT_LT(SystemHub::Instance().GetPlayTime(), 1.0);
    // Every member of the new party has its portrait registered.
    const PartyData& party = PartyData::Instance();
    ASSERT_GT(party.GetMemberCount(), 0);
    CHARA_ID member = 0;
    for (int32_t i = 0; i < party.GetMemberCount(); ++i) {
        member = party.NextMember(member);
        EXPECT_TRUE(GraphicsRegistry::Instance().IsRegistered(member)) << member;
    }
}

TEST_F(TitleTest, ABrokenOpeningScriptIsReportedAndTheGameGoesOnIntoTheField) {
    ReplaceOpeningScript("this is not lua (\n");
    ReachTitleMenu();
    Press({menutest::kDecide});
    for (int i = 0; i < 200 && kovolib::SceneManager::Instance().GetCurrentScene() == kSceneTitle; ++i)
        ASSERT_TRUE(Frame());
    EXPECT_EQ(kovolib::SceneManager::Instance().GetCurrentScene(), kSceneField);
    bool reported = false;
    for (const auto& report : errors_.reports()) reported = reported || report.text.find("MapData Lua Error::") == 0;
    EXPECT_TRUE(reported);
}

// Raises SIGTERM, as a person ending the game from outside would, from inside the opening script.
int RaiseTerminate(lua_State* L) {
    lua_settop(L, 0);
    struct sigaction current {};
    // Without the window system's handler the signal would end the test program itself.
    if (::sigaction(SIGTERM, nullptr, &current) == 0 && current.sa_handler != SIG_DFL &&
        current.sa_handler != SIG_IGN)
        ::raise(SIGTERM);
    return 0;
}

// A map script's loop that never ends, in the opening script. It is stopped and logged as a script
// error, the new game goes on into the field, and a SIGTERM that came while it ran ends the game at the message
// loop's next look, as a close does.
TEST_F(TitleTest, AnOpeningScriptThatNeverEndsIsStoppedAndASigtermMeanwhileEndsTheGame) {
    struct sigaction current {};
    ASSERT_EQ(::sigaction(SIGTERM, nullptr, &current), 0);
    ASSERT_NE(current.sa_handler, SIG_DFL) << "no handler turns SIGTERM into a quit message";
    lua_register(SystemHub::Instance().GetLuaState(), "TestRaiseTerminate", RaiseTerminate);
    ReplaceOpeningScript("TestRaiseTerminate()\nwhile true do end\n");
    ReachTitleMenu();
    platform::Message message;
    while (platform::PeekMessage(&message)) ASSERT_NE(message.message, platform::kMsgQuit);
    Press({menutest::kDecide});
    for (int i = 0; i < 200 && kovolib::SceneManager::Instance().GetCurrentScene() == kSceneTitle; ++i)
        ASSERT_TRUE(Frame());
    EXPECT_EQ(kovolib::SceneManager::Instance().GetCurrentScene(), kSceneField);
    const std::string log = kovolib::SystemLog::Instance().Text();
    const size_t error = log.find("MapData Lua Error::");
    ASSERT_NE(error, std::string::npos) << log;
    EXPECT_NE(log.find("script stopped after", error), std::string::npos) << log;

    bool quit = false;
    while (!quit && platform::PeekMessage(&message)) quit = message.message == platform::kMsgQuit;
    EXPECT_TRUE(quit);
    EXPECT_EQ(message.wParam, 0u);
}

TEST_F(TitleTest, ContinueOpensTheLoadListAndOptionsTheOptionsScreenAndBothComeBack) {
    ReachTitleMenu();
    Press({key::Down});
    Press({menutest::kDecide});
    ASSERT_TRUE(title()->IsWaitingForLoad());
    ASSERT_NE(title()->GetSaveList(), nullptr);
    EXPECT_TRUE(title()->GetSaveList()->IsLoadMode());
    Press({menutest::kCancel});
    Frame();
    EXPECT_TRUE(title()->IsInMenu());

    Press({key::Down});
    Press({menutest::kDecide});
    ASSERT_TRUE(title()->IsWaitingForOptions());
    ASSERT_NE(title()->GetOptions(), nullptr);
    EXPECT_NE(title()->GetFlags() & kGroupMenuPause, 0u) << "the title stands still under the options";
    Press({menutest::kCancel});
    Frame();
    EXPECT_EQ(title()->GetFlags() & kGroupMenuPause, 0u);
    EXPECT_TRUE(title()->IsInMenu());
}

}  // namespace

namespace {

uint32_t Channel(uint32_t argb, int shift) { return (argb >> shift) & 0xFFu; }

TEST_F(TitleTest, TheTitlePictureTheLabelsAndTheCursorAreOnScreen) {
    ReachTitleMenu();
    platform::RenderDevice* device = SystemHub::Instance().GetDevice();
    ASSERT_NE(device, nullptr);
    const auto pixel = [device](int x, int y) {
        uint32_t argb = 0;
        EXPECT_TRUE(device->ReadPixels(device->BackBuffer(), x, y, 1, 1, &argb));
        return argb;
    };
    const auto draw = [] { ASSERT_TRUE(kovolib::SceneManager::Instance().Draw()); };

    draw();
    // The evening sky at the top of the title picture: blue above red.
    const uint32_t sky = pixel(400, 20);
    EXPECT_GT(Channel(sky, 0), Channel(sky, 16) + 40) << std::hex << sky;
    // Label 0 (new game, at (64, -50)) lit: its warm plate; label 1 (at (64, -100)) plain: dark.
    const uint32_t lit = pixel(350, 350), plain = pixel(350, 400);
    EXPECT_GT(Channel(lit, 16), Channel(plain, 16) + 0x20) << std::hex << lit << " " << plain;
    EXPECT_GT(Channel(lit, 16), Channel(lit, 0)) << std::hex << lit;
    // The pointer 110 left of label 0 and 12.5 above it: light yellow.
    const uint32_t pointer = pixel(330, 337);
    EXPECT_GT(Channel(pointer, 16), 0xC0u) << std::hex << pointer;
    EXPECT_GT(Channel(pointer, 8), 0xA0u) << std::hex << pointer;

    Press({key::Down});
    draw();
    EXPECT_GT(Channel(pixel(350, 400), 16), Channel(pixel(350, 350), 16) + 0x20) << "the highlight follows";
}

}  // namespace
