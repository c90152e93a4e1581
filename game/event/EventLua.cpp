#include "game/event/EventLua.h"

#include <cmath>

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

}  // namespace

lua_State* SetupEventLua() {
    CloseEventLua();
    lua_State* state = luaL_newstate();
    if (!state) {
        kovolib::SystemLog::Instance().Printf("%s", "###Error::SetupEventLua no script state");
        return nullptr;
    }
    luaL_openlibs(state);
    lua_getglobal(state, "math");
    lua_pushcfunction(state, MathRandom);
    lua_setfield(state, -2, "random");
    lua_pushcfunction(state, MathRandomSeed);
    lua_setfield(state, -2, "randomseed");
    lua_pop(state, 1);
    // The game's script functions and number constants are registered here, with the event interpreter.
    SystemHub::Instance().SetLuaState(state);
    return state;
}

void CloseEventLua() {
    SystemHub& hub = SystemHub::Instance();
    if (lua_State* state = hub.GetLuaState()) {
        hub.SetLuaState(nullptr);
        lua_close(state);
    }
}

bool RunArchiveChunk(const std::string& path, const char* errorPrefix) {
    lua_State* state = SystemHub::Instance().GetLuaState();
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
    } else if (lua_pcall(state, 0, LUA_MULTRET, 0) != 0) {
        const char* message = lua_tostring(state, -1);
        kovolib::SystemLog::Instance().Printf("%s%s", errorPrefix, message ? message : path.c_str());
    }
    lua_settop(state, top);
    return loaded;
}

}  // namespace palvo
