#include "game/event/EventLua.h"

#include <cmath>

extern "C" {
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>
}

#include "engine/base/Random.h"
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

}  // namespace palvo
