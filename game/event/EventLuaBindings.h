#pragma once
// The game's script functions, one group per file: flags and party tests (EventLuaFlags.cpp), the map
// script's records and the field state (EventLuaMap.cpp), characters and enemies (EventLuaUnits.cpp), events
// and chunks (EventLuaEvent.cpp). SetupEventLua registers them under these names.
struct lua_State;

namespace palvo::lua_bind {

// EventLuaEvent.cpp
int DoFIleBuffer(lua_State* L);
int SetEventFileName(lua_State* L);
int GetNPCId(lua_State* L);
int SetEventText(lua_State* L);

// EventLuaFlags.cpp
int GetRandom(lua_State* L);
int IsPlayerUnit(lua_State* L);
int IsRegularUnit(lua_State* L);
int IsBossClearFlag(lua_State* L);
int IsEventClearFlag(lua_State* L);
int IsGetItem(lua_State* L);
int CheckMoney(lua_State* L);
int IsMapReleaseFlag(lua_State* L);
int CheckBattleStatus(lua_State* L);
int SetBossClearFlag(lua_State* L);
int SetEventClearFlag(lua_State* L);
int ResetEventClearFlag(lua_State* L);
int SetMapReleaseFlag(lua_State* L);
int IsAbnormalStatus(lua_State* L);
int CheckCoinJar(lua_State* L);

// EventLuaUnits.cpp
int SetNPCArrange(lua_State* L);
int SetNPCShow(lua_State* L);
int SetNPCHide(lua_State* L);
int DeleteNPC(lua_State* L);
int SetStandGraphic(lua_State* L);
int SetEnemyArrange(lua_State* L);

// EventLuaMap.cpp
int ResetMarkerData(lua_State* L);
int SetPlayerPos(lua_State* L);
int SetWallArrange(lua_State* L);
int SetAreaChangeArrange(lua_State* L);
int DeleteCollideObject(lua_State* L);
int DeleteAreaChangeObject(lua_State* L);
int SetCameraLimit(lua_State* L);
int SetTreasure(lua_State* L);
int SetGimmick(lua_State* L);
int SetObstacle(lua_State* L);
int SetAreaName(lua_State* L);
int SetAreaSkyBGType(lua_State* L);
int SetAreaDistantBGType(lua_State* L);
int SetAreaBGType(lua_State* L);
int GetMapNo(lua_State* L);
int SetTelopFile(lua_State* L);
int SetActionBGEnvFile(lua_State* L);
int SetBattleBGEnvFile(lua_State* L);

}  // namespace palvo::lua_bind
