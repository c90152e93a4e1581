/*
 * Reads script arguments from the Lua stack and leaves results on it for the caller. The readers
 * pop nothing, so a function may read its arguments in any order. The result helpers empty the
 * stack before they push, so each argument has to be read before the helper's body runs.
 */
#include "game/event/EventLuaArgs.h"

#include <cmath>

extern "C" {
#include <lua.h>
}

#include "engine/base/SystemLog.h"
#include "game/data/CharaId.h"
#include "game/data/RecordLimits.h"

namespace palvo {

int32_t LuaNumberToInt(double value) {
    // nearbyint rounds in the current mode, which the program leaves at round-to-nearest-even.
    const double rounded = std::nearbyint(value);
    // Written as a negated range test so that NaN, which fails both comparisons, also ends here
    // instead of reaching the cast. 2147483647.5 rounds to 2147483648 and gives INT32_MIN.
    if (!(rounded >= -2147483648.0 && rounded <= 2147483647.0)) return INT32_MIN;
    return static_cast<int32_t>(rounded);
}

namespace lua_args {

int32_t Int(lua_State* L, int index) { return LuaNumberToInt(static_cast<double>(lua_tonumber(L, index))); }

float Float(lua_State* L, int index) {
    const double value = static_cast<double>(lua_tonumber(L, index));
    // NaN fails this test too and goes on to the limiter.
    if (value >= -kMaxFieldCoordinate && value <= kMaxFieldCoordinate) return static_cast<float>(value);
    // Named after the function as the script called it.
    lua_Debug call{};
    const char* function =
        lua_getstack(L, 0, &call) && lua_getinfo(L, "n", &call) && call.name ? call.name : "script function";
    return static_cast<float>(FieldLimiter(function).Double("argument " + std::to_string(index), value,
                                                          -kMaxFieldCoordinate, kMaxFieldCoordinate));
}

bool Bool(lua_State* L, int index) { return lua_toboolean(L, index) != 0; }

std::string String(lua_State* L, int index) {
    // Lua owns this text and keeps it only while the value is on the stack, so it is copied before
    // a result helper empties the stack.
    const char* text = lua_tolstring(L, index, nullptr);
    return text ? std::string(text) : std::string();
}

bool CheckCharaId(const char* function, int32_t id) {
    if (IsCharaId(id)) return true;
    kovolib::SystemLog::Instance().Printf("%s Error::CHARA_ID %d", function, id);
    return false;
}

int NoResult(lua_State* L) {
    lua_settop(L, 0);
    return 0;
}

int IntResult(lua_State* L, int32_t value) {
    lua_settop(L, 0);
    lua_pushinteger(L, value);
    return 1;
}

int BoolResult(lua_State* L, bool value) {
    lua_settop(L, 0);
    lua_pushboolean(L, value ? 1 : 0);
    return 1;
}

}  // namespace lua_args
}  // namespace palvo
