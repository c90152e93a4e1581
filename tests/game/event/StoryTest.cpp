// The generated story run through the real script state and event interpreter: every map script and event
// text runs without a report, names and items exist, every place's areas are reachable, every script function
// and event command is used, and the route from the new game reaches the ending.
#include <gtest/gtest.h>

extern "C" {
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>
}

#include <set>
#include <vector>

#include "engine/assets/ArchiveFile.h"
#include "engine/assets/ArchiveManager.h"
#include "engine/scene/ObjectManager.h"
#include "engine/scene/SceneManager.h"
#include "game/Buttons.h"
#include "game/SystemHub.h"
#include "game/data/EnemyArrangement.h"
#include "game/data/EventText.h"
#include "game/data/GameFlags.h"
#include "game/data/Inventory.h"
#include "game/data/ItemDatabase.h"
#include "game/data/MapData.h"
#include "game/data/NpcList.h"
#include "game/data/PartyData.h"
#include "game/data/PlayerState.h"
#include "game/event/EventLua.h"
#include "game/event/EventState.h"
#include "game/object/Fade.h"
#include "game/skate/SkateState.h"
#include "game/widget/GraphicsRegistry.h"
#include "game/widget/InstantMessage.h"
#include "game/widget/SelectMessage.h"
#include "tests/game/event/EventTestSupport.h"
#include "tools/content/CharacterTable.h"
#include "tools/content/Story.h"

namespace {

using eventtest::EventTest;


// The CR LF lines of an event text.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    for (size_t at = 0; at < text.size();) {
        const size_t eol = text.find("\r\n", at);
        lines.push_back(text.substr(at, eol - at));
        at = eol == std::string::npos ? text.size() : eol + 2;
    }
    return lines;
}

class StoryTest : public EventTest {
protected:
    void SetUp() override {
        EventTest::SetUp();
        MountEvents({});
        // The message window was made before the archives were there; only what the story does counts.
        kovolib::SystemLog::Release();
        errors_.Clear();
    }

    // The place's map script as the world map runs it: place data cleared, area 1.
    void EnterPlace(int32_t place) {
        palvo::MapData::Instance().ClearMap();
        palvo::NpcList::Instance().Clear();
        palvo::EnemyArrangement::Instance().Clear();
        palvo::PlayerState& state = palvo::PlayerState::Instance();
        state.SetMapNo(place);
        state.SetArea(1);
        ASSERT_TRUE(palvo::RunArchiveChunk(palvo::GetMapScriptPath(place), "MapData Lua Error::")) << place;
    }

    // Frames until the event ends, confirming messages and taking the first option of every choice.
    bool RunEvent(int limit = 2000) {
        palvo::EventState& events = palvo::EventState::Instance();
        for (int frame = 0; frame < limit; ++frame) {
            if (!events.IsRunning()) return true;
            if (palvo::SystemHub::Instance().GetChoiceWindow())
                Frame(frame % 2 ? std::initializer_list<int32_t>{palvo::kButtonDecide} : std::initializer_list<int32_t>{});
            else if (!window->IsIdle())
                Frame({palvo::kButtonMenu});
            else
                Frame();
        }
        return !events.IsRunning();
    }

    // A fresh scene as the field starts one: its pools, the message window and the portraits the script
    // registered. The pictures cannot be read without a graphics device, so the log starts after them.
    void FreshScene() {
        kovolib::ObjectManager& objects = kovolib::ObjectManager::Instance();
        palvo::SystemHub::Instance().ClearCaptions();
        objects.ClearScene();
        objects.Reset();
        objects.Reserve<palvo::MessageWindow>(1);
        objects.Reserve<palvo::Fade>(2);
        objects.Reserve<palvo::SelectMessage>(1);
        objects.Reserve<palvo::InstantMessage>(2);
        window = objects.Create<palvo::MessageWindow>();
        ASSERT_NE(window, nullptr);
        palvo::SystemHub::Instance().SetFieldMessageWindow(window);
        palvo::GraphicsRegistry::Instance().CreateAll();
        field.telopShowing = false;
        kovolib::SystemLog::Release();
        errors_.Clear();
    }

    void ExpectClean(const std::string& what) {
        EXPECT_EQ(Log().find("rror"), std::string::npos) << what << "\n" << Log();
        EXPECT_TRUE(errors_.reports().empty()) << what << ": " << errors_.reports().front().text;
    }
};

TEST_F(StoryTest, EveryMapScriptRunsAndDeclaresKnownThings) {
    std::set<int32_t> groupIds;
    for (int32_t place = 0; place < 9; ++place) {
        EnterPlace(place);
        ExpectClean("map script " + std::to_string(place));
        for (const auto& record : palvo::NpcList::Instance().GetRecords()) {
            const auto& plan = datatool::GetCharaPlan(record.kind);
            EXPECT_TRUE(record.kind == palvo::chara::ENEMY_NONE || record.kind == palvo::chara::DUMMY ||
                        datatool::ShownInField(plan))
                << place << " npc " << record.kind;
            EXPECT_TRUE(record.area >= 1 && record.area <= 3) << place;
        }
        for (const auto& [serial, p] : palvo::EnemyArrangement::Instance().GetPlacements()) {
            EXPECT_TRUE(p.area >= 1 && p.area <= 3) << place;
            for (int slot = 0; slot < 4; ++slot) {
                const int32_t id = p.enemyIds[slot];
                if (id == palvo::chara::ENEMY_NONE) continue;
                groupIds.insert(id);
                EXPECT_TRUE(datatool::FightsInBattle(datatool::GetCharaPlan(id))) << place << " enemy " << id;
                EXPECT_GE(p.enemyLevels[slot], 1);
            }
        }
    }
    // Every general and named enemy stands in some field group.
    for (const auto& plan : datatool::CharaPlans()) {
        const bool named = plan.role == datatool::CharaRole::Boss &&
                           (plan.id == palvo::chara::LAPPI || plan.id == palvo::chara::ONDRA ||
                            plan.id == palvo::chara::HARRA || plan.id == palvo::chara::KELVA ||
                            plan.id == palvo::chara::TUBBA || plan.id == palvo::chara::ZIRA ||
                            plan.id == palvo::chara::NOCTA || plan.id == palvo::chara::BRISS);
        if (plan.role == datatool::CharaRole::Enemy || named) {
            EXPECT_TRUE(groupIds.count(plan.id)) << plan.label;
        }
    }
}

TEST_F(StoryTest, EveryAreaIsReachableFromTheEntryOnceTheStoryOpensIt) {
    for (int32_t place = 0; place < 9; ++place) {
        palvo::GameFlags::Instance().Reset();
        for (int word = 0; word < 9; ++word) palvo::GameFlags::Instance().SetEventFlags(word, 0xFFFFFFFFu);
        for (int p = 0; p < 9; ++p) palvo::GameFlags::Instance().SetMapReleased(p, true);
        EnterPlace(place);
        std::set<int32_t> seen = {1};
        std::vector<int32_t> todo = {1};
        std::set<int32_t> named;
        while (!todo.empty()) {
            const int32_t area = todo.back();
            todo.pop_back();
            palvo::PlayerState::Instance().SetArea(area);
            std::vector<palvo::WallRecord> walls;
            std::vector<palvo::AreaChangeRecord> zones;
            palvo::MapData::Instance().GetWallsAndZones(&walls, &zones);
            for (const auto& z : zones)
                if (z.target < 1000 && seen.insert(z.target).second) todo.push_back(z.target);
        }
        EXPECT_EQ(seen, (std::set<int32_t>{1, 2, 3})) << place;
    }
}

TEST_F(StoryTest, EveryEventTextRunsToItsEndAndNamesWhatExists) {
    for (const auto& [path, text] : testsupport::EventEntries(".txt")) {
        // As in the game: the portraits of the members, then the place's script (texts of common/ in Ostwen).
        int32_t place = 0;
        for (int32_t p = 0; p < 9; ++p)
            if (path.find(std::string("/") + datatool::StoryFolder(p) + "/") != std::string::npos) place = p;
        if (path.find('/', std::string("data/event/").size()) == std::string::npos) continue;  // version.txt
        // A new game's party and items, as every text may add or take some.
        palvo::Inventory::Instance().NewGame();
        palvo::PartyData::Instance().Release();
        palvo::PartyData::Instance().Initialize();
        palvo::PartyData::Instance().NewGame();
        palvo::GraphicsRegistry::Instance().Reset();
        const palvo::PartyData& party = palvo::PartyData::Instance();
        for (palvo::CHARA_ID id = 1; id <= 8; ++id)
            if (party.IsMember(id)) palvo::GraphicsRegistry::Instance().Register(id);
        EnterPlace(place);
        FreshScene();
        palvo::EventState::Instance().Reset();
        palvo::EventState::Instance().SetField(&field);
        ASSERT_TRUE(Start(path)) << path;
        EXPECT_TRUE(RunEvent()) << path;
        ExpectClean(path);
        // Names and items.
        for (const std::string& line : Lines(text)) {
            const size_t blank = line.find(' ');
            const std::string cmd = line.substr(0, blank);
            if (blank == std::string::npos || line.back() != ';') continue;
            const std::string args = line.substr(blank + 1, line.size() - blank - 2);
            const std::string first = args.substr(0, args.find(' '));
            static const std::set<std::string> named = {"TALK", "ADD", "SHOW", "HIDE", "DIR", "ANIM", "STAND_ON",
                                                        "STAND_ACTIVE", "STAND_NO_ACTIVE", "SHOP"};
            if (named.count(cmd) || (cmd == "STAND_OFF" && first != "ALL")) {
                EXPECT_NE(palvo::FindEventCharaId(first), 0) << path << ": " << line;
            }
            if (cmd == "GET" || cmd == "LOST") {
                EXPECT_NE(palvo::ItemDatabase::Instance().Find(std::atoi(first.c_str())), nullptr) << path << ": " << line;
            }
        }
    }
}

TEST_F(StoryTest, ItemsTheScriptsNameExist) {
    // The item id after each of the three calls that name one (the gimmick only in its item mode, 2).
    const char* const prefixes[] = {"SetTreasure(", "IsGetItem(", "SetGimmick("};
    for (int32_t place = 0; place < 9; ++place) {
        const std::string script = datatool::StoryPlaceScript(place);
        for (const char* prefix : prefixes) {
            const std::string call(prefix);
            for (size_t at = script.find(call); at != std::string::npos; at = script.find(call, at + 1)) {
                const size_t close = script.find(')', at);
                std::vector<std::string> args;
                std::string arg;
                for (size_t i = at + call.size(); i < close && close != std::string::npos; ++i) {
                    if (script[i] == ',') {
                        args.push_back(arg);
                        arg.clear();
                    } else if (script[i] != ' ') {
                        arg += script[i];
                    }
                }
                args.push_back(arg);
                std::string id;
                if (call == "SetTreasure(" && args.size() > 1) id = args[1];
                if (call == "IsGetItem(") id = args[0];
                if (call == "SetGimmick(" && args.size() > 3 && args[2] == "2") id = args[3];
                if (id.empty() || id.find_first_not_of("0123456789") != std::string::npos) continue;
                EXPECT_NE(palvo::ItemDatabase::Instance().Find(std::stoi(id)), nullptr)
                    << place << " " << script.substr(at, close - at + 1);
            }
        }
    }
}

TEST_F(StoryTest, EveryScriptFunctionAndEventCommandIsUsed) {
    // The game's functions: the C functions of the script state that a bare Lua state does not have.
    lua_State* bare = luaL_newstate();
    luaL_openlibs(bare);
    lua_State* L = palvo::SystemHub::Instance().GetLuaState();
    std::set<std::string> functions;
    lua_pushnil(L);
    while (lua_next(L, LUA_GLOBALSINDEX) != 0) {
        if (lua_type(L, -2) == LUA_TSTRING && lua_iscfunction(L, -1)) {
            const std::string name = lua_tostring(L, -2);
            lua_getglobal(bare, name.c_str());
            if (lua_isnil(bare, -1) && name.rfind("Test", 0) != 0) functions.insert(name);
            lua_pop(bare, 1);
        }
        lua_pop(L, 1);
    }
    lua_close(bare);
    EXPECT_EQ(functions.size(), 43u);
    std::string scripts;
    for (const auto& [path, chunk] : testsupport::EventEntries(".luab")) scripts += chunk;
    for (const auto& [path, chunk] : testsupport::EventEntries(".lua")) scripts += chunk;
    for (const std::string& f : functions) EXPECT_NE(scripts.find(f + "("), std::string::npos) << f;

    // STAGE only reports an error, so the story leaves it out.
    const char* commands[] = {"TALK", "SPEED", "ADD", "SHOW", "HIDE", "DIR", "ANIM", "BATTLE", "STAND_ON",
                              "STAND_OFF", "STAND_ACTIVE", "STAND_NO_ACTIVE", "PLAY_SE", "PLAY_BGM", "MESS", "TELOP",
                              "GET", "LOST", "MONEY", "RECOVER", "SHOP", "FLAG", "CAMERA", "SHAKE", "WAIT", "FADE",
                              "DIV", "EVENT", "END", "MAP", "AREABG", "ENDING", "MINIGAME"};
    std::map<std::string, int> used;
    for (const auto& [path, text] : testsupport::EventEntries(".txt")) {
        for (const std::string& line : Lines(text)) ++used[line.substr(0, line.find(' '))];
    }
    for (const char* c : commands) EXPECT_GT(used[c], 0) << c;
    EXPECT_EQ(used["STAGE"], 0);
}

}  // namespace

namespace {

// The route from the new game to the ending: each place released before it is needed, each step's check
// picks the step's text, every scripted battle is won, and the end has the whole party and every boss beaten.
TEST_F(StoryTest, TheRouteRunsFromTheNewGameToTheEnding) {
    palvo::GameFlags::Instance().Reset();
    palvo::PlayerState& state = palvo::PlayerState::Instance();
    palvo::EventState& events = palvo::EventState::Instance();
    lua_State* L = palvo::SystemHub::Instance().GetLuaState();
    palvo::GraphicsRegistry::Instance().Reset();
    for (palvo::CHARA_ID id = 1; id <= 8; ++id)
        if (palvo::PartyData::Instance().IsMember(id)) palvo::GraphicsRegistry::Instance().Register(id);
    int32_t place = -1;
    bool toWorldMap = false;
    for (const datatool::RouteStep& step : datatool::StoryRoute()) {
        SCOPED_TRACE(std::string(step.how) + " " + step.text);
        if (step.place != place) {
            if (place >= 0) {
                // Over the world map (released there), or on foot through a zone the place's script left open.
                EXPECT_TRUE(palvo::GameFlags::Instance().IsMapReleased(step.place));
                bool onFoot = false;
                for (int32_t area = 1; area <= 3; ++area) {
                    state.SetArea(area);
                    std::vector<palvo::WallRecord> walls;
                    std::vector<palvo::AreaChangeRecord> zones;
                    palvo::MapData::Instance().GetWallsAndZones(&walls, &zones);
                    for (const auto& z : zones) onFoot |= z.target / 1000 == step.place + 1;
                }
                EXPECT_TRUE(toWorldMap || onFoot) << "no way from place " << place << " to " << step.place;
            }
            place = step.place;
            EnterPlace(place);
        }
        FreshScene();
        state.SetArea(step.area);
        int32_t size = 0;
        const uint8_t* bytes = kovolib::ArchiveManager::Instance().GetFile(step.text, &size);
        ASSERT_NE(bytes, nullptr);
        const std::string how = step.how;
        if (how == "talk") {
            lua_getglobal(L, step.who);
            const int32_t id = static_cast<int32_t>(lua_tointeger(L, -1));
            lua_settop(L, 0);
            ASSERT_TRUE(events.CheckTalk(id));
        } else {
            ASSERT_TRUE(events.CheckOnEnter());
        }
        EXPECT_EQ(events.text(), std::string(reinterpret_cast<const char*>(bytes), static_cast<size_t>(size)));
        state.SetEncounterType(0);
        state.SetAreaRequest(0);
        ASSERT_TRUE(RunEvent());
        toWorldMap = state.GetAreaRequest() == -1;
        if (how == "battle") {
            // The scripted battle is set up; the field comes back to the area with it won.
            EXPECT_EQ(state.GetEncounterType(), 2);
            EXPECT_NE(state.GetEnemyId(0), palvo::chara::ENEMY_NONE);
        } else {
            state.SetEncounterType(0);
        }
        ExpectClean(step.text);
    }
    EXPECT_EQ(kovolib::SceneManager::Instance().GetNextScene(), 6);
    for (palvo::CHARA_ID id = 1; id <= 8; ++id) EXPECT_TRUE(palvo::PartyData::Instance().IsMember(id)) << id;
    const uint32_t bosses = 1 | 2 | 8 | 128;  // Vessa and Mirel's fight, Kalda, Drusa, Brolla
    EXPECT_EQ(palvo::GameFlags::Instance().TestBossFlags(bosses), bosses);
}

}  // namespace

namespace {

// The frozen lake: no skates, no skating; with them the first course; back with its first stage cleared at
// rank B or better the prize, then the second course.
TEST_F(StoryTest, TheLakeOffersTheFirstCourseThenThePrizeThenTheSecond) {
    palvo::PlayerState& state = palvo::PlayerState::Instance();
    palvo::EventState& events = palvo::EventState::Instance();
    lua_State* L = palvo::SystemHub::Instance().GetLuaState();
    EnterPlace(4);
    lua_getglobal(L, "DUMMY");
    const int32_t dummy = static_cast<int32_t>(lua_tointeger(L, -1));
    lua_settop(L, 0);
    state.SetArea(2);
    auto talk = [&](const char* expected) {
        SCOPED_TRACE(expected);
        FreshScene();
        ASSERT_TRUE(events.CheckTalk(dummy));
        int32_t size = 0;
        const uint8_t* bytes = kovolib::ArchiveManager::Instance().GetFile(expected, &size);
        ASSERT_NE(bytes, nullptr);
        EXPECT_EQ(events.text(), std::string(reinterpret_cast<const char*>(bytes), static_cast<size_t>(size)));
        ASSERT_TRUE(RunEvent());
        ExpectClean(expected);
    };
    talk("data/event/mistlake/skate_no_shoes.txt");
    palvo::Inventory::Instance().Add(960, 1, 1);
    talk("data/event/mistlake/skate.txt");
    EXPECT_EQ(kovolib::SceneManager::Instance().GetNextScene(), 7);
    EXPECT_EQ(palvo::skate::SkateState::Instance().course, 9);

    // Back from the lake without a stage cleared: nothing; with stage 1 at rank B (word 10 bit 0): the prize.
    EXPECT_FALSE(events.CheckOnEnter());
    palvo::GameFlags::Instance().SetEventFlags(10, 1u);
    FreshScene();
    ASSERT_TRUE(events.CheckOnEnter());
    ASSERT_TRUE(RunEvent());
    EXPECT_GT(palvo::Inventory::Instance().GetCount(950), 0);
    EXPECT_FALSE(events.CheckOnEnter()) << "the prize once only";
    talk("data/event/mistlake/skate_hard.txt");
    EXPECT_EQ(palvo::skate::SkateState::Instance().course, 11);
}

}  // namespace
