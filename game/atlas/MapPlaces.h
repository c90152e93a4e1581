#pragma once
// The nine places of the world map, in the order of the map numbers: where each stands on the map, its label
// sprite and its map script; and the rule that picks the next place for a direction key.
#include <cstdint>

#include "engine/base/Math.h"

namespace palvo::atlas {

constexpr int32_t kPlaceCount = 9;

struct MapPlace {
    kovolib::Vec2 position;  // map units, origin at the map's centre, y upwards
    const char* sprite;
    const char* script;
};

const MapPlace& GetMapPlace(int32_t index);  // index 0..8; others give place 0

// The direction keys, as the rule reads them.
enum class MapDirection { kDown, kUp, kLeft, kRight };

// The place a direction key moves to from selected, among the places whose bit is set in released. With c the
// key's coordinate (y for down and up, x for left and right) and d(i) = c(selected) - c(i): down and left
// take the place with d > 0, up and right with d < 0, nearest first (smallest |d|); failing that the
// selection wraps to the farthest place the other way whose |d| exceeds 0.01 (down and left the most negative
// d, up and right the largest). Ties go to the lower index. Stays when no place qualifies.
int32_t ChooseMapPlace(int32_t selected, MapDirection direction, uint32_t released,
                       const kovolib::Vec2 (&positions)[kPlaceCount]);
// The same on the nine places of the map.
int32_t ChooseMapPlace(int32_t selected, MapDirection direction, uint32_t released);

}  // namespace palvo::atlas
