#pragma once
// PlayerState: where the player is, what the next battle is, and the points, money and coin jar. Lives for the
// whole run; the title resets it for a new game and a save load restores it. Accessors are plain field accesses
// that clamp nothing (the callers clamp), except that the three Add operations stop at the int32 limits instead
// of wrapping; only the enemy slot, which scripts reach, is checked. Main thread.
#include <cstdint>

#include "engine/base/Math.h"
#include "game/data/Saturating.h"

namespace palvo {

constexpr int32_t kEnemySlotCount = 4;

class PlayerState {
public:
    static PlayerState& Instance();

    // Encounter 0, enemy ids -1 and levels 0, map 0, area 0, area request 0, position 0, points, money and coin
    // jar 0. The pending entry position stays.
    void Reset();

    int32_t GetEncounterType() const { return encounterType_; }
    void SetEncounterType(int32_t type) { encounterType_ = type; }
    // Writes one enemy slot (0..3) and touches no other; a slot outside is refused and logged.
    void SetEnemy(int32_t id, int32_t level, int32_t slot);
    // -1 and 0 for a slot outside 0..3.
    int32_t GetEnemyId(int32_t slot) const;
    int32_t GetEnemyLevel(int32_t slot) const;

    int32_t GetMapNo() const { return mapNo_; }
    void SetMapNo(int32_t mapNo) { mapNo_ = mapNo; }
    int32_t GetEntryPosition() const { return entryPosition_; }
    void SetEntryPosition(int32_t entry) { entryPosition_ = entry; }
    int32_t GetArea() const { return area_; }
    void SetArea(int32_t area) { area_ = area; }
    int32_t GetAreaRequest() const { return areaRequest_; }
    void SetAreaRequest(int32_t request) { areaRequest_ = request; }
    const kovolib::Vec3& GetPosition() const { return position_; }
    void SetPosition(const kovolib::Vec3& position) { position_ = position; }

    int32_t GetPoints() const { return points_; }
    void SetPoints(int32_t points) { points_ = points; }
    void AddPoints(int32_t n) { points_ = SaturatingAdd(points_, n); }
    int32_t GetMoney() const { return money_; }
    void SetMoney(int32_t money) { money_ = money; }
    void AddMoney(int32_t n) { money_ = SaturatingAdd(money_, n); }
    int32_t GetCoinJar() const { return coinJar_; }
    void SetCoinJar(int32_t n) { coinJar_ = n; }
    void AddCoinJar(int32_t n) { coinJar_ = SaturatingAdd(coinJar_, n); }

private:
    PlayerState() = default;

    int32_t encounterType_ = 0;
    int32_t enemyIds_[kEnemySlotCount] = {-1, -1, -1, -1};
    int32_t enemyLevels_[kEnemySlotCount] = {};
    int32_t mapNo_ = 0;
    int32_t entryPosition_ = -1;  // -1: no entry position pending
    int32_t area_ = 0;            // 0 on the world map
    int32_t areaRequest_ = 0;     // -1 asks to leave the place for the world map
    kovolib::Vec3 position_;
    int32_t points_ = 0;
    int32_t money_ = 0;
    int32_t coinJar_ = 0;
};

}  // namespace palvo
