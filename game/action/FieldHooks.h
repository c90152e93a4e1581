#pragma once
// The joins between the field scene and the makers of what an area shows: the objects of an area (treasure and
// gimmick boxes, obstacles, markers), the field enemies and the non-player characters. Each is set once at
// start-up (InstallFieldObjectHooks); an unset join is skipped. A test may also put its own player unit in
// place of the heroine. Main thread only.
namespace palvo::action {

class FieldPlayerLink;

struct FieldHooks {
    // A field player in place of the heroine (tests), created with no owner (its pool reserved by the hook
    // itself); null when it cannot be made.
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
    // Reserves the pools of the area objects (the controller's class hook).
    void (*reservePools)() = nullptr;
};

FieldHooks& GetFieldHooks();

}  // namespace palvo::action
