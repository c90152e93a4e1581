#include "game/event/EventLua.h"

extern "C" {
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>
}

#include "engine/base/SystemLog.h"
#include "game/SystemHub.h"

namespace palvo {

lua_State* SetupEventLua() {
    CloseEventLua();
    lua_State* state = luaL_newstate();
    if (!state) {
        kovolib::SystemLog::Instance().Printf("%s", "###Error::SetupEventLua no script state");
        return nullptr;
    }
    luaL_openlibs(state);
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
