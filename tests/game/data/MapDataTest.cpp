// MapData: the current area's records and limits, deletions that the running field must hear of, the per-place
// tables by place, area and slot, and what ClearMap and Reset keep.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/data/MapData.h"
#include "tests/game/data/DataTestSupport.h"

using namespace palvo;

namespace {

class MapDataTest : public datatest::RecordsTest {
protected:
    void SetUp() override {
        RecordsTest::SetUp();
        MapData::Instance().Reset();
        Enter(2, 5);
    }
    void TearDown() override {
        MapData::Instance().Reset();
        RecordsTest::TearDown();
    }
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
    static CameraLimitRecord Limit(int32_t area, float low) {
        CameraLimitRecord r;
        r.area = area;
        r.lower = kovolib::Vec3(low, low, 0);
        r.upper = kovolib::Vec3(low + 100, low + 100, 0);
        return r;
    }
    MapData& map_ = MapData::Instance();
};

TEST_F(MapDataTest, QueriesAnswerForTheCurrentAreaInListOrder) {
    map_.AddWall(Wall(1, 5));
    map_.AddWall(Wall(2, 6));
    map_.AddWall(Wall(3, 5));
    map_.AddWall2(Wall(4, 5, 3));
    AreaChangeRecord zone;
    zone.id = 9;
    zone.area = 5;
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

    CameraLimitRecord out = Limit(-1, -7);
    EXPECT_FALSE(map_.GetCameraLimit(&out));
    EXPECT_EQ(out.area, -1) << "left as it was";
    map_.AddCameraLimit(Limit(6, 10));
    map_.AddCameraLimit(Limit(5, 20));
    map_.AddCameraLimit(Limit(5, 30));
    EXPECT_TRUE(map_.GetCameraLimit(&out));
    EXPECT_EQ(out.area, 5);
    EXPECT_EQ(out.lower.x, 20.0f) << "the first record of the area";

    map_.SetAreaName(5, std::string(80, 'a'));
    map_.SetAreaBGType(5, 3);
    map_.SetAreaSkyBGType(64, 1);  // refused
    EXPECT_EQ(map_.GetAreaName().size(), 63u);
    EXPECT_EQ(map_.GetAreaBGType(), 3);
    EXPECT_EQ(map_.GetAreaSkyBGType(), -1);
    EXPECT_NE(Log().find("MapData::SetAreaSkyBGType Error::area 64"), std::string::npos);
    Enter(2, 70);
    EXPECT_EQ(map_.GetAreaName(), "");
    EXPECT_FALSE(map_.GetCameraLimit(&out));
}

TEST_F(MapDataTest, DeletionsPreferTheFirstWallListAndReportOnlyTheCurrentArea) {
    map_.AddWall(Wall(7, 6));
    map_.AddWall2(Wall(7, 5, 4));
    map_.AddWall2(Wall(8, 5, 4));
    map_.DeleteWall(7);
    ASSERT_EQ(map_.GetWalls().size(), 0u);
    EXPECT_EQ(map_.GetWalls2().size(), 2u);
    EXPECT_TRUE(map_.GetRemovedWallIds().empty()) << "the wall of area 6 is not in the running field";
    map_.DeleteWall(7);
    map_.DeleteWall(99);
    EXPECT_EQ(map_.GetWalls2().size(), 1u);
    EXPECT_EQ(map_.GetRemovedWallIds(), std::vector<int32_t>{7});

    AreaChangeRecord zone;
    zone.id = 3;
    zone.area = 5;
    map_.AddAreaChange(zone);
    map_.AddAreaChange(zone);
    map_.DeleteAreaChange(3);
    EXPECT_EQ(map_.GetAreaChanges().size(), 1u) << "only the first";
    EXPECT_EQ(map_.GetRemovedZoneIds(), std::vector<int32_t>{3});
}

TEST_F(MapDataTest, PlaceTablesAreIndexedByPlaceAreaAndSlot) {
    Enter(8, 63);
    map_.MarkTreasureOpened(7);
    map_.MarkGimmickBroken(0);
    map_.MarkObstacleRemoved(3);
    MarkerRecord marker;
    marker.used = 1;
    marker.colour = 3;
    map_.StoreMarker(4, marker);
    map_.MarkTreasureOpened(8);  // refused
    EXPECT_NE(Log().find("MapData::MarkTreasureOpened Error::place 8 area 63 slot 8"), std::string::npos);

    PlaceFlags treasure{}, gimmick{};
    PlaceMarkers markers{};
    map_.SaveAreaFlags(treasure);
    map_.SaveAreaFlags2(gimmick);
    map_.SaveAreaRecords(markers);
    EXPECT_EQ(treasure[8 * 512 + 63 * 8 + 7], 1);
    EXPECT_EQ(gimmick[8 * 512 + 63 * 8 + 0], 1);
    EXPECT_EQ(markers[8 * 512 + 63 * 8 + 4].colour, 3);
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
    Enter(9, 0);
    EXPECT_EQ(map_.GetAreaMarkers(), nullptr);
    EXPECT_FALSE(map_.IsTreasureOpened(0));
}

TEST_F(MapDataTest, ClearMapKeepsWhatOutlivesAVisitAndResetStartsANewGame) {
    map_.AddWall(Wall(1, 5));
    map_.AddTreasure(TreasureRecord());
    map_.DeleteWall(1);
    map_.SetAreaName(5, "x");
    map_.SetAreaBGType(5, 2);
    map_.SetAreaSkyBGType(5, 4);
    map_.SetAreaDistantBGType(5, 6);
    map_.MarkTreasureOpened(1);
    map_.MarkGimmickBroken(2);
    map_.MarkObstacleRemoved(3);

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

    map_.Reset();
    EXPECT_EQ(map_.GetAreaSkyBGType(), -1);
    EXPECT_EQ(map_.GetAreaDistantBGType(), 0);
    EXPECT_FALSE(map_.IsTreasureOpened(1));
    EXPECT_FALSE(map_.IsGimmickBroken(2));
    EXPECT_STREQ(GetMapScriptPath(3), "data/event/event_forest.luab");
    EXPECT_EQ(GetMapScriptPath(9), nullptr);
}

}  // namespace
