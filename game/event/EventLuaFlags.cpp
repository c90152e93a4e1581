// Script functions: the random draw, party and inventory tests, money, and the boss, event and map-release
// flags.
extern "C" {
#include <lua.h>
}

#include "engine/base/Random.h"
#include "engine/base/SystemLog.h"
#include "game/data/GameFlags.h"
#include "game/data/Inventory.h"
#include "game/data/PartyData.h"
#include "game/data/PlayerState.h"
#include "game/data/StatusId.h"
#include "game/event/EventLuaArgs.h"
#include "game/event/EventLuaBindings.h"

namespace palvo::lua_bind {

using namespace lua_args;

namespace {
// Masks are 32-bit words; EVENT_31 reads as -2147483648, the sign bit.
uint32_t Mask(lua_State* L, int index) { return static_cast<uint32_t>(Int(L, index)); }
}  // namespace

int GetRandom(lua_State* L) {
    // a .. b-1; b not above a gives a (the draw would divide by zero or wrap).
    return IntResult(L, kovolib::RandomIntRange(Int(L, 1), Int(L, 2)));
}

int IsPlayerUnit(lua_State* L) {
    const int32_t id = Int(L, 1);
    return BoolResult(L, CheckCharaId("IsPlayerUnit", id) && PartyData::Instance().IsMember(id));
}

int IsRegularUnit(lua_State* L) {
    const int32_t id = Int(L, 1);
    return BoolResult(L, CheckCharaId("IsRegularUnit", id) && PartyData::Instance().FindPartySlot(id) >= 0);
}

int IsBossClearFlag(lua_State* L) { return BoolResult(L, GameFlags::Instance().TestBossFlags(Mask(L, 1)) != 0); }

int IsEventClearFlag(lua_State* L) {
    return BoolResult(L, GameFlags::Instance().TestEventFlags(Int(L, 1), Mask(L, 2)) != 0);
}

int IsGetItem(lua_State* L) { return BoolResult(L, Inventory::Instance().GetCount(Int(L, 1)) > 0); }

int CheckMoney(lua_State* L) { return IntResult(L, PlayerState::Instance().GetMoney()); }

int IsMapReleaseFlag(lua_State* L) { return BoolResult(L, GameFlags::Instance().IsMapReleased(Int(L, 1))); }

int CheckBattleStatus(lua_State* L) {
    return BoolResult(L, PlayerState::Instance().GetEncounterType() == Int(L, 1));
}

int SetBossClearFlag(lua_State* L) {
    GameFlags::Instance().SetBossFlags(Mask(L, 1));
    return NoResult(L);
}

int SetEventClearFlag(lua_State* L) {
    GameFlags::Instance().SetEventFlags(Int(L, 1), Mask(L, 2));
    return NoResult(L);
}

int ResetEventClearFlag(lua_State* L) {
    GameFlags::Instance().ClearEventFlags(Int(L, 1), Mask(L, 2));
    return NoResult(L);
}

int SetMapReleaseFlag(lua_State* L) {
    // The bit is the place & 31, a negative place included.
    GameFlags::Instance().SetMapReleased(Int(L, 1), Bool(L, 2));
    return NoResult(L);
}

int IsAbnormalStatus(lua_State* L) {
    const int32_t id = Int(L, 1);
    const int32_t status = Int(L, 2);
    bool set = false;
    if (!IsStatusId(status))
        kovolib::SystemLog::Instance().Printf("IsAbnormalStatus Error::status %d", status);
    else if (CheckCharaId("IsAbnormalStatus", id))
        // A permanent ailment counts -1, so any counter not 0 is an ailment.
        set = PartyData::Instance().GetStatusRecord(id).status[status] != 0;
    return BoolResult(L, set);
}

int CheckCoinJar(lua_State* L) { return IntResult(L, PlayerState::Instance().GetCoinJar()); }

}  // namespace palvo::lua_bind
