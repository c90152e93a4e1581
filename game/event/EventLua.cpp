#include "game/event/EventLua.h"

#include <cmath>
#include <cstdlib>
#include <iterator>

extern "C" {
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>
}

#include "engine/assets/ArchiveManager.h"
#include "engine/base/Random.h"
#include "engine/base/ReportError.h"
#include "engine/base/SystemLog.h"
#include "game/SystemHub.h"
#include "game/data/CharaId.h"
#include "game/event/EventLuaBindings.h"

namespace palvo {
namespace {

// Lua's math.random draws from the C library's generator, which nothing seeds, so every run would give the
// scripts the same numbers. It draws from the game's stand-in for that generator instead (15 bits, as the
// scripts were written for), which the start-up seeds from the clock with the game's other generator and
// tests and replays seed at will. The results keep Lua's own forms and argument checks.
int MathRandom(lua_State* L) {
    const lua_Number r =
        static_cast<lua_Number>(kovolib::CRand() % kovolib::kCRandMax) / static_cast<lua_Number>(kovolib::kCRandMax);
    switch (lua_gettop(L)) {
        case 0:
            lua_pushnumber(L, r);
            break;
        case 1: {
            const int u = luaL_checkint(L, 1);
            luaL_argcheck(L, 1 <= u, 1, "interval is empty");
            lua_pushnumber(L, std::floor(r * u) + 1);
            break;
        }
        case 2: {
            const int l = luaL_checkint(L, 1);
            const int u = luaL_checkint(L, 2);
            luaL_argcheck(L, l <= u, 2, "interval is empty");
            lua_pushnumber(L, std::floor(r * (u - l + 1)) + l);
            break;
        }
        default:
            return luaL_error(L, "wrong number of arguments");
    }
    return 1;
}

int MathRandomSeed(lua_State* L) {
    kovolib::CSrand(static_cast<uint32_t>(luaL_checkint(L, 1)));
    return 0;
}

struct Function {
    const char* name;
    lua_CFunction function;
};

// In the order they are registered.
constexpr Function kFunctions[] = {
    {"DoFIleBuffer", lua_bind::DoFIleBuffer},
    {"GetRandom", lua_bind::GetRandom},
    {"IsPlayerUnit", lua_bind::IsPlayerUnit},
    {"IsRegularUnit", lua_bind::IsRegularUnit},
    {"IsBossClearFlag", lua_bind::IsBossClearFlag},
    {"IsEventClearFlag", lua_bind::IsEventClearFlag},
    {"IsGetItem", lua_bind::IsGetItem},
    {"CheckMoney", lua_bind::CheckMoney},
    {"IsMapReleaseFlag", lua_bind::IsMapReleaseFlag},
    {"CheckBattleStatus", lua_bind::CheckBattleStatus},
    {"SetBossClearFlag", lua_bind::SetBossClearFlag},
    {"SetEventClearFlag", lua_bind::SetEventClearFlag},
    {"ResetEventClearFlag", lua_bind::ResetEventClearFlag},
    {"SetMapReleaseFlag", lua_bind::SetMapReleaseFlag},
    {"ResetMarkerData", lua_bind::ResetMarkerData},
    {"IsAbnormalStatus", lua_bind::IsAbnormalStatus},
    {"CheckCoinJar", lua_bind::CheckCoinJar},
    {"SetEventFileName", lua_bind::SetEventFileName},
    {"SetPlayerPos", lua_bind::SetPlayerPos},
    {"SetNPCArrange", lua_bind::SetNPCArrange},
    {"SetNPCShow", lua_bind::SetNPCShow},
    {"SetNPCHide", lua_bind::SetNPCHide},
    {"DeleteNPC", lua_bind::DeleteNPC},
    {"SetStandGraphic", lua_bind::SetStandGraphic},
    {"SetEnemyArrange", lua_bind::SetEnemyArrange},
    {"SetWallArrange", lua_bind::SetWallArrange},
    {"SetAreaChangeArrange", lua_bind::SetAreaChangeArrange},
    {"DeleteCollideObject", lua_bind::DeleteCollideObject},
    {"DeleteAreaChangeObject", lua_bind::DeleteAreaChangeObject},
    {"SetCameraLimit", lua_bind::SetCameraLimit},
    {"SetTreasure", lua_bind::SetTreasure},
    {"SetGimmick", lua_bind::SetGimmick},
    {"SetObstacle", lua_bind::SetObstacle},
    {"SetAreaName", lua_bind::SetAreaName},
    {"SetAreaSkyBGType", lua_bind::SetAreaSkyBGType},
    {"SetAreaDistantBGType", lua_bind::SetAreaDistantBGType},
    {"SetAreaBGType", lua_bind::SetAreaBGType},
    {"GetNPCId", lua_bind::GetNPCId},
    {"GetMapNo", lua_bind::GetMapNo},
    {"SetEventText", lua_bind::SetEventText},
    {"SetTelopFile", lua_bind::SetTelopFile},
    {"SetActionBGEnvFile", lua_bind::SetActionBGEnvFile},
    {"SetBattleBGEnvFile", lua_bind::SetBattleBGEnvFile},
};
static_assert(std::size(kFunctions) == 43);

struct Constant {
    const char* name;
    double value;
};

// In the order they are registered: the party's characters in the order the scripts know them, then the rest
// of the character table, boss bits, event bits, places and field-enemy AI kinds.
constexpr Constant kConstants[] = {
    {"RES_BUFFER", 1},
    {"SYSTEM", chara::SYSTEM},
    {"ORLEN", chara::ORLEN},
    {"VESSA", chara::VESSA},
    {"MIREL", chara::MIREL},
    {"QUILLA", chara::QUILLA},
    {"FENNA", chara::FENNA},
    {"PIMBA", chara::PIMBA},
    {"NIVVA", chara::NIVVA},
    {"OSSIA", chara::OSSIA},
    {"ENEMY_NONE", chara::ENEMY_NONE},
    {"SKARVEL", chara::SKARVEL},
    {"DRUSA", chara::DRUSA},
    {"KALDA", chara::KALDA},
    {"BROLLA", chara::BROLLA},
    {"LAPPI", chara::LAPPI},
    {"HIGHFAIRY", chara::HIGHFAIRY},
    {"ONDRA", chara::ONDRA},
    {"HARRA", chara::HARRA},
    {"KELVA", chara::KELVA},
    {"TUBBA", chara::TUBBA},
    {"FAIRY", chara::FAIRY},
    {"FAIRY2", chara::FAIRY2},
    {"FAIRY3", chara::FAIRY3},
    {"HIGHFAIRY2", chara::HIGHFAIRY2},
    {"GHOST", chara::GHOST},
    {"GHOST2", chara::GHOST2},
    {"ZIRA", chara::ZIRA},
    {"ZIRA2", chara::ZIRA2},
    {"NOCTA", chara::NOCTA},
    {"NOCTA2", chara::NOCTA2},
    {"BRISS", chara::BRISS},
    {"BRISS2", chara::BRISS2},
    {"FUZZBALL", chara::FUZZBALL},
    {"CROW", chara::CROW},
    {"DUMMY", chara::DUMMY},
    {"LORME", chara::LORME},
    {"TOVIK", chara::TOVIK},
    {"RASMOL", chara::RASMOL},
    {"RAVELL", chara::RAVELL},
    {"MEDRA", chara::MEDRA},
    {"HELVE", chara::HELVE},
    {"BOSS_VESS_MIR", 1},
    {"BOSS_KALDA", 2},
    {"BOSS_HIGHFAIRY", 4},
    {"BOSS_DRUSA", 8},
    {"BOSS_HARRA", 16},
    {"BOSS_ONDRA", 32},
    {"BOSS_KELVA", 64},
    {"BOSS_BROLLA", 128},
    {"EVENT_0", 1},
    {"EVENT_1", 2},
    {"EVENT_2", 4},
    {"EVENT_3", 8},
    {"EVENT_4", 16},
    {"EVENT_5", 32},
    {"EVENT_6", 64},
    {"EVENT_7", 128},
    {"EVENT_8", 256},
    {"EVENT_9", 512},
    {"EVENT_10", 1024},
    {"EVENT_11", 2048},
    {"EVENT_12", 4096},
    {"EVENT_13", 8192},
    {"EVENT_14", 16384},
    {"EVENT_15", 32768},
    {"EVENT_16", 65536},
    {"EVENT_17", 131072},
    {"EVENT_18", 262144},
    {"EVENT_19", 524288},
    {"EVENT_20", 1048576},
    {"EVENT_21", 2097152},
    {"EVENT_22", 4194304},
    {"EVENT_23", 8388608},
    {"EVENT_24", 16777216},
    {"EVENT_25", 33554432},
    {"EVENT_26", 67108864},
    {"EVENT_27", 134217728},
    {"EVENT_28", 268435456},
    {"EVENT_29", 536870912},
    {"EVENT_30", 1073741824},
    {"EVENT_31", -2147483648.0},  // the sign bit of the 32-bit word
    {"MAP_OSTWEN", 0},
    {"MAP_VILLAGE", 1},
    {"MAP_TESMAR", 2},
    {"MAP_FOREST", 3},
    {"MAP_MISTLAKE", 4},
    {"MAP_BAMBOO", 5},
    {"MAP_DRAVEL", 6},
    {"MAP_SUNFARM", 7},
    {"MAP_QUENDAL", 8},
    {"MAP_MINIGAME_RANK_B", 10},  // names no place
    {"AI_NONE", 0},
    {"AI_X_MOVE", 1},
    {"AI_Y_MOVE", 2},
    {"AI_X_HOMING", 3},
    {"AI_Y_HOMING", 4},
    {"AI_FLOAT", 5},
    {"AI_FLOAT_HOMING", 6},
    {"AI_JUMP", 7},
    {"AI_STRAIGHT", 8},
};
static_assert(std::size(kConstants) == 101);

// What one script call may do. A map script declares its place in a few hundred instructions, in a state of
// some 50 KB; a chunk that goes on far beyond that (a tenth of a second of looping, or growing without end) is
// stopped with an error, as a script error is, instead of holding the game (and with it its message loop, so it
// could not even be closed) for good.
constexpr int kHookInterval = 1000;              // instructions between two looks at the count
constexpr int64_t kInstructionLimit = 50000000;  // per call from the game, the chunks it runs included
constexpr size_t kMemoryLimit = 64u << 20;       // bytes the state may hold while a call runs

// One script state at a time (SetupEventLua closes the previous one), run on the main thread only.
struct CallBounds {
    lua_State* main = nullptr;
    int depth = 0;  // nested calls: a script's DoFIleBuffer runs its chunk within the caller's bound
    int64_t instructionsLeft = 0;
};
CallBounds g_bounds;

// The bytes a state holds; its allocator's own word, freed with it.
struct ScriptMemory {
    size_t held = 0;
};

void CountHook(lua_State* L, lua_Debug* ar) {
    if (ar->event != LUA_HOOKCOUNT || g_bounds.depth == 0) return;
    g_bounds.instructionsLeft -= kHookInterval;
    if (g_bounds.instructionsLeft > 0) return;
    // From here every instruction raises the error again, so a script's own pcall cannot catch it and go on;
    // coroutines get the same through the thread that resumes them.
    lua_sethook(L, CountHook, LUA_MASKCOUNT, 1);
    if (g_bounds.main && g_bounds.main != L) lua_sethook(g_bounds.main, CountHook, LUA_MASKCOUNT, 1);
    luaL_error(L, "script stopped after %d instructions", static_cast<int>(kInstructionLimit));
}

// Growth beyond the limit is refused only while a script runs: outside a call the game's own pushes must
// never fail (they are unprotected). A refusal raises Lua's memory error inside the call.
void* BoundedAlloc(void* word, void* block, size_t oldSize, size_t newSize) {
    ScriptMemory& memory = *static_cast<ScriptMemory*>(word);
    const size_t had = block ? oldSize : 0;
    if (newSize == 0) {
        std::free(block);
        memory.held -= had;
        return nullptr;
    }
    if (newSize > had && g_bounds.depth > 0 && memory.held - had + newSize > kMemoryLimit) return nullptr;
    void* grown = std::realloc(block, newSize);
    if (grown) memory.held = memory.held - had + newSize;
    return grown;
}

// xpcall with its handler called once the failed call has unwound, as a plain protected call the bound counts.
// Lua's own xpcall calls the handler inside the error, and an error the count hook raises leaves hooks off
// there: the handler would run unbounded. The results are xpcall's: true and the function's results, or false
// and what the handler returns (or the handler's own error).
int BoundedXpcall(lua_State* L) {
    luaL_checkany(L, 2);
    lua_settop(L, 2);
    lua_pushvalue(L, 1);
    if (lua_pcall(L, 0, LUA_MULTRET, 0) == 0) {
        const int results = lua_gettop(L) - 2;
        lua_pushboolean(L, 1);
        lua_replace(L, 1);
        lua_remove(L, 2);
        return results + 1;
    }
    lua_pushboolean(L, 0);
    lua_replace(L, 1);
    lua_pcall(L, 1, 1, 0);
    return 2;
}

// Scripts read from data get the base functions, string, table and math: what the game's scripts need. Not
// the libraries that reach files, the shell or the interpreter (io, os, package, debug), nor the base functions
// that load files or code (precompiled code included) or make userdata whose finalisers would run outside
// every bound.
void OpenScriptLibraries(lua_State* state) {
    constexpr lua_CFunction kLibraries[] = {luaopen_base, luaopen_table, luaopen_string, luaopen_math};
    for (lua_CFunction open : kLibraries) {
        lua_pushcfunction(state, open);
        lua_call(state, 0, 0);
    }
    for (const char* name : {"dofile", "loadfile", "load", "loadstring", "newproxy"}) {
        lua_pushnil(state);
        lua_setfield(state, LUA_GLOBALSINDEX, name);
    }
    lua_pushcfunction(state, BoundedXpcall);
    lua_setfield(state, LUA_GLOBALSINDEX, "xpcall");
}

}  // namespace

int CallScript(lua_State* L, int nargs, int nresults) {
    if (g_bounds.depth == 0) {
        // Lua collects no garbage when an allocation fails, so what an earlier call left uncollected would count
        // against this one: a state well filled is collected whole first.
        void* word = nullptr;
        if (lua_getallocf(L, &word) == BoundedAlloc && static_cast<ScriptMemory*>(word)->held > kMemoryLimit / 2)
            lua_gc(L, LUA_GCCOLLECT, 0);
        g_bounds.instructionsLeft = kInstructionLimit;
        // Also undoes the every-instruction hook a stopped call left.
        if (g_bounds.main) lua_sethook(g_bounds.main, CountHook, LUA_MASKCOUNT, kHookInterval);
        if (L != g_bounds.main) lua_sethook(L, CountHook, LUA_MASKCOUNT, kHookInterval);
    }
    ++g_bounds.depth;
    const int status = lua_pcall(L, nargs, nresults, 0);
    --g_bounds.depth;
    return status;
}

lua_State* SetupEventLua() {
    CloseEventLua();
    auto* memory = new ScriptMemory();
    lua_State* state = lua_newstate(BoundedAlloc, memory);
    if (!state) {
        delete memory;
        kovolib::SystemLog::Instance().Printf("%s", "###Error::SetupEventLua no script state");
        return nullptr;
    }
    g_bounds.main = state;
    // Coroutines take their hook from the thread that makes them.
    lua_sethook(state, CountHook, LUA_MASKCOUNT, kHookInterval);
    OpenScriptLibraries(state);
    lua_getglobal(state, "math");
    lua_pushcfunction(state, MathRandom);
    lua_setfield(state, -2, "random");
    lua_pushcfunction(state, MathRandomSeed);
    lua_setfield(state, -2, "randomseed");
    lua_pop(state, 1);
    for (const Function& f : kFunctions) {
        lua_pushcclosure(state, f.function, 0);
        lua_setfield(state, LUA_GLOBALSINDEX, f.name);
    }
    for (const Constant& c : kConstants) {
        lua_pushnumber(state, c.value);
        lua_setfield(state, LUA_GLOBALSINDEX, c.name);
    }
    SystemHub::Instance().SetLuaState(state);
    return state;
}

void CloseEventLua() {
    SystemHub& hub = SystemHub::Instance();
    if (lua_State* state = hub.GetLuaState()) {
        hub.SetLuaState(nullptr);
        void* memory = nullptr;
        const lua_Alloc alloc = lua_getallocf(state, &memory);
        lua_close(state);
        if (alloc == BoundedAlloc) delete static_cast<ScriptMemory*>(memory);
        if (g_bounds.main == state) g_bounds.main = nullptr;
    }
}

bool RunArchiveChunk(const std::string& path, const char* errorPrefix) {
    return RunArchiveChunkIn(SystemHub::Instance().GetLuaState(), path, errorPrefix);
}

bool RunArchiveChunkIn(lua_State* state, const std::string& path, const char* errorPrefix) {
    if (!state) {
        kovolib::SystemLog::Instance().Printf("%s%s: no script state", errorPrefix, path.c_str());
        return false;
    }
    int32_t size = 0;
    const uint8_t* bytes = kovolib::ArchiveManager::Instance().GetFile(path, &size);
    // A path the archives do not hold has no bytes to load.
    if (!bytes) {
        kovolib::ReportError("Error", std::string(errorPrefix) + path + " not found");
        return false;
    }
    // Lua's loader also takes precompiled chunks (any chunk whose first byte is the binary signature's) and runs
    // them unchecked, so damaged or planted bytecode could corrupt the state: only source scripts are taken.
    if (size > 0 && bytes[0] == static_cast<uint8_t>(LUA_SIGNATURE[0])) {
        kovolib::ReportError("Error", std::string(errorPrefix) + path + ": precompiled chunk refused");
        return false;
    }
    const int top = lua_gettop(state);
    const bool loaded =
        luaL_loadbuffer(state, reinterpret_cast<const char*>(bytes), static_cast<size_t>(size), path.c_str()) == 0;
    if (!loaded) {
        const char* message = lua_tostring(state, -1);
        kovolib::ReportError("Error", std::string(errorPrefix) + (message ? message : path));
    } else if (CallScript(state, 0, LUA_MULTRET) != 0) {
        const char* message = lua_tostring(state, -1);
        kovolib::SystemLog::Instance().Printf("%s%s", errorPrefix, message ? message : path.c_str());
    }
    lua_settop(state, top);
    return loaded;
}

}  // namespace palvo
