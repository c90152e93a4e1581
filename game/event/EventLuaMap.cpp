// Script functions: the records a map script declares (walls, area changes, camera limits, treasure and
// gimmick boxes, obstacles, area names and backgrounds), the player's entry position, the current area and
// the picture and environment file names.
extern "C" {
#include <lua.h>
}

#include "game/battle/BattleState.h"
#include "game/data/ActionFieldState.h"
#include "game/data/FixedText.h"
#include "game/data/MapData.h"
#include "game/data/PlayerState.h"
#include "game/event/EventLuaArgs.h"
#include "game/event/EventLuaBindings.h"

namespace palvo::lua_bind {

using namespace lua_args;

namespace {
constexpr size_t kPromptMax = 63;  // the prompt's 64-byte field with its terminator
}  // namespace

int ResetMarkerData(lua_State* L) {
    MapData::Instance().ClearPlaceMarkers(Int(L, 1));
    return NoResult(L);
}

int SetPlayerPos(lua_State* L) {
    // With entry position -1 the script's coordinates are used; with any other value the player
    // stays put unless argument 1 is true.
    PlayerState& player = PlayerState::Instance();
    // A place entered through another place's zone keeps the entry position that zone set, unless forced.
    if (Bool(L, 1) || player.GetEntryPosition() == -1) {
        ActionFieldState& field = ActionFieldState::Instance();
        field.SetPlayerPosition(kovolib::Vec3(Float(L, 2), Float(L, 3), 0.0f));
        // The flag is inverted: true passes 0, and false or a missing argument 4 passes 1.
        field.SetPlayerMotion(kovolib::Vec3(), Bool(L, 4) ? 0 : 1);
    }
    // Cleared on both paths, so an entry position set by a zone holds back just one call.
    player.SetEntryPosition(-1);
    return NoResult(L);
}

// Takes fifteen arguments by fixed position. One that the script leaves off the end reads as 0 or
// false, so a short call still adds a wall, with zeros in its last fields.
int SetWallArrange(lua_State* L) {
    WallRecord w;
    w.id = Int(L, 1);
    w.area = Int(L, 2);
    w.oneWay = Bool(L, 3);
    // Not a script argument, so it takes no index: oneWay is argument 3 and kind is argument 4.
    w.passing = false;
    w.kind = Int(L, 4);
    // C++ may evaluate these three reads in any order, which does no harm because each goes by its
    // own index and pops nothing.
    w.position = kovolib::Vec3(Float(L, 5), Float(L, 6), Float(L, 7));
    w.depth = Float(L, 8);
    w.angle = Float(L, 9);
    w.left = Float(L, 10);
    w.top = Float(L, 11);
    w.right = Float(L, 12);
    w.bottom = Float(L, 13);
    w.modelIndex = Int(L, 14);
    w.textureIndex = Int(L, 15);
    // The foreground layer draws kinds 3 and 4.
    if (w.kind >= kWallKindFrontFirst)
        MapData::Instance().AddWall2(w);
    else
        MapData::Instance().AddWall(w);
    return NoResult(L);
}

int SetAreaChangeArrange(lua_State* L) {
    AreaChangeRecord z;
    z.id = Int(L, 1);
    z.area = Int(L, 2);
    z.automatic = Bool(L, 3);
    z.target = Int(L, 4);
    // A longer prompt is cut to at most 63 bytes here, before the record is stored, which leaves
    // room for the terminator.
    z.prompt = CutCp932(String(L, 5), kPromptMax);
    // The script gives only x and y for both points. Depth is fixed at 0, so the indices run on in
    // pairs: 6 and 7 for the zone, 8 and 9 for the entry.
    z.zonePosition = kovolib::Vec3(Float(L, 6), Float(L, 7), 0.0f);
    z.entryPosition = kovolib::Vec3(Float(L, 8), Float(L, 9), 0.0f);
    z.cameraHeight = Float(L, 10);
    z.left = Float(L, 11);
    z.top = Float(L, 12);
    z.right = Float(L, 13);
    z.bottom = Float(L, 14);
    MapData::Instance().AddAreaChange(z);
    return NoResult(L);
}

int DeleteCollideObject(lua_State* L) {
    MapData::Instance().DeleteWall(Int(L, 1));
    return NoResult(L);
}

int DeleteAreaChangeObject(lua_State* L) {
    MapData::Instance().DeleteAreaChange(Int(L, 1));
    return NoResult(L);
}

// Arguments 2 to 5 are two corner points, lower x and y and then upper x and y. They are stored as
// given, without a check that lower is below upper.
int SetCameraLimit(lua_State* L) {
    CameraLimitRecord r;
    r.area = Int(L, 1);
    r.lower = kovolib::Vec3(Float(L, 2), Float(L, 3), 0.0f);
    r.upper = kovolib::Vec3(Float(L, 4), Float(L, 5), 0.0f);
    MapData::Instance().AddCameraLimit(r);
    return NoResult(L);
}

// Unlike the camera limits and area changes, treasure, gimmicks and obstacles take a full position
// with depth, as their last three arguments.
int SetTreasure(lua_State* L) {
    TreasureRecord r;
    r.area = Int(L, 1);
    r.itemId = Int(L, 2);
    r.position = kovolib::Vec3(Float(L, 3), Float(L, 4), Float(L, 5));
    MapData::Instance().AddTreasure(r);
    return NoResult(L);
}

int SetGimmick(lua_State* L) {
    GimmickRecord r;
    r.area = Int(L, 1);
    r.model = Int(L, 2);
    // Mode and content are passed on unchecked, so a missing one is stored as 0.
    r.mode = Int(L, 3);
    r.content = Int(L, 4);
    r.position = kovolib::Vec3(Float(L, 5), Float(L, 6), Float(L, 7));
    MapData::Instance().AddGimmick(r);
    return NoResult(L);
}

int SetObstacle(lua_State* L) {
    ObstacleRecord r;
    r.area = Int(L, 1);
    r.kind = Int(L, 2);
    r.parameter = Int(L, 3);
    r.position = kovolib::Vec3(Float(L, 4), Float(L, 5), Float(L, 6));
    MapData::Instance().AddObstacle(r);
    return NoResult(L);
}

int SetAreaName(lua_State* L) {
    // A missing name reads as an empty string, and the call is still made.
    MapData::Instance().SetAreaName(Int(L, 1), String(L, 2));
    return NoResult(L);
}

int SetAreaSkyBGType(lua_State* L) {
    // The three background setters share one argument order, the area first and then the type, and
    // none of them checks the range here.
    MapData::Instance().SetAreaSkyBGType(Int(L, 1), Int(L, 2));
    return NoResult(L);
}

int SetAreaDistantBGType(lua_State* L) {
    MapData::Instance().SetAreaDistantBGType(Int(L, 1), Int(L, 2));
    return NoResult(L);
}

int SetAreaBGType(lua_State* L) {
    MapData::Instance().SetAreaBGType(Int(L, 1), Int(L, 2));
    return NoResult(L);
}

int GetMapNo(lua_State* L) {
    // The area within the place, not the place.
    return IntResult(L, PlayerState::Instance().GetArea());
}

int SetTelopFile(lua_State* L) {
    ActionFieldState::Instance().SetTelopFile(String(L, 1));
    return NoResult(L);
}

int SetActionBGEnvFile(lua_State* L) {
    ActionFieldState::Instance().SetActionBGEnvFile(String(L, 1));
    return NoResult(L);
}

int SetBattleBGEnvFile(lua_State* L) {
    // The temporary string lives only until this statement ends, so the pointer must not be kept
    // past the call.
    battle::BattleState::Instance().SetBattleBGEnvFile(String(L, 1).c_str());
    return NoResult(L);
}

}  // namespace palvo::lua_bind
