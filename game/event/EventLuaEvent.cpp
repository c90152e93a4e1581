// Script functions: further chunks from the archives, and the event interpreter's text and talk partner.
extern "C" {
#include <lua.h>
}

#include "game/event/EventLua.h"
#include "game/event/EventLuaArgs.h"
#include "game/event/EventLuaBindings.h"
#include "game/event/EventState.h"

namespace palvo::lua_bind {

using namespace lua_args;

int DoFIleBuffer(lua_State* L) {
    RunArchiveChunkIn(L, String(L, 1), "Event Lua Error::");
    return NoResult(L);
}

int SetEventFileName(lua_State* L) {
    const std::string path = String(L, 1);
    lua_settop(L, 0);
    EventState::Instance().RunLuaFile(path);
    return NoResult(L);
}

int GetNPCId(lua_State* L) { return IntResult(L, EventState::Instance().GetTalkId()); }

int SetEventText(lua_State* L) {
    EventState::Instance().LoadText(String(L, 1));
    return NoResult(L);
}

}  // namespace palvo::lua_bind
