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
    std::string result = (ok ? "" : "error: ") + std::string(text ? text : "");
    palvo::CloseEventLua();
    return result;
}

int WriteChunk(lua_State*, const void* data, size_t size, void* out) {
    auto* bytes = static_cast<std::vector<uint8_t>*>(out);
    bytes->insert(bytes->end(), static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + size);
    return 0;
}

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
    EXPECT_NE(RunScript(3, "return math.random(0)").find("interval is empty"), std::string::npos);
    EXPECT_NE(RunScript(3, "return math.random(5, 4)").find("interval is empty"), std::string::npos);
    EXPECT_NE(RunScript(3, "return math.random(1, 2, 3)").find("wrong number of arguments"), std::string::npos);
}

// A chunk in the archives runs from source; the same chunk precompiled (which Lua's loader would run unchecked)
// is refused with a report and never runs.
TEST(EventLua, ArchiveChunksRunFromSourceOnlyNeverPrecompiled) {
    lua_State* L = palvo::SetupEventLua();
    ASSERT_NE(L, nullptr);
    const std::string source = "ran = (ran or 0) + 1";
    std::vector<uint8_t> compiled;
    ASSERT_EQ(luaL_loadstring(L, source.c_str()), 0);
    lua_dump(L, WriteChunk, &compiled);
    lua_pop(L, 1);

    kovolib::ArchiveWriter writer;
    writer.Add("script/plain.lua", source);
    writer.Add("script/compiled.lua", compiled);
    const std::vector<uint8_t> archive = writer.Build();
    auto& archives = kovolib::ArchiveManager::Instance();
    archives.ReleaseAll();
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
    EXPECT_EQ(lua_gettop(L), 0);

    archives.ReleaseAll();
    palvo::CloseEventLua();
}
