#pragma once
// The event script state: Lua 5.1 with its standard libraries, made once at start-up and kept in the SystemHub.
// math.random and math.randomseed use the game's seedable stand-in for the C library generator (CRand).
struct lua_State;

namespace palvo {

// Creates the state, registers the game's script functions and constants and stores it with
// SystemHub::SetLuaState. Null (logged) when the state cannot be made.
lua_State* SetupEventLua();
// Closes the state the SystemHub holds, if any, and clears it there.
void CloseEventLua();

}  // namespace palvo
