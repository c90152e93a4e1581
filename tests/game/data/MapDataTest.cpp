// MapData: the current area's records and limits, deletions that the running field must hear of, the per-place
// tables by place, area and slot, and what ClearMap and Reset keep.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/data/MapData.h"
#include "tests/game/data/DataTestSupport.h"

using namespace palvo;

namespace {

// What the spawn operations asked for, one line per object: "T slot item", "G slot mode", "O slot kind",
// "M slot colour".
class SpawnRecorder : public MapObjectSpawner {
public:
    // Keeps only the figure from the last call, so a test reads it back directly; it is not an
    // entry in made and does not disturb the order checked there.
    void ReservePools(int32_t perClass) override { reserved = perClass; }
    void SpawnTreasureBox(int32_t slot, const TreasureRecord& r) override { Add('T', slot, r.itemId); }
    void SpawnGimmickBox(int32_t slot, const GimmickRecord& r) override { Add('G', slot, r.mode); }
    void SpawnObstacle(int32_t slot, const ObstacleRecord& r) override { Add('O', slot, r.kind); }
    void SpawnMarker(int32_t slot, const MarkerRecord& r) override { Add('M', slot, r.colour); }
    std::vector<std::string> made;
    int32_t reserved = 0;

private:
    // Entries are appended in call order, so comparing made with a literal list checks which
    // objects were spawned, their slots and their order all at once.
    void Add(char what, int32_t slot, int32_t value) {
        made.push_back(std::string(1, what) + " " + std::to_string(slot) + " " + std::to_string(value));
    }
};

// MapData is one shared instance, so anything a test adds would leak into the next. The fixture
// therefore resets it on both sides of each test, inside the base fixture's own set-up and
// tear-down.
class MapDataTest : public datatest::RecordsTest {
protected:
    // Each test starts in place 2, area 5 with empty data. The slots of that area begin at index 2
    // * 512 + 5 * 8 = 1064 of the per-place tables.
    void SetUp() override {
        RecordsTest::SetUp();
        MapData::Instance().Reset();
        Enter(2, 5);
    }
    void TearDown() override {
        MapData::Instance().Reset();
        RecordsTest::TearDown();
    }
    // Moves the player only; MapData is not cleared. Records added earlier stay in the lists, and
    // the area queries simply answer for the new position on the next call.
    static void Enter(int32_t place, int32_t area) {
        PlayerState::Instance().SetMapNo(place);
        PlayerState::Instance().SetArea(area);
    }
    static WallRecord Wall(int32_t id, int32_t area, int32_t kind = 0) {
        WallRecord w;
        w.id = id;
        w.area = area;
        w.kind = kind;
        return w;
    }
    // The low value marks which record came back: Limit(5, 20) spans 20 to 120 on x and y, so
    // checking lower.x is enough to tell two limits of one area apart.
    static CameraLimitRecord Limit(int32_t area, float low) {
        CameraLimitRecord r;
        r.area = area;
        r.lower = kovolib::Vec3(low, low, 0);
        r.upper = kovolib::Vec3(low + 100, low + 100, 0);
        return r;
    }
    static TreasureRecord Treasure(int32_t area, int32_t item) {
        TreasureRecord r;
        r.area = area;
        r.itemId = item;
        return r;
    }
    static GimmickRecord Gimmick(int32_t area, int32_t mode) {
        GimmickRecord r;
        r.area = area;
        r.mode = mode;
        return r;
    }
    static ObstacleRecord Obstacle(int32_t area, int32_t kind) {
        ObstacleRecord r;
        r.area = area;
        r.kind = kind;
        return r;
    }
    MapData& map_ = MapData::Instance();
};

TEST_F(MapDataTest, QueriesAnswerForTheCurrentAreaInListOrder) {
    map_.AddWall(Wall(1, 5));
    map_.AddWall(Wall(2, 6));
    map_.AddWall(Wall(3, 5));
    // Goes into the second wall list, which GetFrontWalls reads. Wall 4 is in the current area
    // too, yet it must not turn up among the walls from GetWallsAndZones.
    map_.AddWall2(Wall(4, 5, 3));
    AreaChangeRecord zone;
    zone.id = 9;
    zone.area = 5;
    zone.target = 2;
    map_.AddAreaChange(zone);
    std::vector<WallRecord> walls, front;
    std::vector<AreaChangeRecord> zones;
    map_.GetWallsAndZones(&walls, &zones);
    map_.GetFrontWalls(&front);
    ASSERT_EQ(walls.size(), 2u);
    EXPECT_EQ(walls[0].id, 1);
    EXPECT_EQ(walls[1].id, 3);
    ASSERT_EQ(zones.size(), 1u);
    ASSERT_EQ(front.size(), 1u);
    EXPECT_EQ(front[0].id, 4);

    // Area -1 is a sentinel no added record carries. With no limit stored yet, the call has to
    // return false and leave the caller's record untouched.
    CameraLimitRecord out = Limit(-1, -7);
    EXPECT_FALSE(map_.GetCameraLimit(&out));
    EXPECT_EQ(out.area, -1) << "left as it was";
    map_.AddCameraLimit(Limit(6, 10));
    map_.AddCameraLimit(Limit(5, 20));
    map_.AddCameraLimit(Limit(5, 30));
    EXPECT_TRUE(map_.GetCameraLimit(&out));
    EXPECT_EQ(out.area, 5);
    EXPECT_EQ(out.lower.x, 20.0f) << "the first record of the area";

    // The 80 characters are cut to 63 when stored; a long name is shortened, not refused.
    map_.SetAreaName(5, std::string(80, 'a'));
    map_.SetAreaBGType(5, 3);
    // Areas run from 0 to 63, so 64 is the first one out of range. It is logged, and area 5, whose
    // sky type was never set, still answers with the unset value -1.
    map_.SetAreaSkyBGType(64, 1);  // refused
    EXPECT_EQ(map_.GetAreaName().size(), 63u);
    EXPECT_EQ(map_.GetAreaBGType(), 3);
    EXPECT_EQ(map_.GetAreaSkyBGType(), -1);
    EXPECT_NE(Log().find("MapData::SetAreaSkyBGType Error::area 64"), std::string::npos);
    // Area 70 has no table entry. The getters have to answer with an empty name and no limit
    // instead of indexing by the player's area unchecked.
    Enter(2, 70);
    EXPECT_EQ(map_.GetAreaName(), "");
    EXPECT_FALSE(map_.GetCameraLimit(&out));
}

TEST_F(MapDataTest, DeletionsPreferTheFirstWallListAndReportOnlyTheCurrentArea) {
    // Id 7 is in both lists on purpose: in area 6 in the first, in the current area 5 in the
    // second. That separates the search order from the rule for reporting.
    map_.AddWall(Wall(7, 6));
    map_.AddWall2(Wall(7, 5, 4));
    map_.AddWall2(Wall(8, 5, 4));
    // Deletion matches by id whatever the area, and stops after the first list when it finds the
    // wall there. The second list keeps both of its walls.
    map_.DeleteWall(7);
    ASSERT_EQ(map_.GetWalls().size(), 0u);
    EXPECT_EQ(map_.GetWalls2().size(), 2u);
    EXPECT_TRUE(map_.GetRemovedWallIds().empty()) << "the wall of area 6 is not in the running field";
    // With the first list empty, the same id now falls through to the second. That wall is in area
    // 5, so 7 is reported; 99 matches nothing and leaves no trace in the removed ids.
    map_.DeleteWall(7);
    map_.DeleteWall(99);
    EXPECT_EQ(map_.GetWalls2().size(), 1u);
    EXPECT_EQ(map_.GetRemovedWallIds(), std::vector<int32_t>{7});

    AreaChangeRecord zone;
    zone.id = 3;
    zone.area = 5;
    zone.target = 2;
    map_.AddAreaChange(zone);
    // Two zones share id 3. One deletion takes one record and reports the id once, so the other
    // stays in the list.
    map_.AddAreaChange(zone);
    map_.DeleteAreaChange(3);
    EXPECT_EQ(map_.GetAreaChanges().size(), 1u) << "only the first";
    EXPECT_EQ(map_.GetRemovedZoneIds(), std::vector<int32_t>{3});
}

TEST_F(MapDataTest, PlaceTablesAreIndexedByPlaceAreaAndSlot) {
    // The highest place and area the tables accept. Slot 7 here is index 8 * 512 + 63 * 8 + 7 =
    // 4607, which exercises the far end of the index calculation.
    Enter(8, 63);
    map_.MarkTreasureOpened(7);
    map_.MarkGimmickBroken(0);
    map_.MarkObstacleRemoved(3);
    MarkerRecord marker;
    marker.used = 1;
    marker.colour = 3;
    map_.StoreMarker(4, marker);
    // Unchecked, slot 8 would give index 4608, one beyond the last slot of the last area.
    map_.MarkTreasureOpened(8);  // refused
    EXPECT_NE(Log().find("MapData::MarkTreasureOpened Error::place 8 area 63 slot 8"), std::string::npos);

    // Zero-filled first, so that the sum over both tables below counts nothing but what the map
    // wrote.
    PlaceFlags treasure{}, gimmick{};
    PlaceMarkers markers{};
    map_.SaveAreaFlags(treasure);
    map_.SaveAreaFlags2(gimmick);
    map_.SaveAreaRecords(markers);
    EXPECT_EQ(treasure[8 * 512 + 63 * 8 + 7], 1);
    EXPECT_EQ(gimmick[8 * 512 + 63 * 8 + 0], 1);
    EXPECT_EQ(markers[8 * 512 + 63 * 8 + 4].colour, 3);
    // Exactly two flags in the two tables: the refused slot 8 wrote nothing, and the removed
    // obstacle is in neither, since it is not part of what these two calls save.
    size_t set = 0;
    for (size_t i = 0; i < kPlaceTableSize; ++i) set += treasure[i] + gimmick[i];
    EXPECT_EQ(set, 2u);
    EXPECT_TRUE(map_.IsObstacleRemoved(3));
    EXPECT_TRUE(map_.IsGimmickBrokenThisVisit(0));
    EXPECT_EQ(map_.GetAreaMarkers()[4].used, 1);

    map_.ClearPlaceMarkers(7);
    EXPECT_EQ(map_.GetAreaMarkers()[4].used, 1) << "another place's markers stay";
    map_.ClearPlaceMarkers(8);
    EXPECT_EQ(map_.GetAreaMarkers()[4].used, 0);
    // Place 9 is the first one without tables. Markers come back as a null pointer, so callers
    // must test it before indexing, while the flag query just answers false.
    Enter(9, 0);
    EXPECT_EQ(map_.GetAreaMarkers(), nullptr);
    EXPECT_FALSE(map_.IsTreasureOpened(0));
}

// A slot counts the records of its own area in list order, whatever lies between them; a 9th record of an area
// is dropped (logged) instead of taking a flag of the next area.
TEST_F(MapDataTest, SlotsCountTheAreasOwnRecordsAndANinthIsDropped) {
    // Items 100, 101 and 102 are at list positions 0, 2 and 4 but take slots 0, 1 and 2 of area 5,
    // because the records of area 6 between them are not counted.
    map_.AddTreasure(Treasure(5, 100));
    map_.AddTreasure(Treasure(6, 200));
    map_.AddTreasure(Treasure(5, 101));
    map_.AddTreasure(Treasure(6, 201));
    map_.AddTreasure(Treasure(5, 102));
    map_.AddObstacle(Obstacle(4, 1));
    map_.AddObstacle(Obstacle(5, 0));
    map_.AddObstacle(Obstacle(5, 1));
    // Slot 1 is item 101. Skipping it must not renumber the rest: item 102 is still spawned as
    // slot 2, or its own opened flag would later be looked up in the wrong place.
    map_.MarkTreasureOpened(1);
    map_.MarkObstacleRemoved(0);
    SpawnRecorder spawner;
    map_.ReservePools(spawner);
    EXPECT_EQ(spawner.reserved, 8);
    map_.SpawnTreasures(spawner);
    map_.SpawnObstacles(spawner);
    EXPECT_EQ(spawner.made, (std::vector<std::string>{"T 0 100", "T 2 102", "O 1 1"}));

    Enter(2, 6);
    spawner.made.clear();
    map_.SpawnTreasures(spawner);
    EXPECT_EQ(spawner.made, (std::vector<std::string>{"T 0 200", "T 1 201"})) << "area 5's opened slot 1 is its own";

    // Seven records of area 6, one of area 7, then an eighth of area 6 that fits and a ninth that
    // does not: 7 + 1 + 1 = 9 are kept. The area 7 record must not use up a slot, so the eighth
    // gets slot 7.
    for (int32_t i = 0; i < 7; ++i) map_.AddGimmick(Gimmick(6, 2));
    map_.AddGimmick(Gimmick(7, 3));
    map_.AddGimmick(Gimmick(6, 3));
    map_.AddGimmick(Gimmick(6, 3));  // a 9th of area 6
    EXPECT_NE(Log().find("MapData::AddGimmick Error::area 6 holds 8 records already"), std::string::npos);
    EXPECT_EQ(map_.GetGimmicks().size(), 9u);
    spawner.made.clear();
    map_.SpawnGimmicks(spawner, true);
    ASSERT_EQ(spawner.made.size(), 8u);
    EXPECT_EQ(spawner.made.back(), "G 7 3");
}

// Which gimmick boxes come back, and as what: (mode, broken before this visit, broken during it, new visit).
TEST_F(MapDataTest, GimmickBoxesComeBackByTheirModeAndWhenTheyWereBroken) {
    struct Case {
        int32_t mode;
        bool brokenBefore, brokenThisVisit, newVisit;
        const char* made;  // "" when the box does not come back
    };
    // An unbroken box keeps its mode. A broken one returns as mode 0, except that mode 1 returns
    // as itself and mode 4 not at all. A box broken during this visit stays away until a spawn
    // with newVisit set.
    const Case cases[] = {
        {2, false, false, false, "G 0 2"},
        {2, false, true, false, ""},  // back from a battle: the box broken this visit stays broken
        {2, false, true, true, "G 0 0"},  // the next entry rebuilds it empty
        {2, true, false, false, "G 0 0"},
        {3, true, false, true, "G 0 0"},
        {1, false, true, true, "G 0 1"},  // an exploding barrel explodes again
        {1, true, false, false, "G 0 1"},
        {4, false, false, true, "G 0 4"},
        {4, true, false, true, ""},  // an ambush box never comes back
        {0, true, false, false, "G 0 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " before " << c.brokenBefore << " this visit "
                                        << c.brokenThisVisit << " new " << c.newVisit);
        // Flags from the previous case would otherwise decide this one. The player's position is
        // not touched, so the box is still slot 0 of place 2, area 5.
        map_.Reset();
        map_.AddGimmick(Gimmick(5, c.mode));
        if (c.brokenBefore) {
            // Loading a saved table marks the box as broken without marking it as broken this
            // visit. MarkGimmickBroken sets both, which is the difference between the two case
            // columns.
            PlaceFlags broken{};
            broken[2 * 512 + 5 * 8 + 0] = 1;
            map_.LoadAreaFlags2(broken);
        }
        if (c.brokenThisVisit) map_.MarkGimmickBroken(0);
        SpawnRecorder spawner;
        map_.SpawnGimmicks(spawner, c.newVisit);
        // An empty expectation has to become an empty list; a list holding one empty string would
        // never match a spawner that made nothing.
        EXPECT_EQ(spawner.made, std::string(c.made).empty() ? std::vector<std::string>{}
                                                          : std::vector<std::string>{c.made});
        EXPECT_EQ(map_.IsGimmickBrokenThisVisit(0), c.brokenThisVisit && !c.newVisit)
            << "a new visit clears the this-visit flags";
    }
}

TEST_F(MapDataTest, MarkersComeBackFromTheirRecordsAndRemovedIdsHaveOneReader) {
    // One record is reused for three stores. Slot 6 is filled before slot 1, yet spawning goes by
    // slot number, and slot 3, stored with used 0, is passed over.
    MarkerRecord marker;
    marker.used = 1;
    marker.colour = 2;
    map_.StoreMarker(6, marker);
    marker.colour = 1;
    map_.StoreMarker(1, marker);
    marker.used = 0;
    map_.StoreMarker(3, marker);
    SpawnRecorder spawner;
    map_.SpawnMarkers(spawner);
    EXPECT_EQ(spawner.made, (std::vector<std::string>{"M 1 1", "M 6 2"}));

    map_.AddWall(Wall(4, 5));
    map_.AddWall(Wall(5, 5));
    AreaChangeRecord zone;
    zone.id = 8;
    zone.area = 5;
    zone.target = 2;
    map_.AddAreaChange(zone);
    // All three records are in the current area, so each deletion is reported. The wall ids come
    // out in deletion order, and walls and zones are kept in separate lists.
    map_.DeleteWall(4);
    map_.DeleteWall(5);
    map_.DeleteAreaChange(8);
    EXPECT_EQ(map_.TakeRemovedWallIds(), (std::vector<int32_t>{4, 5}));
    EXPECT_EQ(map_.TakeRemovedZoneIds(), std::vector<int32_t>{8});
    EXPECT_TRUE(map_.TakeRemovedWallIds().empty()) << "taking empties the list";
    EXPECT_TRUE(map_.TakeRemovedZoneIds().empty());
}

TEST_F(MapDataTest, ClearMapKeepsWhatOutlivesAVisitAndResetStartsANewGame) {
    map_.AddWall(Wall(1, 5));
    map_.AddTreasure(TreasureRecord());
    // Leaves a removed id waiting, so that the check after ClearMap shows the list being emptied
    // and not merely never filled.
    map_.DeleteWall(1);
    map_.SetAreaName(5, "x");
    map_.SetAreaBGType(5, 2);
    map_.SetAreaSkyBGType(5, 4);
    map_.SetAreaDistantBGType(5, 6);
    map_.MarkTreasureOpened(1);
    map_.MarkGimmickBroken(2);
    map_.MarkObstacleRemoved(3);
    MarkerRecord marker;
    marker.used = 1;
    map_.StoreMarker(0, marker);

    // Drops the records, pending removals, names and background types, along with the flags of the
    // current visit. Sky and distant background types, opened treasures, broken gimmicks and
    // markers survive.
    map_.ClearMap();
    EXPECT_TRUE(map_.GetWalls().empty());
    EXPECT_TRUE(map_.GetTreasures().empty());
    EXPECT_TRUE(map_.GetRemovedWallIds().empty());
    EXPECT_EQ(map_.GetAreaName(), "");
    EXPECT_EQ(map_.GetAreaBGType(), 0);
    EXPECT_EQ(map_.GetAreaSkyBGType(), 4);
    EXPECT_EQ(map_.GetAreaDistantBGType(), 6);
    EXPECT_TRUE(map_.IsTreasureOpened(1));
    EXPECT_TRUE(map_.IsGimmickBroken(2));
    EXPECT_FALSE(map_.IsGimmickBrokenThisVisit(2));
    EXPECT_FALSE(map_.IsObstacleRemoved(3)) << "a removed obstacle is back on the next visit";
    EXPECT_EQ(map_.GetAreaMarkers()[0].used, 1);

    // Also wipes what ClearMap kept. The two surviving background types go back to different
    // defaults: -1 for the sky, 0 for the distant one.
    map_.Reset();
    EXPECT_EQ(map_.GetAreaSkyBGType(), -1);
    EXPECT_EQ(map_.GetAreaDistantBGType(), 0);
    EXPECT_FALSE(map_.IsTreasureOpened(1));
    EXPECT_FALSE(map_.IsGimmickBroken(2));
    EXPECT_EQ(map_.GetAreaMarkers()[0].used, 0);
    EXPECT_STREQ(GetMapScriptPath(3), "data/event/event_forest.luab");
    EXPECT_EQ(GetMapScriptPath(9), nullptr);
}

TEST_F(MapDataTest, AZoneWhoseTargetNamesNoAreaIsRefusedWithALogLine) {
    // (place + 1) x 1000 + area, or the area alone: area 0 would ask for the camp menu, 64 is past the tables,
    // 10001 names place 9.
    for (const int32_t target : {0, 64, 10001, -5, 5, 2063, 9001}) {
        // The id repeats the target so the log line identifies the refused zone. Of the accepted
        // ones, 2063 is place 1, area 63 and 9001 is place 8, area 1, the upper limits of each
        // part; 5 is an area alone.
        AreaChangeRecord zone;
        zone.id = target;
        zone.area = 1;
        zone.target = target;
        map_.AddAreaChange(zone);
    }
    // Reads the whole list, not the current area's zones: these belong to area 1 while the player
    // is in area 5.
    std::vector<int32_t> kept;
    for (const AreaChangeRecord& z : map_.GetAreaChanges()) kept.push_back(z.target);
    EXPECT_EQ(kept, (std::vector<int32_t>{5, 2063, 9001}));
    EXPECT_NE(Log().find("MapData::AddAreaChange Error::zone 0 has the target 0; refused"), std::string::npos);
    EXPECT_NE(Log().find("zone 10001 has the target 10001; refused"), std::string::npos);
}

}  // namespace
