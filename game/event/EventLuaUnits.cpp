// Script functions: the non-player characters, the event portraits and the field enemies of a place.
extern "C" {
#include <lua.h>
}

#include "game/data/EnemyArrangement.h"
#include "game/data/NpcList.h"
#include "game/event/EventLuaArgs.h"
#include "game/event/EventLuaBindings.h"
#include "game/widget/GraphicsRegistry.h"

namespace palvo::lua_bind {

using namespace lua_args;

int SetNPCArrange(lua_State* L) {
    const int32_t kind = Int(L, 1);
    // The kind picks the character's record and pictures when it is made, so it must be a CHARA_ID.
    if (CheckCharaId("SetNPCArrange", kind)) {
        NpcList::Instance().Add(kind, Int(L, 2), Float(L, 3), Float(L, 4), Bool(L, 5));
        GraphicsRegistry::Instance().Register(kind);
    }
    return NoResult(L);
}

// SetNPCShow and SetNPCHide take the area first, DeleteNPC the kind first.
int SetNPCShow(lua_State* L) {
    NpcList::Instance().Show(Int(L, 2), Int(L, 1));
    return NoResult(L);
}

int SetNPCHide(lua_State* L) {
    NpcList::Instance().Hide(Int(L, 2), Int(L, 1));
    return NoResult(L);
}

int DeleteNPC(lua_State* L) {
    NpcList::Instance().MarkDeleted(Int(L, 1), Int(L, 2));
    return NoResult(L);
}

int SetStandGraphic(lua_State* L) {
    const int32_t id = Int(L, 1);
    if (CheckCharaId("SetStandGraphic", id)) GraphicsRegistry::Instance().Register(id);
    return NoResult(L);
}

int SetEnemyArrange(lua_State* L) {
    EnemyPlacement p;
    p.kind = Int(L, 1);
    p.area = Int(L, 2);
    p.startX = Float(L, 3);
    p.startY = Float(L, 4);
    p.aiKind = Int(L, 5);
    p.aiP = Float(L, 6);
    p.aiQ = Float(L, 7);
    for (int i = 0; i < kEnemySlotCount; ++i) {
        p.enemyIds[i] = Int(L, 8 + 2 * i);
        p.enemyLevels[i] = Int(L, 9 + 2 * i);
    }
    EnemyArrangement::Instance().Add(p);
    return NoResult(L);
}

}  // namespace palvo::lua_bind
