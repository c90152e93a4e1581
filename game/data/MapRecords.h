#pragma once
// The records a place's map script declares (walls and floors, area-change zones, camera limits, treasure
// boxes, gimmick boxes, obstacles) and the talisman marker record, with the place, area and slot sizes that
// index the per-place tables: places 0..8, areas 0..63 and at most 8 slots of each kind per area. A slot is a
// record's index among the records of its list that belong to the same area, in list order.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/base/Math.h"

namespace palvo {

constexpr int32_t kPlaceCount = 9;
constexpr int32_t kAreaCount = 64;
constexpr int32_t kAreaSlotCount = 8;
// [place][area][slot] tables: element [p][a][s] is at p x 512 + a x 8 + s.
constexpr size_t kPlaceTableSize = static_cast<size_t>(kPlaceCount) * kAreaCount * kAreaSlotCount;

constexpr bool IsPlace(int32_t place) { return place >= 0 && place < kPlaceCount; }
constexpr bool IsArea(int32_t area) { return area >= 0 && area < kAreaCount; }
constexpr bool IsAreaSlot(int32_t slot) { return slot >= 0 && slot < kAreaSlotCount; }
// The caller checks the three ranges.
constexpr size_t PlaceTableIndex(int32_t place, int32_t area, int32_t slot) {
    return static_cast<size_t>(place) * kAreaCount * kAreaSlotCount + static_cast<size_t>(area) * kAreaSlotCount +
           static_cast<size_t>(slot);
}

// Wall kinds: 0 collision only (invisible), 1 textured quad, 2 mesh; 3 and 4 the same two drawn by the
// foreground layer (those records go to the second wall list).
constexpr int32_t kWallKindFrontFirst = 3;

struct WallRecord {
    int32_t id = 0;
    int32_t area = 0;
    bool oneWay = false;   // a floor that can be passed from below
    bool passing = false;  // kept by the field while the player passes through a one-way floor
    int32_t kind = 0;
    kovolib::Vec3 position;
    float angle = 0.0f;  // degrees about the vertical axis
    float depth = 0.0f;  // position z + depth is the top of a floor for shadows
    float left = 0.0f, top = 0.0f, right = 0.0f, bottom = 0.0f;  // relative to the position
    int32_t modelIndex = 0;
    int32_t textureIndex = 0;
};

struct AreaChangeRecord {
    int32_t id = 0;
    int32_t area = 0;
    bool automatic = false;  // triggers on touch, without the decide button
    int32_t target = 0;      // (place + 1) x 1000 + area for another place; the area alone (below 1000) here
    std::string prompt;      // at most 63 bytes of cp932
    kovolib::Vec3 entryPosition;  // where the player appears in the target area
    kovolib::Vec3 zonePosition;
    float cameraHeight = 0.0f;  // the camera eye's height in the target area
    float left = 0.0f, top = 0.0f, right = 0.0f, bottom = 0.0f;
};

struct CameraLimitRecord {
    int32_t area = 0;
    kovolib::Vec3 lower;
    kovolib::Vec3 upper;
};

struct TreasureRecord {
    int32_t area = 0;
    int32_t itemId = 0;
    kovolib::Vec3 position;
};

// Gimmick modes: what breaking the box does.
constexpr int32_t kGimmickEmpty = 0;      // nothing (a box rebuilt after it was broken)
constexpr int32_t kGimmickExploding = 1;  // explodes
constexpr int32_t kGimmickItem = 2;       // gives one item, the content
constexpr int32_t kGimmickMoney = 3;      // gives the content as money
constexpr int32_t kGimmickAmbush = 4;     // lets out an enemy: a battle at level content

struct GimmickRecord {
    int32_t area = 0;
    int32_t model = 0;  // 0 barrel, 1 lantern, 2 jar
    int32_t mode = 0;   // what breaking it does; mode 4 (an ambush) once broken never comes back
    int32_t content = 0;
    kovolib::Vec3 position;
};

struct ObstacleRecord {
    int32_t area = 0;
    int32_t kind = 0;  // 0 will-o'-wisp, 1 chandelier
    int32_t parameter = 0;
    kovolib::Vec3 position;
};

// A talisman marker left in an area; saved as 17 packed bytes.
struct MarkerRecord {
    uint8_t used = 0;
    kovolib::Vec3 position;
    int32_t colour = 0;  // 0..3
};
constexpr int32_t kMarkerColourCount = 4;

}  // namespace palvo
