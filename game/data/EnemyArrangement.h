#pragma once
// EnemyArrangement: the field-enemy placements the current location's map script declared (SetEnemyArrange),
// ordered by a serial counted 1, 2, 3 ... in order of declaration. A placement remembers whether its enemy was
// defeated and where it stood when the field was left for a battle. Emptied, with the serial counter back at
// 0, at every change of location, on a save load, on the world map and for a new game. A single instance
// (Instance), main thread only.
//
// The live enemies are made through a FieldEnemySpawner that the field hands in; a placement keeps its enemy
// by handle, so an enemy removed with its area or scene reads as gone.
#include <cstddef>
#include <cstdint>
#include <map>

#include "engine/base/Math.h"
#include "engine/scene/Object.h"
#include "game/data/CharaId.h"
#include "game/data/PlayerState.h"

namespace palvo {

struct EnemyPlacement {
    CHARA_ID kind = 0;  // the field appearance
    bool defeated = false;
    int32_t serial = 0;
    int32_t area = 0;
    int32_t aiKind = 0;
    float startX = 0.0f, startY = 0.0f;
    float aiP = 0.0f, aiQ = 0.0f;  // their meaning depends on the AI kind
    kovolib::ObjectHandle<kovolib::Object> enemy;  // the live enemy while its area is shown
    float x = 0.0f, y = 0.0f;      // where the enemy stands; starts at the start position
    int32_t bobPhase = 0;          // degrees
    kovolib::Vec3 velocity;
    CHARA_ID enemyIds[kEnemySlotCount] = {};  // the battle group; 9 marks an empty slot
    int32_t enemyLevels[kEnemySlotCount] = {};
};

// How the arrangement makes and reads its field enemies. The field implements it with its enemy class.
class FieldEnemySpawner {
public:
    virtual ~FieldEnemySpawner() = default;
    // Reserves the field-enemy pool for n objects.
    virtual void ReserveEnemyPool(int32_t n) = 0;
    // Creates the enemy of a placement and hands it the battle group, the serial, the kind (SetKind), the AI
    // (SetAI), the home (start position, p, q: SetHome) and the bob phase; null when the pool is full. The
    // arrangement then places it at (x, y, 0) with the placement's velocity.
    virtual kovolib::Object* SpawnEnemy(const EnemyPlacement& placement) = 0;
    // The bob phase of a live enemy this spawner made.
    virtual int32_t GetBobPhase(const kovolib::Object& enemy) const = 0;
};

class EnemyArrangement {
public:
    // Ambush boxes let out an enemy of the same class, one per gimmick box of the area at most.
    static constexpr int32_t kAmbushEnemies = 8;

    static EnemyArrangement& Instance();

    // Gives the placement the next serial and keeps it. Kind, area, AI, start and battle group are taken from
    // placement; the rest starts afresh (not defeated, at the start position, bob phase 0, still).
    void Add(const EnemyPlacement& placement);
    // For every placement of the area not defeated, in serial order: its enemy, remembered in the placement,
    // at (x, y, 0) with the placement's velocity. A full pool skips the placement.
    void SpawnArea(int32_t area, FieldEnemySpawner& spawner);
    // For every placement of the area not defeated whose enemy is still there: its position (x, y), bob phase
    // and velocity back into the placement (the field is left for a battle).
    void SaveArea(int32_t area, const FieldEnemySpawner& spawner);
    // Every placement back at its start position with bob phase 0 (an area switch).
    void ResetPositions();
    // Marks the first placement with the serial defeated; none: nothing.
    void MarkDefeated(int32_t serial);
    void Clear();
    // Reserves one enemy per placement, and one for each ambush box an area may hold.
    void ReservePool(FieldEnemySpawner& spawner) const;

    size_t GetCount() const { return placements_.size(); }
    const std::map<int32_t, EnemyPlacement>& GetPlacements() const { return placements_; }

private:
    EnemyArrangement() = default;
    EnemyArrangement(const EnemyArrangement&) = delete;
    EnemyArrangement& operator=(const EnemyArrangement&) = delete;

    std::map<int32_t, EnemyPlacement> placements_;  // by serial
    int32_t serial_ = 0;
};

}  // namespace palvo
