#pragma once
// The field's makers of what an area shows: the map data's treasure and gimmick boxes, obstacles and markers,
// the enemy placements' field enemies and the NPC list's characters. The field scene's controller and its
// field hand them to the lists when it reserves its pools and enters an area. Main thread.
#include <cstdint>

#include "game/data/EnemyArrangement.h"
#include "game/data/MapData.h"
#include "game/data/NpcList.h"

namespace palvo::action {

class FieldObjectSpawner final : public MapObjectSpawner {
public:
    void ReservePools(int32_t perClass) override;
    void SpawnTreasureBox(int32_t slot, const TreasureRecord& record) override;
    void SpawnGimmickBox(int32_t slot, const GimmickRecord& record) override;
    void SpawnObstacle(int32_t slot, const ObstacleRecord& record) override;
    void SpawnMarker(int32_t slot, const MarkerRecord& record) override;
};

class FieldEnemyMaker final : public FieldEnemySpawner {
public:
    void ReserveEnemyPool(int32_t n) override;
    kovolib::Object* SpawnEnemy(const EnemyPlacement& placement) override;
    int32_t GetBobPhase(const kovolib::Object& enemy) const override;
};

class FieldNpcMaker final : public NpcUnits {
public:
    void ReservePools(int32_t n, int32_t dummies, int32_t barriers) override;
    // A kind outside the CHARA_IDs, or a visible one without field graphics, is logged and makes nothing.
    kovolib::Object* Spawn(const NpcRecord& record) override;
    void HideNow(kovolib::Object& unit) override;
    void Hide(kovolib::Object& unit) override;
    void Show(kovolib::Object& unit) override;
    void SetDirection(kovolib::Object& unit, bool facingLeft) override;
    void SetMotion(kovolib::Object& unit, int32_t motion, bool loop) override;
};

FieldObjectSpawner& GetFieldObjectSpawner();
FieldEnemyMaker& GetFieldEnemyMaker();
FieldNpcMaker& GetFieldNpcMaker();

}  // namespace palvo::action
