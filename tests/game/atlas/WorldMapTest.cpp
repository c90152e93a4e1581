// The world map: the direction rule on the nine places, the camera's follow and bounds, and on the started
// game the figure, an unreleased place refused, a released place entered with its map script, a place whose
// script is missing refused, the camp menu and the exit menu opened over the map, and the holder emptied when
// the scene ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <lua.hpp>

#include "engine/assets/ArchiveFile.h"
#include "engine/assets/ArchiveManager.h"
#include "engine/assets/ImageLoader.h"
#include "game/atlas/MapCamera.h"
#include "game/atlas/MapObject.h"
#include "game/atlas/MapPlaces.h"
#include "game/data/GameFlags.h"
#include "game/data/MapData.h"
#include "game/data/PlayerState.h"
#include "game/data/SaveData.h"
#include "game/menu/ConfigMenuObject.h"
#include "game/menu/MenuObject.h"
#include "game/menu/SaveDataList.h"
#include "game/widget/ExitMenuObject.h"
#include "platform/Cp932.h"
#include "platform/FileIO.h"
#include "tests/game/SideModeTestSupport.h"
#include "tools/content/CharacterSprites.h"
#include "tools/content/CharacterTable.h"

namespace {

using namespace palvo;
using palvo::atlas::ChooseMapPlace;
using palvo::atlas::MapDirection;
namespace key = platform::key;

constexpr uint32_t kAll = 0x1FF;

TEST(MapDirectionRule, NearestInTheDirectionElseWrapToTheFarthestElseStay) {
    const struct {
        int32_t from;
        MapDirection direction;
        uint32_t released;
        int32_t to;
    } table[] = {
        {7, MapDirection::kDown, kAll, 6},   // the only place below
        {6, MapDirection::kDown, kAll, 0},   // nothing below: the highest
        {4, MapDirection::kLeft, kAll, 0},   // nothing to the left: the farthest right
        {3, MapDirection::kDown, kAll, 5},   // 10 lower rather than 8, 100 lower
        {5, MapDirection::kUp, kAll, 3},     // 10 higher
        {0, MapDirection::kLeft, kAll, 6},   // 460 - 410 = 50, the nearest to the left
        {0, MapDirection::kRight, kAll, 4},  // nothing to the right: the farthest left
        {2, MapDirection::kRight, 0x005, 0}, // only 0 and 2 released
        {2, MapDirection::kUp, 0x004, 2},    // a single released place stays
        {3, MapDirection::kDown, 0x008, 3},
    };
    for (const auto& row : table)
        EXPECT_EQ(ChooseMapPlace(row.from, row.direction, row.released), row.to)
            << "from " << row.from << " direction " << static_cast<int>(row.direction);
}

TEST(MapDirectionRule, TiesGoToTheLowerIndexAndTheWrapSkipsPlacesLevelWithTheSelection) {
    kovolib::Vec2 places[atlas::kPlaceCount];
    for (int32_t i = 0; i < atlas::kPlaceCount; ++i) places[i] = {1000.0f + i, 1000.0f};
    places[0] = {0, 0};
    places[1] = {10, -50};
    places[2] = {-10, -50};  // as far down as 1: 1 wins
    places[3] = {5, 0.005f}; // level within 0.01: never a wrap target
    EXPECT_EQ(ChooseMapPlace(0, MapDirection::kDown, 0xF, places), 1);
    EXPECT_EQ(ChooseMapPlace(0, MapDirection::kUp, 0xF, places), 3);   // 0.005 higher still counts as up
    EXPECT_EQ(ChooseMapPlace(1, MapDirection::kDown, 0xB, places), 3);  // nothing below: the highest, 3
    EXPECT_EQ(ChooseMapPlace(3, MapDirection::kUp, 0x9, places), 3);    // 0 is only 0.005 lower: no wrap
}

TEST(MapCameraStep, FollowsAt20BeyondEightyUnitsAndKeepsToItsBounds) {
    kovolib::Vec3 position(0, 0, -800), velocity;
    atlas::MapCamera::Step(kovolib::Vec3(50, 50, 0), position, velocity);  // 70.7 away: stays
    EXPECT_EQ(position.x, 0.0f);
    EXPECT_EQ(velocity.x, 0.0f);
    atlas::MapCamera::Step(kovolib::Vec3(100, 0, 0), position, velocity);
    EXPECT_FLOAT_EQ(position.x, 20.0f);
    EXPECT_FLOAT_EQ(velocity.x, 20.0f);
    EXPECT_EQ(position.z, -800.0f);
    // Far targets: held at x 110 and -100, y 145 and -85, the held axis without velocity.
    const struct {
        kovolib::Vec3 start, target;
        float x, y;
    } bounds[] = {
        {{105, 0, -800}, {900, 0, 0}, 110, 0},
        {{-95, 0, -800}, {-900, 0, 0}, -100, 0},
        {{0, 140, -800}, {0, 900, 0}, 0, 145},
        {{0, -80, -800}, {0, -900, 0}, 0, -85},
    };
    for (const auto& b : bounds) {
        kovolib::Vec3 p = b.start, v;
        atlas::MapCamera::Step(b.target, p, v);
        EXPECT_FLOAT_EQ(p.x, b.x);
        EXPECT_FLOAT_EQ(p.y, b.y);
        EXPECT_EQ(v.x, 0.0f);
        EXPECT_EQ(v.y, 0.0f);
    }
}

class WorldMap : public sidetest::SideModeTest {
protected:
    void SetUp() override {
        SideModeTest::SetUp();
        GameFlags::Instance().Reset();
        PlayerState::Instance().SetMapNo(2);
    }
    void TearDown() override {
        GameFlags::Instance().Reset();
        SideModeTest::TearDown();
        SaveData::Instance().Reset();
        menu::SaveDataList::ResetCursor();
        // What the entered places' scripts and the selection left behind.
        MapData::Instance().Reset();
        PlayerState::Instance().Reset();
    }
    atlas::MapObject* Map() { return SceneRoot<atlas::MapObject>(kSceneMap); }
    // Updates until the condition holds on the map; fails at once when the map scene has been left.
    bool RunUntilMap(const std::function<bool(atlas::MapObject&)>& condition, int limit) {
        return RunUntilOn<atlas::MapObject>(kSceneMap, condition, limit);
    }
    static bool InSelect(atlas::MapObject& map) { return map.InSelect(); }
    static bool CampInTopMenu(atlas::MapObject& map) {
        return map.GetCampMenu() && map.GetCampMenu()->InTopMenu();
    }
    void OpenMap() {
        SwitchTo(kSceneMap);
        ASSERT_TRUE(RunUntilMap(InSelect, 200));
    }
    // The event archive swapped for one that holds only Tesmar's script, which leaves a mark.
    void UseFixtureScripts() {
        kovolib::ArchiveWriter writer;
        writer.Add("event/event_tesmar.luab", "entered_tesmar = (entered_tesmar or 0) + 1\n");
        fixture_ = writer.Build();
        auto& archives = kovolib::ArchiveManager::Instance();
        archives.Unload(kEventSlot);
        ASSERT_TRUE(archives.LoadFromMemory("data/event.dat", kEventSlot, fixture_.data(), fixture_.size()));
    }
    lua_Integer Entered() {
        lua_State* L = SystemHub::Instance().GetLuaState();
        lua_getglobal(L, "entered_tesmar");
        const lua_Integer n = lua_tointeger(L, -1);
        lua_pop(L, 1);
        return n;
    }

    static constexpr int kEventSlot = 4;
    std::vector<uint8_t> fixture_;
};

TEST_F(WorldMap, TheFigureStandsLeftOfTheSelectionAndMovesOnlyAmongReleasedPlaces) {
    GameFlags::Instance().SetMapReleased(2, true);
    GameFlags::Instance().SetMapReleased(5, true);
    OpenMap();
    EXPECT_EQ(Map()->GetSelection(), 2);
    EXPECT_FLOAT_EQ(Map()->GetPosition().x, 290.0f - 80.0f);
    EXPECT_FLOAT_EQ(Map()->GetPosition().y, -50.0f);
    Press(key::Down);
    EXPECT_EQ(Map()->GetSelection(), 5);
    EXPECT_EQ(PlayerState::Instance().GetMapNo(), 5);
    EXPECT_FLOAT_EQ(Map()->GetPosition().x, 300.0f);
    Press(key::Down);  // wraps to the only other place
    EXPECT_EQ(Map()->GetSelection(), 2);
}

TEST_F(WorldMap, AnUnreleasedPlaceIsRefusedAndAReleasedOneEntersWithItsScript) {
    OpenMap();
    UseFixtureScripts();
    Press(key::D);  // Tesmar is not released
    EXPECT_TRUE(Map()->InSelect());
    EXPECT_EQ(scenes().GetNextScene(), kovolib::kSceneNone);
    EXPECT_EQ(Entered(), 0);

    GameFlags::Instance().SetMapReleased(2, true);
    PlayerState::Instance().SetArea(7);
    Press(key::D);
    EXPECT_FALSE(Map()->InSelect());
    ASSERT_TRUE(RunUntil([&] { return scenes().GetCurrentScene() == kSceneField; }, 100));
    EXPECT_EQ(Entered(), 1);
    EXPECT_EQ(PlayerState::Instance().GetMapNo(), 2);
    EXPECT_EQ(PlayerState::Instance().GetArea(), 1);
    // The scene's end emptied the holder.
    EXPECT_EQ(atlas::GetMapHolder().map.Get(), nullptr);
    EXPECT_EQ(atlas::GetMapHolder().camera.Get(), nullptr);
}

TEST_F(WorldMap, EveryReleasedPlaceIsEnteredFromTheMap) {
    for (int32_t place = 0; place < atlas::kPlaceCount; ++place) GameFlags::Instance().SetMapReleased(place, true);
    for (int32_t place = 0; place < atlas::kPlaceCount; ++place) {
        SCOPED_TRACE(place);
        PlayerState::Instance().SetMapNo(place);
        OpenMap();
        EXPECT_EQ(Map()->GetSelection(), place);
        Press(key::Return);  // start decides too
        ASSERT_TRUE(RunUntil([&] { return scenes().GetCurrentScene() == kSceneField; }, 100));
        EXPECT_EQ(PlayerState::Instance().GetMapNo(), place);
        EXPECT_EQ(PlayerState::Instance().GetArea(), 1);
    }
}

TEST_F(WorldMap, AMapNumberThatIsNoPlaceOpensTheMapAtPlaceZero) {
    PlayerState::Instance().SetMapNo(12);
    OpenMap();
    EXPECT_EQ(Map()->GetSelection(), 0);
    EXPECT_NE(kovolib::SystemLog::Instance().Text().find("MapObject::Init map number 12"), std::string::npos);
}

TEST_F(WorldMap, AReleasedPlaceWhoseScriptIsMissingIsNotEntered) {
    GameFlags::Instance().SetMapReleased(3, true);
    PlayerState::Instance().SetMapNo(3);
    OpenMap();
    UseFixtureScripts();
    Press(key::D);
    EXPECT_TRUE(Map()->InSelect());
    EXPECT_EQ(scenes().GetNextScene(), kovolib::kSceneNone);
    EXPECT_NE(kovolib::SystemLog::Instance().Text().find("no map script data/event/event_forest.luab"),
              std::string::npos);
}

// The camp menu over the map: saving is allowed here, and a save made from it lands in the save folder as a
// row of the world map; load and options open their screens and come back; closing the menu gives the map back;
// loading the save from the menu comes back to the map at the saved place.
TEST_F(WorldMap, TheCampMenuSavesFromTheMapAndClosesBackToIt) {
    SaveData::Instance().Reset();
    menu::SaveDataList::ResetCursor();
    GameFlags::Instance().SetMapReleased(2, true);
    GameFlags::Instance().SetMapReleased(5, true);
    PlayerState::Instance().SetEntryPosition(3);  // a place change some field left pending
    OpenMap();
    const kovolib::ObjectHandle<atlas::MapObject> map = Map();
    Press(key::W);
    ASSERT_TRUE(map.IsAlive());
    EXPECT_TRUE(map.Get()->IsMenuRequested());
    ASSERT_TRUE(RunUntilMap(CampInTopMenu, 100));
    ASSERT_TRUE(map.IsAlive());
    menu::MenuObject* camp = map.Get()->GetCampMenu();
    EXPECT_TRUE(camp->saveAllowed());
    EXPECT_NE(map.Get()->GetFlags() & kGroupCampMenu, 0u) << "the map stands still under the menu";

    for (int i = 0; i < 4; ++i) Press(key::Right);
    ASSERT_EQ(camp->entryIndex(), 4);
    Press(key::D);
    kovolib::ObjectHandle<menu::SaveDataList> list = camp->saveList();
    ASSERT_TRUE(list.IsAlive());
    EXPECT_FALSE(list.Get()->IsLoadMode());
    Press(key::D);
    ASSERT_TRUE(platform::GetFileInfo(SaveData::SaveFilePath(0)));
    EXPECT_TRUE(platform::GetFileInfo(SaveData::ThumbnailPath(0)));
    const SaveRecord& saved = SaveData::Instance().GetRecord(0);
    EXPECT_TRUE(saved.valid);
    EXPECT_EQ(saved.mapNo, 2);
    EXPECT_EQ(menu::SaveDataList::FormatRow(0, saved).place, platform::Cp932("地図移動"));
    Press(key::X);
    EXPECT_FALSE(list.IsAlive());
    ASSERT_TRUE(RunUntilMap(CampInTopMenu, 5));

    Press(key::Right);
    Press(key::D);  // load: the same list in load mode
    list = camp->saveList();
    ASSERT_TRUE(list.IsAlive());
    EXPECT_TRUE(list.Get()->IsLoadMode());
    Press(key::X);
    ASSERT_TRUE(RunUntilMap(CampInTopMenu, 5));
    Press(key::Right);
    Press(key::D);  // options
    kovolib::ObjectHandle<ConfigMenuObject> options = camp->options();
    ASSERT_TRUE(options.IsAlive());
    Press(key::X);
    EXPECT_FALSE(options.IsAlive());
    ASSERT_TRUE(RunUntilMap(CampInTopMenu, 5));

    kovolib::ObjectHandle<menu::MenuObject> handle = camp;
    Press(key::X);
    ASSERT_TRUE(RunUntilMap(InSelect, 100));
    ASSERT_TRUE(map.IsAlive());
    EXPECT_FALSE(handle.IsAlive());
    EXPECT_FALSE(map.Get()->IsMenuRequested());
    EXPECT_EQ(map.Get()->GetFlags() & (kGroupCampMenu | kGroupHide), 0u);
    EXPECT_EQ(PlayerState::Instance().GetEntryPosition(), 3) << "opening the menu keeps the pending place";
    Press(key::Down);  // the map answers again
    EXPECT_EQ(map.Get()->GetSelection(), 5);
    EXPECT_EQ(PlayerState::Instance().GetEntryPosition(), -1) << "moving on the map drops the pending place";

    // Loading that save from the menu opened again takes the game back to the map at the saved place.
    Press(key::W);
    ASSERT_TRUE(RunUntilMap(CampInTopMenu, 100));
    camp = Map()->GetCampMenu();
    for (int i = 0; i < 5; ++i) Press(key::Right);
    Press(key::D);
    list = camp->saveList();
    ASSERT_TRUE(list.IsAlive());
    Press(key::D);
    EXPECT_FALSE(list.IsAlive());
    ASSERT_TRUE(RunUntil([&] { return !map.IsAlive() && Map() && Map()->InSelect(); }, 300));
    EXPECT_EQ(Map()->GetSelection(), 2);
}

TEST_F(WorldMap, DecidingOnAPlaceDropsThePendingPlaceChange) {
    GameFlags::Instance().SetMapReleased(2, true);
    OpenMap();
    PlayerState::Instance().SetEntryPosition(4);
    Press(key::D);
    EXPECT_EQ(PlayerState::Instance().GetEntryPosition(), -1);
}

// Escape opens the exit menu over the map, which stands still under it; "to the title" reaches scene 1.
TEST_F(WorldMap, TheExitMenuPausesTheMapAndTakesItToTheTitle) {
    GameFlags::Instance().SetMapReleased(2, true);
    GameFlags::Instance().SetMapReleased(5, true);
    OpenMap();
    const kovolib::ObjectHandle<atlas::MapObject> map = Map();
    Press(key::Escape);
    kovolib::ObjectHandle<ExitMenuObject> exitMenu = map.Get()->GetExitMenu();
    ASSERT_TRUE(exitMenu.IsAlive());
    Press(key::Down);  // moves the menu's cursor, not the figure
    EXPECT_EQ(map.Get()->GetSelection(), 2);
    ASSERT_EQ(exitMenu.Get()->GetEntry(), ExitMenuObject::kToTitle);
    Press(key::D);
    ASSERT_TRUE(RunUntil([&] { return scenes().GetCurrentScene() == kSceneTitle; }, 10));
    EXPECT_FALSE(exitMenu.IsAlive());
}

// The drawn map: the heroine's figure left of the selected place, found by its picture's colours in a box
// round that point, a released place's banner over the map, and no banner where a place is not released.
TEST_F(WorldMap, TheMapShowsTheFigureAndOnlyTheReleasedPlacesBanners) {
    GameFlags::Instance().SetMapReleased(2, true);
    PlayerState::Instance().SetMapNo(2);
    SwitchTo(kSceneMap);
    for (int i = 0; i < 100; ++i) ASSERT_TRUE(Frame());
    const std::vector<uint8_t> bmp = CaptureFrame();
    // The screen pixel at map point (x, y) seen by the camera, as 0xRRGGBB.
    const kovolib::Vec3 camera = atlas::GetMapHolder().camera.Get()->GetPosition();
    const int centreX = static_cast<int>(400.0f - camera.x), centreY = static_cast<int>(300.0f + camera.y);
    auto at = [&](float x, float y) {
        return Pixel(bmp, centreX + static_cast<int>(x), centreY - static_cast<int>(y));
    };

    // The figure's picture: the heroine's field figure, small, in her sprite's colours.
    const kovolib::ImagePtr figure(kovolib::ImageLoader().Load("data/map/orlen.bmp"));
    ASSERT_TRUE(figure && figure->pixels);
    // Every channel of a within tolerance of b's.
    auto near = [](uint32_t a, uint32_t b, int tolerance) {
        for (int shift : {16, 8, 0})
            if (std::abs(static_cast<int>(a >> shift & 0xFF) - static_cast<int>(b >> shift & 0xFF)) > tolerance)
                return false;
        return true;
    };
    struct Texel {
        int x, y;
        uint32_t rgb;
    };
    std::vector<Texel> solid;  // opaque texels away from the figure's soft edge
    auto opaque = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < figure->width && y < figure->height &&
               figure->pixels[(static_cast<size_t>(y) * figure->width + x) * 4 + 3] == 0xFF;
    };
    for (int y = 1; y + 1 < figure->height; ++y)
        for (int x = 1; x + 1 < figure->width; ++x) {
            if (!(opaque(x, y) && opaque(x - 1, y) && opaque(x + 1, y) && opaque(x, y - 1) && opaque(x, y + 1)))
                continue;
            const uint8_t* p = &figure->pixels[(static_cast<size_t>(y) * figure->width + x) * 4];
            solid.push_back({x, y, static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[1]) << 8 | p[0]});
        }
    ASSERT_GT(solid.size(), 300u);
    // How many of those are exactly one of a character's sprite colours: the heroine's more than anyone's.
    auto inColours = [&](const datatool::CharaPlan& plan) {
        const std::vector<uint32_t> colours = datatool::SpriteColours(plan);
        int n = 0;
        for (const Texel& t : solid)
            for (uint32_t c : colours)
                if (c >> 24 && near(t.rgb, c, 2)) {
                    ++n;
                    break;
                }
        return n;
    };
    const int hers = inColours(datatool::GetCharaPlan(chara::ORLEN));
    int others = 0;
    for (const datatool::CharaPlan& plan : datatool::CharaPlans())
        if (plan.id != chara::ORLEN) others = std::max(others, inColours(plan));
    EXPECT_GT(hers * 4, static_cast<int>(solid.size()));
    EXPECT_GT(hers, 2 * others) << "the figure is in someone else's colours";

    // Tesmar (290, -50): the figure's 32 x 64 quad centred 80 to the left. Searched for in a box 24 pixels
    // round there, it shows best where it belongs, whole.
    const int left = centreX + 210 - 16, top = centreY + 50 - 32;
    int best = -1, bestX = 0, bestY = 0;
    for (int dy = -24; dy <= 24; ++dy)
        for (int dx = -24; dx <= 24; ++dx) {
            int matched = 0;
            for (const Texel& t : solid)
                if (near(Pixel(bmp, left + dx + t.x, top + dy + t.y), t.rgb, 6)) ++matched;
            if (matched > best) best = matched, bestX = dx, bestY = dy;
        }
    EXPECT_LE(std::abs(bestX), 1);
    EXPECT_LE(std::abs(bestY), 1);
    EXPECT_GT(best * 10, static_cast<int>(solid.size()) * 9) << "at (" << bestX << ", " << bestY << ")";

    // The banner's paper over Tesmar.
    auto paper = [](uint32_t c) { return (c >> 16) > 0xD0u && ((c >> 8) & 0xFFu) > 0xD0u && (c & 0xFFu) > 0xB0u; };
    EXPECT_TRUE(paper(at(290.0f - 40.0f, -50.0f + 8.0f)));
    // Village (260, 30) is not released: no paper there.
    EXPECT_FALSE(paper(at(260.0f - 40.0f, 30.0f + 8.0f)));
}

}  // namespace
