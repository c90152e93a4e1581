#pragma once
// MapData: the store behind a field location. The records the location's map script declares (walls, area
// changes, camera limits, treasure boxes, gimmick boxes, obstacles; area names and background types for the
// 64 areas), and the per-location memory that outlives the script: which treasure boxes were opened, which
// gimmick boxes were broken (for good, and during this visit), which obstacles were removed, where talisman
// markers lie. The current place and area are always the PlayerState's map number and area.
//
// The lists hold what the script declared since the last ClearMap; the field asks for the current area's
// records. The opened, broken and marker tables are saved with the game; the obstacle and this-visit flags
// last one visit to the location. Place, area and slot numbers from scripts are checked: one outside 0..8,
// 0..63 or 0..7 is logged and ignored, and a query for a current place or area outside those finds nothing.
// An area holds at most 8 treasure boxes, 8 gimmick boxes and 8 obstacles (its 8 flag slots): a 9th record of
// an area is logged and dropped, so that it never takes a flag of the next area.
//
// The field objects (treasure and gimmick boxes, obstacles, talisman markers) are made through a
// MapObjectSpawner that the field hands to the spawn operations; the rules of which records come back, in
// which slot and mode, stay here.
//
// A single instance (Instance), main thread only. It starts as after Reset.
#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "game/data/MapRecords.h"

namespace palvo {

// How MapData's spawn operations make the field objects of the current area. The field scene implements it
// with its pooled classes (8 of each); a full pool makes nothing and the record is skipped. Slots are 0..7.
class MapObjectSpawner {
public:
    virtual ~MapObjectSpawner() = default;
    // Reserves the pools of the four classes, perClass objects each (the field scene's class hook).
    virtual void ReservePools(int32_t perClass) = 0;
    // A treasure box with its slot, item id and position.
    virtual void SpawnTreasureBox(int32_t slot, const TreasureRecord& record) = 0;
    // A gimmick box set up with (slot, model, mode, content) at the position; mode is the one to give it
    // (already 0 for a box rebuilt empty).
    virtual void SpawnGimmickBox(int32_t slot, const GimmickRecord& record) = 0;
    // An obstacle with its slot, kind, parameter and position.
    virtual void SpawnObstacle(int32_t slot, const ObstacleRecord& record) = 0;
    // A talisman marker with its slot, position and colour.
    virtual void SpawnMarker(int32_t slot, const MarkerRecord& record) = 0;
};

// Objects of each field-object class an area can show.
constexpr int32_t kFieldObjectPoolSize = kAreaSlotCount;

using PlaceFlags = std::array<uint8_t, kPlaceTableSize>;
using PlaceMarkers = std::array<MarkerRecord, kPlaceTableSize>;

// The place's map script in the archives ("data/event/event_ostwen.luab" for place 0); null outside 0..8.
const char* GetMapScriptPath(int32_t place);
class MapData {
public:
    static MapData& Instance();

    // ---- filled by the map script ----
    // The area's caption; at most 63 bytes are kept.
    void SetAreaName(int32_t area, const std::string& name);
    void SetAreaBGType(int32_t area, int32_t type);
    void SetAreaDistantBGType(int32_t area, int32_t type);
    void SetAreaSkyBGType(int32_t area, int32_t type);
    // Append to wall list A (the field's walls) and wall list B (the foreground layer's).
    void AddWall(const WallRecord& record) { walls_.push_back(record); }
    void AddWall2(const WallRecord& record) { frontWalls_.push_back(record); }
    // A zone whose target the field cannot act on (an area outside 1..63 of this place or of a place 0..8: area
    // 0 would read as the camp menu) is refused with a log line.
    void AddAreaChange(const AreaChangeRecord& record);
    void AddCameraLimit(const CameraLimitRecord& record) { cameraLimits_.push_back(record); }
    // A 9th record of an area is logged and dropped.
    void AddTreasure(const TreasureRecord& record);
    void AddGimmick(const GimmickRecord& record);
    void AddObstacle(const ObstacleRecord& record);
    // Removes the first area change with the id (none: nothing); one of the current area is also listed in
    // the removed-zone ids, so that the running field drops its zone at once.
    void DeleteAreaChange(int32_t id);
    // Removes the first wall with the id from list A, or from list B when A has none; one of the current area
    // is also listed in the removed-wall ids.
    void DeleteWall(int32_t id);
    // Frees and zeroes the place's 64 x 8 marker records.
    void ClearPlaceMarkers(int32_t place);

    // ---- the current place and area ----
    // "" and 0 for an area outside the table.
    const std::string& GetAreaName() const;
    int32_t GetAreaBGType() const;
    int32_t GetAreaDistantBGType() const;
    int32_t GetAreaSkyBGType() const;
    // Copies the first camera limit of the current area into out; false, out unchanged, when there is none.
    bool GetCameraLimit(CameraLimitRecord* out) const;
    // Append the current area's records of wall list A and its area changes (walls) or of list B (front), in
    // list order.
    void GetWallsAndZones(std::vector<WallRecord>* walls, std::vector<AreaChangeRecord>* zones) const;
    void GetFrontWalls(std::vector<WallRecord>* walls) const;

    // ---- the field objects of the current area ----
    void ReservePools(MapObjectSpawner& spawner) const { spawner.ReservePools(kFieldObjectPoolSize); }
    // Every treasure box of the area not yet opened.
    void SpawnTreasures(MapObjectSpawner& spawner) const;
    // Every gimmick box of the area, except one broken during this visit when the field comes back from a
    // battle (newVisit false) and an ambush box (mode 4) once broken; a box broken before comes back empty
    // (mode 0), except an exploding one (mode 1), which explodes again. newVisit clears the this-visit flags
    // afterwards.
    void SpawnGimmicks(MapObjectSpawner& spawner, bool newVisit);
    // Every obstacle of the area not removed during this visit to the place.
    void SpawnObstacles(MapObjectSpawner& spawner) const;
    // Every used marker record of the area.
    void SpawnMarkers(MapObjectSpawner& spawner) const;

    // ---- kept by the field objects for the current place and area ----
    void StoreMarker(int32_t slot, const MarkerRecord& record);
    // The 8 marker records of the current area; null when the current place or area is outside the tables.
    const MarkerRecord* GetAreaMarkers() const;
    void MarkTreasureOpened(int32_t slot);
    void MarkObstacleRemoved(int32_t slot);
    // The broken-for-good flag and the this-visit flag of the slot.
    void MarkGimmickBroken(int32_t slot);
    bool IsTreasureOpened(int32_t slot) const;
    bool IsObstacleRemoved(int32_t slot) const;
    bool IsGimmickBroken(int32_t slot) const;
    bool IsGimmickBrokenThisVisit(int32_t slot) const;

    // ---- the saved tables, copied out and in whole ----
    void SaveAreaFlags(PlaceFlags& out) const { out = treasureOpened_; }
    void LoadAreaFlags(const PlaceFlags& in) { treasureOpened_ = in; }
    void SaveAreaFlags2(PlaceFlags& out) const { out = gimmickBroken_; }
    void LoadAreaFlags2(const PlaceFlags& in) { gimmickBroken_ = in; }
    void SaveAreaRecords(PlaceMarkers& out) const { out = markers_; }
    void LoadAreaRecords(const PlaceMarkers& in) { markers_ = in; }

    // ---- resets ----
    // A change of place, a save load, the world map: empties every list and both removed-id lists, every area
    // name, the background types and the this-visit and obstacle flags. The opened, broken and marker tables
    // and the sky and distant background types stay.
    void ClearMap();
    // A new game: ClearMap, sky types -1 and distant types 0 for every area, and the opened, broken and marker
    // tables zeroed.
    void Reset();
    // Program end: the store keeps nothing that needs releasing.
    void Shutdown() {}

    // The ids of walls and area-change zones of the current area deleted since they were last taken. The running
    // field is their one reader: it takes each list once a frame, drops those walls and zones from its copies
    // and hands the wall ids on to its foreground layer; taking empties the list.
    std::vector<int32_t> TakeRemovedWallIds() { return std::exchange(removedWallIds_, {}); }
    std::vector<int32_t> TakeRemovedZoneIds() { return std::exchange(removedZoneIds_, {}); }

    // What the lists hold, in list order, and the ids removed from the current area and not yet taken.
    const std::vector<WallRecord>& GetWalls() const { return walls_; }
    const std::vector<WallRecord>& GetWalls2() const { return frontWalls_; }
    const std::vector<AreaChangeRecord>& GetAreaChanges() const { return areaChanges_; }
    const std::vector<CameraLimitRecord>& GetCameraLimits() const { return cameraLimits_; }
    const std::vector<TreasureRecord>& GetTreasures() const { return treasures_; }
    const std::vector<GimmickRecord>& GetGimmicks() const { return gimmicks_; }
    const std::vector<ObstacleRecord>& GetObstacles() const { return obstacles_; }
    const std::vector<int32_t>& GetRemovedWallIds() const { return removedWallIds_; }
    const std::vector<int32_t>& GetRemovedZoneIds() const { return removedZoneIds_; }

private:
    MapData() { Reset(); }
    MapData(const MapData&) = delete;
    MapData& operator=(const MapData&) = delete;

    // The current area, or -1 when the PlayerState's area is outside the tables.
    static int32_t CurrentArea();
    // The index of the slot of the current place and area; false (logged for the method) when a number is out
    // of range.
    static bool CurrentSlot(const char* method, int32_t slot, size_t* index);
    static bool CheckArea(const char* method, int32_t area);
    // Appends the record unless its area holds 8 of the kind already (logged).
    template <class Record>
    static void AddAreaRecord(const char* method, std::vector<Record>& records, const Record& record);

    std::vector<WallRecord> walls_;
    std::vector<WallRecord> frontWalls_;
    std::vector<AreaChangeRecord> areaChanges_;
    std::vector<CameraLimitRecord> cameraLimits_;
    std::vector<TreasureRecord> treasures_;
    std::vector<GimmickRecord> gimmicks_;
    std::vector<ObstacleRecord> obstacles_;
    std::string areaNames_[kAreaCount];
    int32_t skyBGTypes_[kAreaCount] = {};
    int32_t distantBGTypes_[kAreaCount] = {};
    int32_t bgTypes_[kAreaCount] = {};
    PlaceFlags treasureOpened_{};
    PlaceFlags gimmickBroken_{};
    uint8_t gimmickBrokenThisVisit_[kAreaSlotCount] = {};
    PlaceFlags obstacleRemoved_{};
    PlaceMarkers markers_{};
    std::vector<int32_t> removedWallIds_;
    std::vector<int32_t> removedZoneIds_;
};

}  // namespace palvo
