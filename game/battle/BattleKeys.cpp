/*
 * Turns slot numbers and a unit's hit circle into positions, from fixed tables and plain
 * arithmetic, with no state that changes.
 */
#include "game/battle/BattleKeys.h"

#include "engine/scene/Object.h"

namespace palvo::battle {
namespace {

const kovolib::Vec3 kPartyHomes[kPartySlots] = {
    {80.0f, 0.0f, 0.0f}, {150.0f, 0.0f, 80.0f}, {150.0f, 0.0f, -80.0f}, {220.0f, 0.0f, 0.0f}};
const kovolib::Vec3 kEnemyHomes[kEnemySlots] = {
    {-80.0f, 0.0f, 0.0f}, {-150.0f, 0.0f, 80.0f}, {-150.0f, 0.0f, -80.0f}, {-220.0f, 0.0f, 0.5f}};

}  // namespace

const kovolib::Vec3& PartyHome(int32_t slot) { return kPartyHomes[slot >= 0 && slot < kPartySlots ? slot : 0]; }

const kovolib::Vec3& EnemyHome(int32_t slot) { return kEnemyHomes[slot >= 0 && slot < kEnemySlots ? slot : 0]; }

kovolib::Vec3 StatusPanelPosition(int32_t slot) {
    // Slot 0 gives x -300 and slot 3 gives 300; unlike the home points, the slot is not checked.
    return {200.0f * static_cast<float>(slot) - 300.0f, -230.0f, 0.0f};
}

kovolib::Vec3 CursorPointOver(const kovolib::Object& unit) {
    const kovolib::Vec2& centre = unit.GetHitCentre();
    // With a hit centre of (400, 300) and a radius of 20 the point is (400, 248, 0).
    return {centre.x, centre.y - unit.GetHitRadius() - 32.0f, 0.0f};
}

}  // namespace palvo::battle
