/*
 * Keeps two sorts of data: lists that a map script fills and that are searched by area number, and
 * tables over place, area and slot that remember what happened there. The spawn functions walk the
 * current area's records, pair each with its flag by list position and hand on those still due;
 * the mark functions set the flags by the same slot. A script therefore has to declare an area's
 * records in the same order on each run, or remembered flags land on other boxes. Place and area
 * are read from PlayerState at each call, so it must be up to date first.
 */
#include "game/data/MapData.h"

#include <algorithm>

#include "engine/base/SystemLog.h"
#include "game/data/FixedText.h"
#include "game/data/PlayerState.h"

namespace palvo {
namespace {

constexpr size_t kAreaNameMax = 63;  // the name's 64-byte field with its terminator

// Calls fn(slot, record, flag) for the current area's records in list order, the slot counting them from 0 and
// flag that slot's entry of the place table. Nothing when the current place or area is outside the tables. Add
// keeps at most 8 per area, so every slot is in 0..7.
template <class Record, class Fn>
void ForCurrentSlots(const std::vector<Record>& records, const PlaceFlags& flags, Fn fn) {
    const PlayerState& player = PlayerState::Instance();
    const int32_t area = player.GetArea();
    if (!IsPlace(player.GetMapNo()) || !IsArea(area)) return;
    // For place 2 and area 3 the base is 2 x 512 + 3 x 8 = 1048, so slot 5 reads entry 1053.
    const size_t base = PlaceTableIndex(player.GetMapNo(), area, 0);
    int32_t slot = 0;
    for (const Record& r : records) {
        if (r.area != area) continue;
        if (slot >= kAreaSlotCount) return;
        fn(slot, r, flags[base + static_cast<size_t>(slot)] != 0);
        // The slot advances whether or not fn made anything: with the first of three boxes opened,
        // the other two still come as slots 1 and 2 and keep their own flags. A return inside a
        // caller's lambda skips just that one record.
        ++slot;
    }
}

// Adds to what out already holds, without emptying it. A null out is accepted, so a caller may ask
// for just one of two lists.
template <class Record>
void AppendArea(const std::vector<Record>& records, int32_t area, std::vector<Record>* out) {
    if (!out) return;
    for (const Record& r : records)
        if (r.area == area) out->push_back(r);
}

// Removes the first record with the id; true when one went, with its area.
template <class Record>
bool EraseFirstId(std::vector<Record>& records, int32_t id, int32_t* area) {
    const auto it = std::find_if(records.begin(), records.end(), [id](const Record& r) { return r.id == id; });
    if (it == records.end()) return false;
    *area = it->area;
    // The area is copied out before this step because erasing invalidates the iterator.
    records.erase(it);
    return true;
}

}  // namespace

const char* GetMapScriptPath(int32_t place) {
    static const char* const kPaths[kPlaceCount] = {
        "data/event/event_ostwen.luab",   "data/event/event_village.luab", "data/event/event_tesmar.luab",
        "data/event/event_forest.luab",   "data/event/event_mistlake.luab", "data/event/event_bamboo.luab",
        "data/event/event_dravel.luab",   "data/event/event_sunfarm.luab", "data/event/event_quendal.luab",
    };
    return IsPlace(place) ? kPaths[place] : nullptr;
}

MapData& MapData::Instance() {
    static MapData data;
    return data;
}

// A map number outside the tables gives -1 too, even when the area by itself is in range.
int32_t MapData::CurrentArea() {
    const PlayerState& player = PlayerState::Instance();
    return IsPlace(player.GetMapNo()) && IsArea(player.GetArea()) ? player.GetArea() : -1;
}

// On failure index is left unwritten, so callers test the result before they use it as a
// subscript.
bool MapData::CurrentSlot(const char* method, int32_t slot, size_t* index) {
    const PlayerState& player = PlayerState::Instance();
    if (!IsPlace(player.GetMapNo()) || !IsArea(player.GetArea()) || !IsAreaSlot(slot)) {
        kovolib::SystemLog::Instance().Printf("MapData::%s Error::place %d area %d slot %d", method,
                                              player.GetMapNo(), player.GetArea(), slot);
        return false;
    }
    *index = PlaceTableIndex(player.GetMapNo(), player.GetArea(), slot);
    return true;
}

bool MapData::CheckArea(const char* method, int32_t area) {
    if (IsArea(area)) return true;
    kovolib::SystemLog::Instance().Printf("MapData::%s Error::area %d", method, area);
    return false;
}

template <class Record>
void MapData::AddAreaRecord(const char* method, std::vector<Record>& records, const Record& record) {
    // Only records of the same area count towards the limit, so the list as a whole may grow well
    // past 8.
    const auto held = std::count_if(records.begin(), records.end(),
                                    [&record](const Record& r) { return r.area == record.area; });
    if (held >= kAreaSlotCount) {
        kovolib::SystemLog::Instance().Printf("MapData::%s Error::area %d holds %d records already", method,
                                              record.area, kAreaSlotCount);
        return;
    }
    records.push_back(record);
}

void MapData::AddTreasure(const TreasureRecord& record) { AddAreaRecord("AddTreasure", treasures_, record); }
void MapData::AddGimmick(const GimmickRecord& record) { AddAreaRecord("AddGimmick", gimmicks_, record); }
void MapData::AddObstacle(const ObstacleRecord& record) { AddAreaRecord("AddObstacle", obstacles_, record); }

void MapData::SetAreaName(int32_t area, const std::string& name) {
    // Cut to the 64-byte field, never inside a two-byte character.
    if (CheckArea("SetAreaName", area)) areaNames_[area] = CutCp932(name, kAreaNameMax);
}

void MapData::SetAreaBGType(int32_t area, int32_t type) {
    if (CheckArea("SetAreaBGType", area)) bgTypes_[area] = type;
}

void MapData::SetAreaDistantBGType(int32_t area, int32_t type) {
    if (CheckArea("SetAreaDistantBGType", area)) distantBGTypes_[area] = type;
}

void MapData::SetAreaSkyBGType(int32_t area, int32_t type) {
    if (CheckArea("SetAreaSkyBGType", area)) skyBGTypes_[area] = type;
}

void MapData::AddAreaChange(const AreaChangeRecord& record) {
    // The target is (place + 1) x 1000 + area for another place, the area alone for this one.
    const int32_t place = record.target / 1000 - 1;
    const int32_t area = record.target % 1000;
    // A target of 3012 gives place 2 and area 12. A plain 12 gives place -1, which is let through
    // as the present place, and area 12. 3000 is refused for its area 0, and 10001 for its place
    // 9.
    if (record.target < 0 || place >= kPlaceCount || area < 1 || area >= kAreaCount) {
        kovolib::SystemLog::Instance().Printf("MapData::AddAreaChange Error::zone %d has the target %d; refused",
                                              record.id, record.target);
        return;
    }
    areaChanges_.push_back(record);
}

void MapData::DeleteAreaChange(int32_t id) {
    int32_t area = 0;
    // A deletion in another area needs no notice, since a later GetWallsAndZones for that area no
    // longer finds the record.
    if (EraseFirstId(areaChanges_, id, &area) && area == CurrentArea()) removedZoneIds_.push_back(id);
}

void MapData::DeleteWall(int32_t id) {
    int32_t area = 0;
    // The second search runs only when the first finds nothing, so one call removes at most one
    // wall even if both lists use the id.
    if ((EraseFirstId(walls_, id, &area) || EraseFirstId(frontWalls_, id, &area)) && area == CurrentArea())
        removedWallIds_.push_back(id);
}

void MapData::ClearPlaceMarkers(int32_t place) {
    if (!IsPlace(place)) {
        kovolib::SystemLog::Instance().Printf("MapData::ClearPlaceMarkers Error::place %d", place);
        return;
    }
    // The areas of a place lie side by side in the table, so one run of 64 x 8 = 512 records
    // covers them: place 2 is entries 1024 to 1535.
    const auto first = markers_.begin() + static_cast<ptrdiff_t>(PlaceTableIndex(place, 0, 0));
    std::fill(first, first + kAreaCount * kAreaSlotCount, MarkerRecord());
}

// The result is a reference, so the empty name is a static that outlives the call. A real name is
// the stored string itself and changes with the next SetAreaName or ClearMap.
const std::string& MapData::GetAreaName() const {
    static const std::string kNone;
    const int32_t area = CurrentArea();
    return area < 0 ? kNone : areaNames_[area];
}

int32_t MapData::GetAreaBGType() const {
    const int32_t area = CurrentArea();
    return area < 0 ? 0 : bgTypes_[area];
}

int32_t MapData::GetAreaDistantBGType() const {
    const int32_t area = CurrentArea();
    return area < 0 ? 0 : distantBGTypes_[area];
}

// Outside the tables this gives 0, while an area whose sky type was not set since Reset gives -1.
int32_t MapData::GetAreaSkyBGType() const {
    const int32_t area = CurrentArea();
    return area < 0 ? 0 : skyBGTypes_[area];
}

// A null out is allowed and asks just whether a limit exists.
bool MapData::GetCameraLimit(CameraLimitRecord* out) const {
    const int32_t area = CurrentArea();
    if (area < 0) return false;
    for (const CameraLimitRecord& r : cameraLimits_)
        if (r.area == area) {
            if (out) *out = r;
            return true;
        }
    return false;
}

// The caller gets copies, so a later DeleteWall or DeleteAreaChange reaches them only through the
// removed ids.
void MapData::GetWallsAndZones(std::vector<WallRecord>* walls, std::vector<AreaChangeRecord>* zones) const {
    const int32_t area = CurrentArea();
    if (area < 0) return;
    AppendArea(walls_, area, walls);
    AppendArea(areaChanges_, area, zones);
}

void MapData::GetFrontWalls(std::vector<WallRecord>* walls) const {
    const int32_t area = CurrentArea();
    if (area >= 0) AppendArea(frontWalls_, area, walls);
}

void MapData::SpawnTreasures(MapObjectSpawner& spawner) const {
    ForCurrentSlots(treasures_, treasureOpened_, [&](int32_t slot, const TreasureRecord& r, bool opened) {
        if (!opened) spawner.SpawnTreasureBox(slot, r);
    });
}

void MapData::SpawnGimmicks(MapObjectSpawner& spawner, bool newVisit) {
    ForCurrentSlots(gimmicks_, gimmickBroken_, [&](int32_t slot, const GimmickRecord& r, bool broken) {
        // A box broken since the last new visit stays away when newVisit is false. On the next new
        // visit it gets past this test and is judged by its lasting flag alone.
        if (gimmickBrokenThisVisit_[slot] && !newVisit) return;
        if (broken && r.mode == kGimmickAmbush) return;
        // The mode is changed in a copy because the list record must keep its declared mode for
        // later spawns. A broken mode 2 box goes out as mode 0, a broken mode 1 box as it was
        // declared.
        GimmickRecord box = r;
        if (broken && r.mode != kGimmickExploding) box.mode = kGimmickEmpty;
        spawner.SpawnGimmickBox(slot, box);
    });
    // These flags carry a slot but no place or area. Left set, a box broken in slot 3 of one area
    // would hide the box in slot 3 of the next area on a return from battle there.
    if (newVisit) std::fill(std::begin(gimmickBrokenThisVisit_), std::end(gimmickBrokenThisVisit_), 0);
}

void MapData::SpawnObstacles(MapObjectSpawner& spawner) const {
    ForCurrentSlots(obstacles_, obstacleRemoved_, [&](int32_t slot, const ObstacleRecord& r, bool removed) {
        if (!removed) spawner.SpawnObstacle(slot, r);
    });
}

// Marker slots are fixed positions in the table, not counted from a list, so an unused one is
// passed over and those after it keep their numbers.
void MapData::SpawnMarkers(MapObjectSpawner& spawner) const {
    const MarkerRecord* markers = GetAreaMarkers();
    if (!markers) return;
    for (int32_t slot = 0; slot < kAreaSlotCount; ++slot)
        if (markers[slot].used) spawner.SpawnMarker(slot, markers[slot]);
}

// Overwrites whatever the slot holds; a record with used 0 makes SpawnMarkers pass the slot over.
void MapData::StoreMarker(int32_t slot, const MarkerRecord& record) {
    size_t i = 0;
    if (CurrentSlot("StoreMarker", slot, &i)) markers_[i] = record;
}

const MarkerRecord* MapData::GetAreaMarkers() const {
    const PlayerState& player = PlayerState::Instance();
    if (!IsPlace(player.GetMapNo()) || !IsArea(player.GetArea())) return nullptr;
    // This points into the table itself, so later StoreMarker calls for the area show through it.
    return &markers_[PlaceTableIndex(player.GetMapNo(), player.GetArea(), 0)];
}

void MapData::MarkTreasureOpened(int32_t slot) {
    size_t i = 0;
    if (CurrentSlot("MarkTreasureOpened", slot, &i)) treasureOpened_[i] = 1;
}

void MapData::MarkObstacleRemoved(int32_t slot) {
    size_t i = 0;
    if (CurrentSlot("MarkObstacleRemoved", slot, &i)) obstacleRemoved_[i] = 1;
}

void MapData::MarkGimmickBroken(int32_t slot) {
    size_t i = 0;
    if (!CurrentSlot("MarkGimmickBroken", slot, &i)) return;
    // The two flags have different lifetimes: this one is saved and decides how the box returns on
    // later visits, the next one keeps it away until a new visit begins.
    gimmickBroken_[i] = 1;
    gimmickBrokenThisVisit_[slot] = 1;
}

bool MapData::IsTreasureOpened(int32_t slot) const {
    size_t i = 0;
    return CurrentSlot("IsTreasureOpened", slot, &i) && treasureOpened_[i] != 0;
}

bool MapData::IsObstacleRemoved(int32_t slot) const {
    size_t i = 0;
    return CurrentSlot("IsObstacleRemoved", slot, &i) && obstacleRemoved_[i] != 0;
}

bool MapData::IsGimmickBroken(int32_t slot) const {
    size_t i = 0;
    return CurrentSlot("IsGimmickBroken", slot, &i) && gimmickBroken_[i] != 0;
}

// Looks at the slot alone, whatever the current place and area, and logs nothing for one out of
// range.
bool MapData::IsGimmickBrokenThisVisit(int32_t slot) const {
    return IsAreaSlot(slot) && gimmickBrokenThisVisit_[slot] != 0;
}

void MapData::ClearMap() {
    walls_.clear();
    frontWalls_.clear();
    areaChanges_.clear();
    cameraLimits_.clear();
    treasures_.clear();
    gimmicks_.clear();
    obstacles_.clear();
    // Ids not yet taken belong to the records just emptied. If they stayed, the field could drop
    // walls or zones of the next place that use the same ids.
    removedWallIds_.clear();
    removedZoneIds_.clear();
    for (std::string& name : areaNames_) name.clear();
    std::fill(std::begin(bgTypes_), std::end(bgTypes_), 0);
    std::fill(std::begin(gimmickBrokenThisVisit_), std::end(gimmickBrokenThisVisit_), 0);
    // The table spans the 9 places but is emptied whole, so no obstacle removal survives a
    // ClearMap, not even for another place.
    obstacleRemoved_.fill(0);
}

void MapData::Reset() {
    ClearMap();
    // ClearMap leaves the sky and distant types as they are, so a new game has to set them here.
    std::fill(std::begin(skyBGTypes_), std::end(skyBGTypes_), -1);
    std::fill(std::begin(distantBGTypes_), std::end(distantBGTypes_), 0);
    treasureOpened_.fill(0);
    gimmickBroken_.fill(0);
    markers_.fill(MarkerRecord());
}

}  // namespace palvo
