#pragma once
// How the game's script functions read their arguments, by stack index from 1. No function checks types or
// counts: a value of the wrong type reads as 0, 0.0, false or "".
#include <cstdint>
#include <string>

struct lua_State;

namespace palvo {

// A script number as the game's integer: rounded to the nearest, ties to the even neighbour (the scripts were
// written for a machine whose conversion rounds so, where this platform's Lua truncates); a value outside the
// 32-bit range, or not a number, gives -2147483648 as that machine did.
int32_t LuaNumberToInt(double value);

namespace lua_args {

// A number or numeric string, rounded by LuaNumberToInt; anything else 0.
int32_t Int(lua_State* L, int index);
// A number or numeric string; anything else 0.0. Every such argument is a position, size, angle or rate in a
// field: NaN becomes 0 and a value beyond kMaxFieldCoordinate either way that bound, logged with the function
// and the argument ("<function> Warning::argument <index> ...").
float Float(lua_State* L, int index);
// nil and false are false.
bool Bool(lua_State* L, int index);
// A string, or a number as its text; anything else "". The text ends at its first zero byte.
std::string String(lua_State* L, int index);

// True for a CHARA_ID 0..40; otherwise logs "<function> Error::CHARA_ID <id>" and is false.
bool CheckCharaId(const char* function, int32_t id);

// The function's part of the stack emptied, then its result pushed; the count of results.
int NoResult(lua_State* L);
int IntResult(lua_State* L, int32_t value);
int BoolResult(lua_State* L, bool value);

}  // namespace lua_args
}  // namespace palvo
