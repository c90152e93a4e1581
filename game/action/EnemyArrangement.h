#pragma once
// EnemyArrangement: the field-enemy placements the current location's map script declared (SetEnemyArrange),
// ordered by a serial counted 1, 2, 3 ... in order of declaration. A placement remembers whether its enemy was
// defeated and where it stood when the field was left for a battle. Emptied, with the serial counter back at
// 0, at every change of location, on a save load, on the world map and for a new game. A single instance
// (Instance), main thread only.
#include <cstddef>
#include <cstdint>
#include <map>

#include "engine/base/Math.h"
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
    float x = 0.0f, y = 0.0f;      // where the enemy stands; starts at the start position
    int32_t bobPhase = 0;          // degrees
    kovolib::Vec3 velocity;
    CHARA_ID enemyIds[kEnemySlotCount] = {};  // the battle group; 9 marks an empty slot
    int32_t enemyLevels[kEnemySlotCount] = {};
};

class EnemyArrangement {
public:
    static EnemyArrangement& Instance();

    // Gives the placement the next serial and keeps it. Kind, area, AI, start and battle group are taken from
    // placement; the rest starts afresh.
    void Add(const EnemyPlacement& placement);
    void Clear();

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
