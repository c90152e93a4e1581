/*
 * Keeps field-enemy placements across the making and removal of their live objects. Add records
 * them, SpawnArea makes the enemies of an area, and SaveArea copies their state back so that a
 * later SpawnArea can resume it.
 */
#include "game/data/EnemyArrangement.h"

namespace palvo {

EnemyArrangement& EnemyArrangement::Instance() {
    static EnemyArrangement arrangement;
    return arrangement;
}

void EnemyArrangement::Add(const EnemyPlacement& placement) {
    EnemyPlacement p = placement;
    p.defeated = false;
    // Counted up before use, so the first serial is 1 and 0 belongs to no placement.
    p.serial = ++serial_;
    p.enemy.Reset();
    p.x = p.startX;
    p.y = p.startY;
    p.bobPhase = 0;
    p.velocity = kovolib::Vec3();
    placements_[p.serial] = p;
}

void EnemyArrangement::SpawnArea(int32_t area, FieldEnemySpawner& spawner) {
    for (auto& [serial, p] : placements_) {
        if (p.area != area || p.defeated) continue;
        kovolib::Object* enemy = spawner.SpawnEnemy(p);
        // Stored before the null test, so a failed spawn also drops the handle to an earlier
        // enemy.
        p.enemy = enemy;
        if (!enemy) continue;
        enemy->SetPosition(p.x, p.y, 0.0f);
        enemy->SetVelocity(p.velocity);
    }
}

void EnemyArrangement::SaveArea(int32_t area, const FieldEnemySpawner& spawner) {
    for (auto& [serial, p] : placements_) {
        if (p.area != area || p.defeated) continue;
        const kovolib::Object* enemy = p.enemy.Get();
        if (!enemy) continue;
        p.x = enemy->GetPosition().x;
        p.y = enemy->GetPosition().y;
        p.bobPhase = spawner.GetBobPhase(*enemy);
        p.velocity = enemy->GetVelocity();
    }
}

// Defeated placements move back too but stay marked, so SpawnArea still skips them.
void EnemyArrangement::ResetPositions() {
    for (auto& [serial, p] : placements_) {
        p.x = p.startX;
        p.y = p.startY;
        p.bobPhase = 0;
    }
}

void EnemyArrangement::MarkDefeated(int32_t serial) {
    const auto it = placements_.find(serial);
    if (it != placements_.end()) it->second.defeated = true;
}

void EnemyArrangement::Clear() {
    placements_.clear();
    serial_ = 0;
}

void EnemyArrangement::ReservePool(FieldEnemySpawner& spawner) const {
    // The ambush boxes' enemies come from the same pool; a pool of the placements alone leaves a place
    // without placements no enemy for them.
    spawner.ReserveEnemyPool(static_cast<int32_t>(placements_.size()) + kAmbushEnemies);
}

}  // namespace palvo
