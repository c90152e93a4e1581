/*
 * Stores each declared placement as a fresh copy keyed by the next serial, until cleared.
 */
#include "game/action/EnemyArrangement.h"

namespace palvo {

EnemyArrangement& EnemyArrangement::Instance() {
    static EnemyArrangement arrangement;
    return arrangement;
}

void EnemyArrangement::Add(const EnemyPlacement& placement) {
    EnemyPlacement p = placement;
    p.defeated = false;
    p.serial = ++serial_;
    // Whatever x and y the caller passed give way to the start.
    p.x = p.startX;
    p.y = p.startY;
    p.bobPhase = 0;
    p.velocity = kovolib::Vec3();
    placements_[p.serial] = p;
}

void EnemyArrangement::Clear() {
    placements_.clear();
    serial_ = 0;
}

}  // namespace palvo
