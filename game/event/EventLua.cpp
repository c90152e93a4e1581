#include "game/event/EventLua.h"

extern "C" {
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>
}

#include "engine/assets/ArchiveManager.h"
#include "engine/base/ReportError.h"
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
