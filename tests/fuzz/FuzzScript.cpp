// Map and event scripts (the Lua chunks of data/event.dat): any bytes run as a chunk in the game's script state,
// as a map script runs, with the game's script functions and constants on hand and a second chunk in the archive
// for DoFIleBuffer and SetEventFileName to run. The call is bounded in instructions and memory, so a chunk that
// never ends or grows without end is stopped as a script error, not reported as a hang or out of memory.
// Whatever the chunk does, the stack must come back empty, the state must take the next chunk, and every position
// a script gave the field must lie inside it. Each input gets a state of its own, whose globals must hold none of
// the standard functions that reach files, the shell or the loader.
extern "C" {
#include <lua.h>
}

#include <vector>

#include "engine/assets/ArchiveFile.h"
#include "engine/assets/ArchiveManager.h"
#include "engine/scene/ObjectManager.h"
#include "game/data/ActionFieldState.h"
#include "game/data/EnemyArrangement.h"
#include "game/data/GameFlags.h"
#include "game/data/MapData.h"
#include "game/data/NpcList.h"
#include "game/data/PlayerState.h"
#include "game/data/RecordLimits.h"
#include "game/event/EventLua.h"
#include "game/event/EventState.h"
#include "game/widget/GraphicsRegistry.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

const char* const kChunk = "data/event/event_fuzz.luab";

bool InField(float c) { return c >= -palvo::kMaxFieldCoordinate && c <= palvo::kMaxFieldCoordinate; }
bool InField(const kovolib::Vec3& p) { return InField(p.x) && InField(p.y) && InField(p.z); }

void ResetRecords() {
    palvo::MapData::Instance().Reset();
    palvo::EnemyArrangement::Instance().Clear();
    palvo::NpcList::Instance().Clear();
    palvo::ActionFieldState::Instance().Reset();
    palvo::PlayerState::Instance().Reset();
    palvo::GameFlags::Instance().Reset();
    palvo::GraphicsRegistry::Instance().Reset();
    palvo::EventState::Instance().Reset();
    kovolib::ObjectManager::Instance().ClearScene();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input input;
    kovolib::ArchiveWriter writer;
    writer.Add("event/event_fuzz.luab", std::vector<uint8_t>(data, data + size));
    writer.Add("event/event_other.luab", std::string("other = (other or 0) + 1"));
    const std::vector<uint8_t> archive = writer.Build();
    kovolib::ArchiveManager& archives = kovolib::ArchiveManager::Instance();
    archives.ReleaseAll();
    if (!archives.LoadFromMemory("data/event.dat", 4, archive.data(), archive.size())) __builtin_trap();

    // A state of its own for each input, as a run of the game has: a chunk may change any global.
    lua_State* L = palvo::SetupEventLua();
    if (!L) __builtin_trap();
    for (const char* name : {"os", "io", "debug", "package", "require", "dofile", "loadfile", "load", "loadstring"}) {
        lua_getfield(L, LUA_GLOBALSINDEX, name);
        if (!lua_isnil(L, -1)) __builtin_trap();
        lua_pop(L, 1);
    }
    palvo::RunArchiveChunk(kChunk, "MapData Lua Error::");
    if (lua_gettop(L) != 0) __builtin_trap();
    // The event check the chunk may have defined, as the field asks it at an area entry.
    palvo::EventState::Instance().CheckOnEnter();
    if (lua_gettop(L) != 0) __builtin_trap();

    const palvo::ActionFieldState& field = palvo::ActionFieldState::Instance();
    if (!InField(field.GetPlayerPosition())) __builtin_trap();
    for (const palvo::TreasureRecord& t : palvo::MapData::Instance().GetTreasures())
        if (!InField(t.position)) __builtin_trap();
    for (const palvo::NpcRecord& npc : palvo::NpcList::Instance().GetRecords())
        if (!InField(npc.x) || !InField(npc.y)) __builtin_trap();

    // However the chunk ended (stopped by the bound included), the state takes the next one.
    if (!palvo::RunArchiveChunk("data/event/event_other.luab", "MapData Lua Error::")) __builtin_trap();
    if (lua_gettop(L) != 0) __builtin_trap();

    palvo::CloseEventLua();
    ResetRecords();
    archives.ReleaseAll();
    return 0;
}
