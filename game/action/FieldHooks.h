#pragma once
// The joins between the field scene and the parts of the field built beside it: the field player, the objects
// of an area (treasure and gimmick boxes, obstacles, markers), the field enemies, the non-player characters and
// the screens opened over the field (camp menu, exit menu, shop). Each is set once at start-up by the part that
// supplies it; an unset join is skipped (the player then is the FieldWalker, and a screen that cannot open
// leaves the field exploring). Main thread only.
#include <cstdint>

#include "engine/scene/Object.h"

namespace palvo::action {

class ActionObject;
class FieldPlayerLink;

struct FieldHooks {
    // The field player, created with no owner (its pool reserved by the hook itself); null when it cannot be
    // made.
    FieldPlayerLink* (*createPlayer)() = nullptr;
    // The current area's treasure boxes, gimmick boxes (fresh: a new visit), obstacles and markers.
    void (*spawnAreaObjects)(bool fresh) = nullptr;
    // The field enemies of the current area; where the live ones stand, kept for the return from a battle;
    // every placement back at its start.
    void (*spawnEnemies)() = nullptr;
    void (*storeEnemies)() = nullptr;
    void (*resetEnemies)() = nullptr;
    // The non-player characters: the records marked deleted dropped, those of the current area created.
    void (*spawnNpcs)() = nullptr;
    // Reserves the pools of the area objects and of the screens below (the controller's class hook).
    void (*reservePools)() = nullptr;
    // The camp menu owned by the controller (saving allowed or not), the exit menu, the shop with its goods.
    kovolib::Object* (*openCampMenu)(ActionObject* owner, bool allowSave) = nullptr;
    kovolib::Object* (*openExitMenu)() = nullptr;
    kovolib::Object* (*openShop)(ActionObject* owner, int32_t shopId) = nullptr;
};

FieldHooks& GetFieldHooks();

}  // namespace palvo::action
