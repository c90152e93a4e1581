/*
 * Holds the fixed table of places and works out which one a direction key leads to. The shorter
 * chooser copies the table's positions into an array and passes it to the longer one, which scans
 * the places once and tracks the best forward candidate and the best wrap candidate side by side.
 * Bit i of released stands for table row i, so reordering the rows changes what a stored mask
 * means.
 */
#include "game/atlas/MapPlaces.h"

#include <cmath>

namespace palvo::atlas {
namespace {

const MapPlace kPlaces[kPlaceCount] = {
    {{460.0f, 60.0f}, "data/map/ostwen.bmp", "data/event/event_ostwen.luab"},
    {{260.0f, 30.0f}, "data/map/village.bmp", "data/event/event_village.luab"},
    {{290.0f, -50.0f}, "data/map/tesmar.bmp", "data/event/event_tesmar.luab"},
    {{-40.0f, -150.0f}, "data/map/forest.bmp", "data/event/event_forest.luab"},
    {{-120.0f, -120.0f}, "data/map/mistlake.bmp", "data/event/event_mistlake.luab"},
    {{380.0f, -160.0f}, "data/map/bamboo.bmp", "data/event/event_bamboo.luab"},
    {{410.0f, -300.0f}, "data/map/dravel.bmp", "data/event/event_dravel.luab"},
    {{-20.0f, -280.0f}, "data/map/sunfarm.bmp", "data/event/event_sunfarm.luab"},
    {{-100.0f, -250.0f}, "data/map/quendal.bmp", "data/event/event_quendal.luab"},
};

// Keeps a place practically level with the selected one from counting as a wrap target; the
// forward test has no such margin.
constexpr float kWrapMargin = 0.01f;

}  // namespace

const MapPlace& GetMapPlace(int32_t index) { return kPlaces[index >= 0 && index < kPlaceCount ? index : 0]; }

int32_t ChooseMapPlace(int32_t selected, MapDirection direction, uint32_t released,
                       const kovolib::Vec2 (&positions)[kPlaceCount]) {
    if (selected < 0 || selected >= kPlaceCount) return selected;
    const bool vertical = direction == MapDirection::kDown || direction == MapDirection::kUp;
    // Down and left look for a positive d (below, or to the left).
    const bool positive = direction == MapDirection::kDown || direction == MapDirection::kLeft;
    auto coordinate = [&](int32_t i) { return vertical ? positions[i].y : positions[i].x; };

    int32_t nearest = -1;
    float nearestDistance = 0.0f;
    int32_t wrap = -1;
    float wrapD = 0.0f;
    for (int32_t i = 0; i < kPlaceCount; ++i) {
        // The selected place itself need not be released; it is skipped so that it never competes
        // with the others.
        if (i == selected || (released & (1u << i)) == 0) continue;
        const float d = coordinate(selected) - coordinate(i);
        if (positive ? d > 0.0f : d < 0.0f) {
            if (nearest < 0 || std::fabs(d) < nearestDistance) {
                nearest = i;
                nearestDistance = std::fabs(d);
            }
        }
        // The wrap: the farthest the other way, beyond the margin.
        if (positive ? d < -kWrapMargin : d > kWrapMargin) {
            // With every place released, right from place 0 (x 460) finds nothing further right,
            // so the wrap takes the largest d: place 4 at x -120, d = 580.
            if (wrap < 0 || (positive ? d < wrapD : d > wrapD)) {
                wrap = i;
                wrapD = d;
            }
        }
    }
    if (nearest >= 0) return nearest;
    if (wrap >= 0) return wrap;
    return selected;
}

int32_t ChooseMapPlace(int32_t selected, MapDirection direction, uint32_t released) {
    kovolib::Vec2 positions[kPlaceCount];
    for (int32_t i = 0; i < kPlaceCount; ++i) positions[i] = kPlaces[i].position;
    return ChooseMapPlace(selected, direction, released, positions);
}

}  // namespace palvo::atlas
