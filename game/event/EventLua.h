#pragma once
// The event script state: Lua 5.1 with the base functions (without those that load files or code), string,
// table and math, the game's 43 script functions and 101 number constants (characters, boss and event flag
// bits, places, field-enemy AI kinds), made once at start-up and kept in the SystemHub. Scripts come from data,
// so they reach neither files nor the shell, and each call into them is bounded (CallScript). math.random and
// math.randomseed use the game's seedable stand-in for the C library generator (CRand). The functions live in
// game/event/EventLua*.cpp, one file per group.
#include <string>

struct lua_State;

namespace palvo {

// Creates the state, registers the game's script functions and constants and stores it with
// SystemHub::SetLuaState. Null (logged) when the state cannot be made.
lua_State* SetupEventLua();
// Closes the state the SystemHub holds, if any, and clears it there.
void CloseEventLua();

// lua_pcall with no message handler, bounded: a call from the game (the chunks and functions it runs
// included) that goes on for tens of millions of instructions is stopped with the error "script stopped after
// <n> instructions", and one that makes the state hold more than 64 MB with Lua's memory error. Either comes
// back as the status and message of any error raised in the call. For the state SetupEventLua made.
int CallScript(lua_State* L, int nargs, int nresults);

// Takes the chunk at the archive path and runs it protected, with no arguments, in the SystemHub's state; the
// stack is back at its height afterwards. A chunk that is missing or does not load is reported as
// "<errorPrefix><reason>" (caption "Error"), and so is a precompiled chunk, which is never run; an error raised
// while it runs is only logged. True when the chunk loaded and so ran.
bool RunArchiveChunk(const std::string& path, const char* errorPrefix);
// The same in the given state or thread (a script function running the chunk in its caller's thread).
bool RunArchiveChunkIn(lua_State* state, const std::string& path, const char* errorPrefix);

}  // namespace palvo
