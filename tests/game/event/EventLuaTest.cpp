/*
 * Checks the Lua side of events: the random numbers scripts draw, which chunks from the archives
 * may run, what the game's script functions do with their arguments, and how a runaway script is
 * stopped. A state has to be made with SetupEventLua before a chunk runs and closed with
 * CloseEventLua afterwards; the first tests do this themselves, the later ones through a fixture
 * that also cleans the shared records before and after. Chunks go in either as a string or through
 * the archives with RunArchiveChunk. Their effects are then read back from the game's own objects,
 * such as the map data, the character list and the player state, or from the log.
 */
#include <gtest/gtest.h>

extern "C" {
#include <lauxlib.h>
#include <lua.h>
}

#include <string>
#include <vector>

#include "engine/assets/ArchiveFile.h"
#include "engine/assets/ArchiveManager.h"
#include "engine/base/Random.h"
#include "engine/base/ReportError.h"
#include "game/event/EventLua.h"

namespace {

// Runs a chunk in a fresh script state made after seeding the generators; its result as text, or the error.
std::string RunScript(uint32_t seed, const char* chunk) {
    kovolib::SeedAllRandom(seed);
    lua_State* L = palvo::SetupEventLua();
    if (!L) return "no state";
    const bool ok = luaL_dostring(L, chunk) == 0;
    const char* text = lua_tostring(L, -1);
    // The text belongs to the Lua state, so it is copied into the string before the state is
    // closed. On failure the top of the stack holds the error message, which is why one read
    // serves both outcomes.
    std::string result = (ok ? "" : "error: ") + std::string(text ? text : "");
    palvo::CloseEventLua();
    return result;
}

// Writer callback for lua_dump, which may deliver the chunk in several pieces; each is appended to
// the vector. Returning 0 tells Lua to carry on.
int WriteChunk(lua_State*, const void* data, size_t size, void* out) {
    auto* bytes = static_cast<std::vector<uint8_t>*>(out);
    bytes->insert(bytes->end(), static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + size);
    return 0;
}

// Eight draws out of 1000 are joined into one string, so two different seeds giving the same
// result by chance is practically ruled out.
const char* const kDraws = "local t = {} for i = 1, 8 do t[i] = math.random(1, 1000) end return table.concat(t, ',')";

}  // namespace

TEST(EventLua, MathRandomFollowsTheGamesSeed) {
    EXPECT_EQ(RunScript(1, kDraws), RunScript(1, kDraws));
    EXPECT_NE(RunScript(1, kDraws), RunScript(2, kDraws)) << "a run seeded from another clock value draws other numbers";
    // The script's own seed takes the same generator.
    EXPECT_EQ(RunScript(5, "math.randomseed(42) return math.random(1, 1000000)"),
              RunScript(9, "math.randomseed(42) return math.random(1, 1000000)"));
    // Lua's forms: 0..1, 1..u, l..u, and its argument checks.
    EXPECT_EQ(RunScript(3, "for i = 1, 200 do local r = math.random() if r < 0 or r >= 1 then return 'bad' end end "
                     "for i = 1, 200 do local r = math.random(3) if r < 1 or r > 3 or r % 1 ~= 0 then return 'bad' end end "
                     "for i = 1, 200 do local r = math.random(-2, 2) if r < -2 or r > 2 then return 'bad' end end "
                     "return 'ok'"),
              "ok");
    // math.random(0) asks for the range 1..0, which holds no number, just like 5..4 below.
    EXPECT_NE(RunScript(3, "return math.random(0)").find("interval is empty"), std::string::npos);
    EXPECT_NE(RunScript(3, "return math.random(5, 4)").find("interval is empty"), std::string::npos);
    EXPECT_NE(RunScript(3, "return math.random(1, 2, 3)").find("wrong number of arguments"), std::string::npos);
}

// A chunk in the archives runs from source; the same chunk precompiled (which Lua's loader would run unchecked)
// is refused with a report and never runs.
TEST(EventLua, ArchiveChunksRunFromSourceOnlyNeverPrecompiled) {
    lua_State* L = palvo::SetupEventLua();
    ASSERT_NE(L, nullptr);
    // The chunk counts its own runs, so a second execution would show as 2, and an unset `ran`
    // reads as 0.
    const std::string source = "ran = (ran or 0) + 1";
    std::vector<uint8_t> compiled;
    // Loading compiles the source without running it, so `ran` is still unset when the first
    // archive chunk starts. The compiled function is popped after the dump to leave the stack
    // empty for the check at the end.
    ASSERT_EQ(luaL_loadstring(L, source.c_str()), 0);
    lua_dump(L, WriteChunk, &compiled);
    lua_pop(L, 1);

    kovolib::ArchiveWriter writer;
    writer.Add("script/plain.lua", source);
    writer.Add("script/compiled.lua", compiled);
    const std::vector<uint8_t> archive = writer.Build();
    auto& archives = kovolib::ArchiveManager::Instance();
    archives.ReleaseAll();
    // The archive is mounted as data/script.dat, and its entry script/plain.lua is then reached as
    // data/script/plain.lua.
    ASSERT_TRUE(archives.LoadFromMemory("data/script.dat", 0, archive.data(), archive.size()));

    const auto runs = [L] {
        lua_getglobal(L, "ran");
        const lua_Integer n = lua_tointeger(L, -1);
        lua_pop(L, 1);
        return n;
    };
    kovolib::ErrorCapture errors;
    EXPECT_TRUE(palvo::RunArchiveChunk("data/script/plain.lua", "script: "));
    EXPECT_EQ(runs(), 1);
    EXPECT_FALSE(palvo::RunArchiveChunk("data/script/compiled.lua", "script: "));
    EXPECT_EQ(runs(), 1) << "the precompiled chunk ran";
    EXPECT_TRUE(errors.Contains("script: data/script/compiled.lua: precompiled chunk refused"));
    // Neither the chunk that ran nor the refused one may leave a value behind, or the stack of the
    // long-lived state would grow with each call.
    EXPECT_EQ(lua_gettop(L), 0);

    archives.ReleaseAll();
    palvo::CloseEventLua();
}

// ---- the game's script functions ----

#include <climits>
#include <cmath>
#include <filesystem>

#include "engine/scene/ObjectManager.h"
#include "game/battle/BattleState.h"
#include "game/data/ActionFieldState.h"
#include "game/data/EnemyArrangement.h"
#include "game/data/MapData.h"
#include "game/data/NpcList.h"
#include "game/event/EventLuaArgs.h"
#include "game/event/EventState.h"
#include "game/widget/GraphicsRegistry.h"
#include "tests/game/data/DataTestSupport.h"
#include "tests/support/TestSupport.h"

namespace {

using namespace palvo;

// Fixture for the functions the game registers for its scripts. It owns one script state per test;
// what scripts change lives in shared instances that outlast the test, so these are cleaned on
// both sides.
class ScriptBindingsTest : public datatest::RecordsTest {
protected:
    void SetUp() override {
        RecordsTest::SetUp();
        CleanField();
        L_ = SetupEventLua();
        ASSERT_NE(L_, nullptr);
    }
    void TearDown() override {
        // The reverse of SetUp: the script state goes first, then the field's records, and the
        // base class last.
        CloseEventLua();
        CleanField();
        RecordsTest::TearDown();
    }
    // Empties the shared objects that scripts write to. Without it, a place, an enemy or a
    // portrait declared by one test would be counted by the next.
    static void CleanField() {
        MapData::Instance().Reset();
        EnemyArrangement::Instance().Clear();
        NpcList::Instance().Clear();
        // Detaches the list from its units object, which may be a local of the test that has just
        // ended.
        NpcList::Instance().SetUnits(nullptr);
        ActionFieldState::Instance().Reset();
        GraphicsRegistry::Instance().Reset();
        EventState::Instance().Reset();
        kovolib::ObjectManager::Instance().ClearScene();
    }
    // Runs a chunk; its first result as text, or "error: " and the message. The stack is emptied.
    std::string Run(const std::string& chunk) {
        const bool ok = luaL_dostring(L_, chunk.c_str()) == 0;
        // Index 1 is the first result, or the message if the chunk failed, because each call
        // starts from an empty stack. lua_tostring returns null for a boolean, so those are
        // translated on the next line, and nil becomes an empty string.
        const char* text = lua_gettop(L_) > 0 ? lua_tostring(L_, 1) : nullptr;
        if (lua_gettop(L_) > 0 && lua_isboolean(L_, 1)) text = lua_toboolean(L_, 1) ? "true" : "false";
        std::string result = (ok ? "" : "error: ") + std::string(text ? text : "");
        // Emptied after the copy into `result`, since the text is not guaranteed to live once its
        // value has left the stack.
        lua_settop(L_, 0);
        return result;
    }
    lua_State* L_ = nullptr;
};

// Script numbers are doubles, and a half goes to the even neighbour: 2.5 gives 2 but 3.5 gives 4.
// A value that does not fit gives INT32_MIN, not a wrapped number; 4294967296 would otherwise wrap
// to 0.
TEST(ScriptNumbers, RoundToNearestWithTiesToEven) {
    EXPECT_EQ(LuaNumberToInt(2.5), 2);
    EXPECT_EQ(LuaNumberToInt(3.5), 4);
    EXPECT_EQ(LuaNumberToInt(-1.5), -2);
    EXPECT_EQ(LuaNumberToInt(2.7), 3);
    EXPECT_EQ(LuaNumberToInt(-2147483648.0), INT32_MIN);
    EXPECT_EQ(LuaNumberToInt(4294967296.0), INT32_MIN) << "out of range gives the integer indefinite";
    EXPECT_EQ(LuaNumberToInt(std::nan("")), INT32_MIN);
}

// A map script in the archives, run through DoFIleBuffer, declares a place; the records are read back per area
// with every argument in its field.
TEST_F(ScriptBindingsTest, AMapScriptDeclaresItsPlaceAreaByArea) {
    // Most arguments within a call have different values, so two swapped fields would fail the
    // checks below. Declarations for areas 1 and 2 are mixed to show that the records are told
    // apart by area.
    const std::string script = R"(
        SetWallArrange(11, 1, true, 1, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12)
        SetWallArrange(12, 1, false, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0)
        SetWallArrange(13, 2, false, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0)
        SetAreaChangeArrange(21, 1, true, 3012, "zone", 1, 2, 3, 4, 5, 6, 7, 8, 9)
        SetCameraLimit(1, -100, -50, 100, 50)
        SetTreasure(1, 40, 1, 2, 3)
        SetTreasure(2, 41, 0, 0, 0)
        SetTreasure(1, 42, 0, 0, 0)
        SetGimmick(1, 2, 3, 500, 4, 5, 6)
        SetObstacle(2, 1, 7, 8, 9, 10)
        SetNPCArrange(LORME, 1, 30, 40, true)
        SetEnemyArrange(FAIRY, 2, 10, 20, AI_FLOAT, 30, 40, KALDA, 5, FAIRY2, 6, ENEMY_NONE, 0, ENEMY_NONE, 0)
        SetEnemyArrange(CROW, 1, 0, 0, AI_NONE, 0, 0, CROW, 1, ENEMY_NONE, 0, ENEMY_NONE, 0, ENEMY_NONE, 0)
        SetAreaName(1, "gate")
        SetAreaSkyBGType(1, 1)
        SetAreaDistantBGType(1, 2)
        SetAreaBGType(1, 3)
        SetTelopFile("telop.bmp")
        SetActionBGEnvFile("field.env")
        SetBattleBGEnvFile("battle.env")
        function EventCheck() return GetMapNo() == 1 end
    )";
    Mount({{"data/event/event_tesmar.luab", datatest::ToBytes(script)}});
    // GetMapNo returns the area and not the place, so the check is false until the area becomes 1;
    // setting the place to 2 does not disturb it.
    EXPECT_EQ(Run("DoFIleBuffer('data/event/event_tesmar.luab') return EventCheck()"), "false");
    PlayerState::Instance().SetMapNo(2);
    PlayerState::Instance().SetArea(1);
    EXPECT_EQ(Run("return EventCheck()"), "true");

    MapData& map = MapData::Instance();
    std::vector<WallRecord> walls, front;
    std::vector<AreaChangeRecord> zones;
    // The map data takes the current area from PlayerState. Of the three walls, 11 is returned
    // here, 12 goes to the foreground list and 13 belongs to area 2.
    map.GetWallsAndZones(&walls, &zones);
    map.GetFrontWalls(&front);
    ASSERT_EQ(walls.size(), 1u);
    const WallRecord& w = walls[0];
    EXPECT_EQ(w.id, 11);
    EXPECT_TRUE(w.oneWay);
    EXPECT_FALSE(w.passing);
    EXPECT_EQ(w.kind, 1);
    EXPECT_EQ(w.position.z, 3.0f);
    EXPECT_EQ(w.depth, 4.0f);
    EXPECT_EQ(w.angle, 5.0f);
    EXPECT_EQ(w.left, 6.0f);
    EXPECT_EQ(w.bottom, 9.0f);
    EXPECT_EQ(w.modelIndex, 10);
    EXPECT_EQ(w.textureIndex, 12);
    ASSERT_EQ(front.size(), 1u);
    EXPECT_EQ(front[0].id, 12) << "kind 3 goes to the foreground's list";
    ASSERT_EQ(zones.size(), 1u);
    const AreaChangeRecord& z = zones[0];
    EXPECT_TRUE(z.automatic);
    EXPECT_EQ(z.target, 3012);
    EXPECT_EQ(z.prompt, "zone");
    EXPECT_EQ(z.zonePosition.x, 1.0f);
    EXPECT_EQ(z.zonePosition.y, 2.0f);
    EXPECT_EQ(z.entryPosition.x, 3.0f);
    EXPECT_EQ(z.entryPosition.y, 4.0f);
    EXPECT_EQ(z.cameraHeight, 5.0f);
    EXPECT_EQ(z.left, 6.0f);
    EXPECT_EQ(z.bottom, 9.0f);
    CameraLimitRecord limit;
    ASSERT_TRUE(map.GetCameraLimit(&limit));
    EXPECT_EQ(limit.lower.x, -100.0f);
    EXPECT_EQ(limit.upper.y, 50.0f);
    EXPECT_EQ(map.GetAreaName(), "gate");
    EXPECT_EQ(map.GetAreaSkyBGType(), 1);
    EXPECT_EQ(map.GetAreaDistantBGType(), 2);
    EXPECT_EQ(map.GetAreaBGType(), 3);
    // Treasures come back for the whole place, including the one in area 2, unlike the walls and
    // zones above.
    ASSERT_EQ(map.GetTreasures().size(), 3u);
    EXPECT_EQ(map.GetTreasures()[0].position.z, 3.0f);
    const GimmickRecord& g = map.GetGimmicks().at(0);
    EXPECT_EQ(g.model, 2);
    EXPECT_EQ(g.mode, 3);
    EXPECT_EQ(g.content, 500);
    EXPECT_EQ(g.position.z, 6.0f);
    const ObstacleRecord& o = map.GetObstacles().at(0);
    EXPECT_EQ(o.kind, 1);
    EXPECT_EQ(o.parameter, 7);
    EXPECT_EQ(o.position.x, 8.0f);
    PlayerState::Instance().SetArea(2);
    // The lists are emptied before asking again, so that everything counted below comes from the
    // calls for area 2.
    walls.clear();
    zones.clear();
    front.clear();
    map.GetWallsAndZones(&walls, &zones);
    map.GetFrontWalls(&front);
    ASSERT_EQ(walls.size(), 1u);
    EXPECT_EQ(walls[0].id, 13);
    EXPECT_TRUE(zones.empty());
    EXPECT_TRUE(front.empty());
    // Area 2 was given no camera limit and no name, so the query returns false and the name is
    // empty; nothing carries over from area 1.
    EXPECT_FALSE(map.GetCameraLimit(&limit));
    EXPECT_EQ(map.GetAreaName(), "");

    ASSERT_EQ(NpcList::Instance().GetCount(), 1u);
    const NpcRecord& npc = NpcList::Instance().GetRecords()[0];
    EXPECT_EQ(npc.kind, 35);
    EXPECT_EQ(npc.area, 1);
    EXPECT_EQ(npc.y, 40.0f);
    EXPECT_TRUE(npc.startsHidden);
    // Placing a character also registers its portrait, although the script never asks for one.
    EXPECT_TRUE(GraphicsRegistry::Instance().IsRegistered(35));

    const auto& placements = EnemyArrangement::Instance().GetPlacements();
    ASSERT_EQ(placements.size(), 2u);
    // Placements are keyed from 1 in the order of the script's calls. The four pairs at the end of
    // the call are enemy and level: KALDA 5 fills slot 0, FAIRY2 6 slot 1, and ENEMY_NONE reads
    // back as 9.
    const EnemyPlacement& fairy = placements.at(1);
    EXPECT_EQ(fairy.kind, 20);
    EXPECT_EQ(fairy.area, 2);
    EXPECT_EQ(fairy.aiKind, 5);
    EXPECT_EQ(fairy.aiQ, 40.0f);
    EXPECT_EQ(fairy.enemyIds[0], 12);
    EXPECT_EQ(fairy.enemyLevels[1], 6);
    EXPECT_EQ(fairy.enemyIds[3], 9);
    EXPECT_EQ(placements.at(2).kind, 33);

    EXPECT_EQ(ActionFieldState::Instance().GetTelopFile(), "telop.bmp");
    EXPECT_EQ(ActionFieldState::Instance().GetActionBGEnvFile(), "field.env");
    // The battle background's file is kept by the battle state, while the other two names belong
    // to the action field.
    EXPECT_STREQ(battle::BattleState::Instance().GetBattleBGEnvFile(), "battle.env");

    // A chunk the archives do not hold is logged and nothing is run; the script goes on.
    EXPECT_EQ(Run("DoFIleBuffer('data/event/none.luab') return 'on'"), "on");
    EXPECT_TRUE(errors_.Contains("Event Lua Error::data/event/none.luab not found"));
}

TEST_F(ScriptBindingsTest, FlagsPartyAndPlayerQueries) {
    // The upper bound is excluded: GetRandom(1, 2) can give nothing but 1, which fifty draws
    // confirm.
    EXPECT_EQ(Run("for i = 1, 50 do if GetRandom(1, 2) ~= 1 then return 'no' end end return 'yes'"), "yes");
    EXPECT_EQ(Run("return GetRandom(5, 5)"), "5") << "an empty range gives a";
    EXPECT_EQ(Run("return GetRandom(7, 3)"), "7");
    EXPECT_EQ(Run("return GetRandom(3.5, 4.5)"), "4") << "3.5 rounds to 4 and 4.5 to 4";

    Run("SetEventClearFlag(2, EVENT_31) SetEventClearFlag(2, EVENT_0)");
    uint32_t word = 0;
    ASSERT_TRUE(GameFlags::Instance().GetEventWord(2, &word));
    // Bits 31 and 0 together give 0x80000001, so the second call added to the word and did not
    // replace it.
    EXPECT_EQ(word, 0x80000001u);
    EXPECT_EQ(Run("return IsEventClearFlag(2, EVENT_31)"), "true");
    Run("ResetEventClearFlag(2, EVENT_0)");
    EXPECT_EQ(Run("return IsEventClearFlag(2, EVENT_0)"), "false");
    Run("SetBossClearFlag(BOSS_KALDA)");
    EXPECT_EQ(Run("return IsBossClearFlag(6)"), "true");
    EXPECT_EQ(Run("return IsBossClearFlag(BOSS_BROLLA)"), "false");

    // Bit 3 is set and then cleared while 5 stays set, leaving 1 << 5 = 32 in the mask.
    Run("SetMapReleaseFlag(MAP_FOREST, true) SetMapReleaseFlag(5, true) SetMapReleaseFlag(3, false)");
    EXPECT_EQ(GameFlags::Instance().record().mapRelease, 1u << 5) << "only bit 3 cleared";
    Run("SetMapReleaseFlag(-29, true)");  // -29 & 31 = 3
    EXPECT_EQ(Run("return IsMapReleaseFlag(3)"), "true");

    PlayerState& player = PlayerState::Instance();
    player.SetMoney(1234);
    player.SetCoinJar(7);
    player.SetEncounterType(2);
    player.SetMapNo(4);
    player.SetArea(9);
    EXPECT_EQ(Run("return CheckMoney() .. ',' .. CheckCoinJar() .. ',' .. GetMapNo() .. ',' .. GetNPCId()"),
              "1234,7,9,0") << "GetMapNo is the area";
    EXPECT_EQ(Run("return CheckBattleStatus(2)"), "true");

    PartyData& party = PartyData::Instance();
    // MIREL joins the party but gets no slot, while the slots hold ORLEN and the characters
    // following it. This separates the two queries: IsPlayerUnit asks for membership,
    // IsRegularUnit for a place in a slot.
    party.AddMember(chara::MIREL);
    for (int32_t slot = 0; slot < kPartySlotCount; ++slot) party.SetPartySlot(slot, chara::ORLEN + slot);
    EXPECT_EQ(Run("return IsPlayerUnit(MIREL)"), "true");
    EXPECT_EQ(Run("return IsPlayerUnit(VESSA)"), "false");
    EXPECT_EQ(Run("return IsRegularUnit(NIVVA)"), "true");
    EXPECT_EQ(Run("return IsRegularUnit(MIREL)"), "false");
    party.GetStatusRecord(chara::MIREL).status[4] = -1;
    EXPECT_EQ(Run("return IsAbnormalStatus(MIREL, 4)"), "true") << "a permanent ailment counts -1";
    EXPECT_EQ(Run("return IsAbnormalStatus(MIREL, 5)"), "false");
}

// A place entered through another place's zone keeps the entry position the zone set unless forced; the pending
// place is cleared in every case.
TEST_F(ScriptBindingsTest, SetPlayerPosForcedAgainstAPendingPlace) {
    PlayerState& player = PlayerState::Instance();
    ActionFieldState& field = ActionFieldState::Instance();
    field.SetPlayerPosition(kovolib::Vec3(100, 50, 0));
    field.SetPlayerMotion(kovolib::Vec3(1, 1, 0), 1);
    // A pending place of 2 stands for an arrival through a zone. The first call leaves position
    // and facing alone but uses up the pending place, so the same call repeated below does move
    // the player.
    player.SetEntryPosition(2);
    Run("SetPlayerPos(false, 5, 6, true)");
    EXPECT_EQ(field.GetPlayerPosition().x, 100.0f);
    EXPECT_EQ(field.GetFacingLeft(), 1);
    EXPECT_EQ(player.GetEntryPosition(), -1);

    Run("SetPlayerPos(false, 5, 6, true)");
    EXPECT_EQ(field.GetPlayerPosition().x, 5.0f);
    EXPECT_EQ(field.GetPlayerPosition().y, 6.0f);
    // Placing the player also stops it: the velocity was 1 before. The last argument true faces
    // right, so GetFacingLeft gives 0.
    EXPECT_EQ(field.GetPlayerVelocity().x, 0.0f);
    EXPECT_EQ(field.GetFacingLeft(), 0);

    player.SetEntryPosition(2);
    // With true as first argument the position is applied although a place is pending. The last
    // argument false turns the player to the left.
    Run("SetPlayerPos(true, 7, 8, false)");
    EXPECT_EQ(field.GetPlayerPosition().x, 7.0f);
    EXPECT_EQ(field.GetFacingLeft(), 1);
    EXPECT_EQ(player.GetEntryPosition(), -1);
}

// Records what the NPC list asks of its characters.
class NpcLog : public NpcUnits {
public:
    // The object manager creates from a pool reserved for the type, so room for n stands is set
    // aside before Spawn asks for one.
    void ReservePools(int32_t n, int32_t, int32_t) override {
        kovolib::ObjectManager::Instance().Reserve<Stand>(static_cast<uint32_t>(n));
    }
    kovolib::Object* Spawn(const NpcRecord&) override { return kovolib::ObjectManager::Instance().Create<Stand>(); }
    void HideNow(kovolib::Object&) override { log += "now "; }
    void Hide(kovolib::Object&) override { log += "hide "; }
    void Show(kovolib::Object&) override { log += "show "; }
    void SetDirection(kovolib::Object&, bool) override {}
    void SetMotion(kovolib::Object&, int32_t, bool) override {}
    std::string log;

private:
    class Stand : public kovolib::Object {
    public:
        Stand() : Object(0x800, 700, 0) {}
        void Init() override {}
        void Update() override {}
    };
};

TEST_F(ScriptBindingsTest, NpcFunctionsTakeAreaAndKindInTheirOwnOrders) {
    NpcLog units;
    NpcList& npcs = NpcList::Instance();
    npcs.SetUnits(&units);
    // The order counts here: the character is arranged first, then the pools are reserved for the
    // records, and after that the area is spawned. Hide and show have an object to act on once it
    // has been spawned.
    Run("SetNPCArrange(TOVIK, 4, 0, 0, false)");
    npcs.ReservePools();
    npcs.SpawnArea(4);
    // SetNPCHide and SetNPCShow take the area first, while SetNPCArrange and DeleteNPC take the
    // character first. A swapped pair matches no record and is ignored without touching the
    // character.
    Run("SetNPCHide(TOVIK, 4) SetNPCShow(TOVIK, 4)");  // kind first: no such pair
    EXPECT_EQ(units.log, "");
    Run("SetNPCHide(4, TOVIK) SetNPCShow(4, TOVIK)");
    EXPECT_EQ(units.log, "hide show ");
    Run("DeleteNPC(4, TOVIK)");  // area first: no such pair
    EXPECT_FALSE(npcs.GetRecords()[0].deleted);
    Run("DeleteNPC(TOVIK, 4)");
    // The record stays in the list and is marked as deleted.
    EXPECT_TRUE(npcs.GetRecords()[0].deleted);
}

// Arguments a script gets wrong are a log line each and change nothing they must not.
TEST_F(ScriptBindingsTest, OutOfRangeArgumentsAreLoggedAndHarmless) {
    struct Case {
        const char* call;
        const char* logged;
    };
    const Case cases[] = {
        {"SetEventClearFlag(13, 1)", "GameFlags::SetEventFlags"},
        {"ResetEventClearFlag(-1, 1)", "GameFlags::ClearEventFlags"},
        {"return IsEventClearFlag(40, 1)", "GameFlags::TestEventFlags"},
        {"return IsPlayerUnit(41)", "IsPlayerUnit Error::CHARA_ID 41"},
        {"return IsRegularUnit(-1)", "IsRegularUnit Error::CHARA_ID -1"},
        {"return IsAbnormalStatus(99, 0)", "IsAbnormalStatus Error::CHARA_ID 99"},
        {"return IsAbnormalStatus(ORLEN, 18)", "IsAbnormalStatus Error::status 18"},
        {"SetStandGraphic(1000)", "SetStandGraphic Error::CHARA_ID 1000"},
        {"SetNPCArrange(-5, 1, 0, 0, false)", "SetNPCArrange Error::CHARA_ID -5"},
        {"ResetMarkerData(9)", "MapData::ClearPlaceMarkers Error::place 9"},
        {"SetAreaName(64, 'x')", "MapData::SetAreaName Error::area 64"},
        {"SetAreaBGType(-1, 2)", "MapData::SetAreaBGType Error::area -1"},
        {"SetAreaSkyBGType(1e12, 2)", "MapData::SetAreaSkyBGType Error::area -2147483648"},
        {"for i = 1, 9 do SetTreasure(3, i, 0, 0, 0) end", "MapData::AddTreasure Error::area 3 holds 8"},
    };
    // The log is emptied before each case, so a line found afterwards was written by this call.
    // None of the calls may raise a Lua error either; a result starting with "error" would mean
    // the script was broken off.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        kovolib::SystemLog::Release();
        EXPECT_EQ(Run(c.call).rfind("error", 0), std::string::npos);
        EXPECT_NE(Log().find(c.logged), std::string::npos) << Log();
    }
    const GameFlags::Record& flags = GameFlags::Instance().record();
    // The calls with places 13, -1 and 40 must not reach any stored word, neither the event words
    // nor what lies beside them.
    EXPECT_EQ(flags.mapRelease, 0u) << "word 13 would have been the map-release mask";
    for (uint32_t w : flags.eventWords) EXPECT_EQ(w, 0u);
    EXPECT_EQ(NpcList::Instance().GetCount(), 0u);
    EXPECT_FALSE(GraphicsRegistry::Instance().IsRegistered(1000));
    // Nine treasures were offered to area 3 and the ninth was refused.
    EXPECT_EQ(MapData::Instance().GetTreasures().size(), 8u);

    // Where a string is read, anything but a string or a number is ""; a cut at 63 bytes keeps two-byte
    // characters whole ("\x82\xa0" is one).
    ActionFieldState::Instance().SetTelopFile("old");
    Run("SetTelopFile(nil) SetAreaName(1, {}) SetActionBGEnvFile(12)");
    EXPECT_EQ(ActionFieldState::Instance().GetTelopFile(), "");
    EXPECT_EQ(ActionFieldState::Instance().GetActionBGEnvFile(), "12");
    // 62 letters and one two-byte character make 64 bytes. A plain cut at 63 would keep half of
    // the character, so it is dropped whole and 62 letters remain. With the extra 'b' the text is
    // 65 bytes and is cut at the same point.
    const std::string longName = std::string(62, 'a') + "\x82\xa0";
    // The string is handed over as a Lua global, which spares writing its raw bytes into the
    // chunk's source.
    lua_pushstring(L_, longName.c_str());
    lua_setglobal(L_, "longName");
    Run("SetAreaName(1, longName) SetAreaName(2, longName .. 'b') "
        "SetAreaChangeArrange(1, 1, false, 2, longName, 0, 0, 0, 0, 0, 0, 0, 0, 0)");
    PlayerState::Instance().SetArea(1);
    EXPECT_EQ(MapData::Instance().GetAreaName(), std::string(62, 'a'));
    EXPECT_EQ(MapData::Instance().GetAreaChanges().at(0).prompt, std::string(62, 'a'));
    PlayerState::Instance().SetArea(2);
    EXPECT_EQ(MapData::Instance().GetAreaName(), std::string(62, 'a'));
}

// Numbers a script gives where the game takes a position, size, angle or rate: NaN counts as 0, and infinities
// and values beyond a million units either way are held to that bound, each logged with the function and the
// argument; the numbers of real places pass as they are.
TEST_F(ScriptBindingsTest, NonFiniteAndHugeNumbersAreHeldInsideTheField) {
    ActionFieldState& field = ActionFieldState::Instance();
    // The bound itself passes silently: 1000000 is kept without a warning, 1000001 is held and
    // logged. Argument numbers count from 1 and include the leading boolean, so x is argument 2
    // and y is 3. The logged name is the one used in the call, hence "f" for the local alias.
    const struct {
        const char* call;
        kovolib::Vec3 position;
        const char* logged;  // "" for none
    } cases[] = {
        {"SetPlayerPos(true, -999.5, 1000000)", {-999.5f, 1000000.0f, 0.0f}, ""},
        {"SetPlayerPos(true, 0/0, 5)", {0.0f, 5.0f, 0.0f}, "SetPlayerPos Warning::argument 2 "},
        {"SetPlayerPos(true, 5, -1e38)", {5.0f, -1000000.0f, 0.0f},
         "SetPlayerPos Warning::argument 3 -1e+38 is outside -1000000..1000000; -1000000 is used"},
        {"SetPlayerPos(true, math.huge, 1000001)", {1000000.0f, 1000000.0f, 0.0f},
         "SetPlayerPos Warning::argument 3 1000001 is outside"},
        {"local f = SetPlayerPos f(true, 1e300, 0)", {1000000.0f, 0.0f, 0.0f}, "f Warning::argument 2 1e+300"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.call);
        kovolib::SystemLog::Release();
        EXPECT_EQ(Run(c.call), "");
        EXPECT_EQ(field.GetPlayerPosition(), c.position);
        if (*c.logged)
            EXPECT_NE(Log().find(c.logged), std::string::npos) << Log();
        else
            EXPECT_EQ(Log().find("Warning"), std::string::npos) << Log();
    }
    // The same rule holds in the functions that place treasures and characters: NaN becomes 0 and
    // the huge values stop at the bound on their own side.
    Run("SetTreasure(1, 40, 0/0, 1e30, -1e30) SetNPCArrange(LORME, 1, -math.huge, 2, false)");
    EXPECT_EQ(MapData::Instance().GetTreasures().at(0).position, kovolib::Vec3(0.0f, 1000000.0f, -1000000.0f));
    EXPECT_EQ(NpcList::Instance().GetRecords().at(0).x, -1000000.0f);
}

// Scripts come from data: neither a map script that runs the shell and writes a file nor any other
// gets at files, the shell or code that loads unchecked; what the game's scripts use stays.
TEST_F(ScriptBindingsTest, ScriptsFromDataReachNeitherFilesNorTheShell) {
    testsupport::TempDir dir;
    const std::string shell = dir.File("shell_ran"), written = dir.File("file_written");
    Mount({{"data/event/event_tesmar.luab",
            datatest::ToBytes("os.execute('touch " + shell + "')\nio.open('" + written + "', 'w'):write('x')\n")}});
    // True although the chunk fails: it was found and started, and its error goes to the log. It
    // already stops at os.execute, since `os` is nil, so the line with `io` is not reached and
    // that name is checked in the loop below.
    EXPECT_TRUE(RunArchiveChunk("data/event/event_tesmar.luab", "MapData Lua Error::"));
    EXPECT_FALSE(std::filesystem::exists(shell));
    EXPECT_FALSE(std::filesystem::exists(written));
    EXPECT_NE(Log().find("MapData Lua Error::"), std::string::npos);

    for (const char* name : {"os", "io", "debug", "package", "require", "module", "dofile", "loadfile", "load",
                             "loadstring", "newproxy"})
        EXPECT_EQ(Run(std::string("return type(") + name + ")"), "nil") << name;
    for (const char* name : {"string.format", "string.rep", "table.concat", "table.insert", "math.floor", "pcall",
                             "coroutine.wrap", "setmetatable", "tostring", "ipairs"})
        EXPECT_EQ(Run(std::string("return type(") + name + ")"), "function") << name;
    // xpcall, whose handler now runs after the failed call, gives Lua's results.
    EXPECT_EQ(Run("local ok, a, b = xpcall(function() return 1, 2 end, error) return tostring(ok) .. a .. b"),
              "true12");
    // Level 0 keeps error() from putting a position in front of the message, so the handler
    // receives just 'x' and returns 'x!'.
    EXPECT_EQ(Run("local ok, m = xpcall(function() error('x', 0) end, function(e) return e .. '!' end) "
                  "return tostring(ok) .. m"),
              "falsex!");
}

// One call from the game into the scripts, with the chunks it runs, is bounded in instructions and memory: a chunk
// that never ends, however it hides its loop, is stopped and logged as the game logs any error a chunk raises,
// and the state takes the next chunk as before. A chunk of some eight million instructions still runs to its end.
TEST_F(ScriptBindingsTest, AScriptCallThatNeverEndsIsStoppedAndTheGameGoesOn) {
    // Each chunk tries another way round the limit. A pcall or xpcall in a loop would catch the
    // stop and go on, a coroutine runs on a stack of its own, and an endless tail call never
    // overflows the stack. The chunk run by DoFIleBuffer must take its caller down too, so `spin`
    // stays unset. The last two exhaust memory, one by many small tables and the other by a single
    // request of 2^30 bytes.
    const struct {
        const char* chunk;
        const char* logged;
    } cases[] = {
        {"while true do end", "script stopped after"},
        {"while true do pcall(function() while true do end end) end", "script stopped after"},
        {"while true do pcall(coroutine.wrap(function() while true do end end)) end", "script stopped after"},
        {"while true do xpcall(function() while true do end end, function() while true do end end) end",
         "script stopped after"},
        {"local function f() return f() end f()", "script stopped after"},
        {"DoFIleBuffer('data/event/loop.luab') spin = 'on'", "script stopped after"},
        {"local t = {} for i = 1, 1e9 do t[i] = {} end", "not enough memory"},
        {"local s = string.rep('x', 2 ^ 30)", "not enough memory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chunk);
        kovolib::SystemLog::Release();
        Mount({{"data/event/loop.luab", datatest::ToBytes("while true do end")},
               {"data/event/spin.luab", datatest::ToBytes(c.chunk)}});
        EXPECT_TRUE(RunArchiveChunk("data/event/spin.luab", "MapData Lua Error::"));
        const std::string log = Log();
        // The search for the reason starts at the game's prefix, so the text must follow it and
        // not merely occur somewhere in the log.
        const size_t at = log.find("MapData Lua Error::");
        ASSERT_NE(at, std::string::npos) << log;
        EXPECT_NE(log.find(c.logged, at), std::string::npos) << log;
        EXPECT_EQ(Run("return spin"), "") << "the chunk went on after its DoFIleBuffer";
        EXPECT_EQ(lua_gettop(L_), 0);
        // Frees what the stopped chunk left behind, so the memory limit has room again and the
        // simple chunk after it shows that the state is still usable.
        Run("collectgarbage()");
        EXPECT_EQ(Run("return 6 * 7"), "42");
    }

    // The field's event check, asked at every area entry and talk, is bounded the same way and reported as
    // its errors are.
    Run("function EventCheck() while true do end end");
    // A check that is stopped counts as no event: the call returns false and nothing is started.
    EXPECT_FALSE(EventState::Instance().CheckOnEnter());
    EXPECT_TRUE(errors_.Contains("EventCheck Lua Error::script stopped after 50000000 instructions")) << Log();
    EXPECT_FALSE(EventState::Instance().IsRunning());

    // Two million turns of about four instructions each stay well below the 50 million allowed.
    // The expected total is 2000000 * 2000001 / 2 = 2000001000000, which is reached only if the
    // loop runs to its last turn.
    Mount({{"data/event/long.luab",
            datatest::ToBytes("total = 0 for i = 1, 2000000 do total = total + i end")}});
    EXPECT_TRUE(RunArchiveChunk("data/event/long.luab", "MapData Lua Error::"));
    EXPECT_EQ(Run("return string.format('%.0f', total)"), "2000001000000");
}

}  // namespace

namespace {

// The nine map scripts the data tool writes load and run against the registered functions without an error.
TEST_F(ScriptBindingsTest, TheDataToolsMapScriptsRunCleanly) {
    datatest::MountTree(datatest::GeneratedTree());
    for (int32_t place = 0; place < kPlaceCount; ++place) {
        SCOPED_TRACE(place);
        kovolib::SystemLog::Release();
        // Removes the previous place's function. Otherwise a script that defines no EventCheck
        // would pass on the one left in the shared state.
        Run("EventCheck = nil");
        EXPECT_TRUE(RunArchiveChunk(GetMapScriptPath(place), "MapData Lua Error::"));
        EXPECT_EQ(Log().find("Lua Error"), std::string::npos) << Log();
        EXPECT_EQ(Run("return type(EventCheck)"), "function");
    }
    // Checked once after the loop: the log is emptied for each place, while the captured reports
    // cover all of them.
    EXPECT_TRUE(errors_.reports().empty());
}

}  // namespace
