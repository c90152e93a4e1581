// The field's walls, one-way floors, zones and environment file, without drawing: a player unit is pushed out
// of solid walls, lands on one-way floors only from above, and a zone sets the requests its target names.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/assets/ArchiveFile.h"
#include "engine/assets/ArchiveManager.h"
#include "game/SystemHub.h"
#include "game/action/FieldBase.h"
#include "game/data/ActionFieldState.h"
#include "game/data/BgEnvFile.h"
#include "game/data/MapData.h"
#include "game/data/PlayerState.h"
#include "platform/Cp932.h"
#include "tests/game/action/FieldLogicSupport.h"

using namespace palvo;
using palvo::action::FieldBase;

namespace {

WallRecord Wall(int32_t id, bool oneWay, float x, float y, float left, float top, float right, float bottom) {
    WallRecord w;
    w.id = id;
    w.area = 1;
    w.oneWay = oneWay;
    w.position.Set(x, y, 0.0f);
    w.depth = 40.0f;
    w.left = left, w.top = top, w.right = right, w.bottom = bottom;
    return w;
}

AreaChangeRecord Zone(int32_t id, bool automatic, int32_t target, const std::string& prompt) {
    AreaChangeRecord z;
    z.id = id;
    z.area = 1;
    z.automatic = automatic;
    z.target = target;
    z.prompt = prompt;
    z.zonePosition.Set(500.0f, 0.0f, 0.0f);
    z.entryPosition.Set(-300.0f, 20.0f, 0.0f);
    z.cameraHeight = 260.0f;
    z.left = -40.0f, z.top = 200.0f, z.right = 40.0f, z.bottom = 0.0f;
    return z;
}

class FieldWalls : public fieldtest::FieldLogic {
protected:
    void Enter(std::initializer_list<WallRecord> walls, std::initializer_list<AreaChangeRecord> zones = {}) {
        PlayerState::Instance().SetArea(1);
        for (const WallRecord& w : walls) MapData::Instance().AddWall(w);
        for (const AreaChangeRecord& z : zones) MapData::Instance().AddAreaChange(z);
        field_ = Make<FieldBase>();
        player_ = Make<fieldtest::TestPlayer>();
        field_->EnterArea(true);
    }
    // One collision test of the player against the field at the position and velocity.
    bool Step(float x, float y, float vx, float vy) {
        player_->SetPosition(x, y, 0.0f);
        player_->SetVelocity(vx, vy, 0.0f);
        return field_->HitTest(player_);
    }
    // A frame of a falling or rising player: move, then the field's test.
    bool Move() {
        kovolib::Vec3 p = player_->GetPosition();
        p += player_->GetVelocity();
        player_->SetPosition(p);
        return field_->HitTest(player_);
    }

    FieldBase* field_ = nullptr;
    fieldtest::TestPlayer* player_ = nullptr;
};

TEST_F(FieldWalls, SolidWallsPushThePlayerOutOfFloorsSidesAndCeilings) {
    struct Case {
        const char* what;
        WallRecord wall;
        float x, y, vx, vy;
        float x2, y2, vx2, vy2;
        int landings;
        float shadow;  // the floor's top (z + depth) scaled by the player's height over the wall's top
    } cases[] = {
        // Falling 5 into the ground: back on top, stopped, landed, the shadow on the floor's top (z + depth).
        {"floor", Wall(1, false, 0, 0, -500, 0, 500, -200), 0, -5, 0, -3, 0, 0, 0, 0, 1, 40.0f},
        // Running 5 into a wall's left side: pushed back, the run stopped.
        {"side", Wall(2, false, 100, 0, 0, 300, 100, 0), 90, 50, 3, 0, 85, 50, 0, 0, 0, 40.0f * 50 / 300},
        // Running away from the side it touches: left where it is.
        {"side, moving away", Wall(2, false, 100, 0, 0, 300, 100, 0), 90, 50, -3, 0, 90, 50, -3, 0, 0,
         40.0f * 50 / 300},
        // Rising with the head 5 into a slab: pushed down, the rise kept for gravity to end.
        {"ceiling", Wall(3, false, 0, 200, -100, 20, 100, 0), 0, 125, 0, 4, 0, 120, 0, 4, 0, 40.0f * 120 / 220},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        Enter({c.wall});
        player_->falling = c.vy < 0;
        Step(c.x, c.y, c.vx, c.vy);
        EXPECT_FLOAT_EQ(player_->GetPosition().x, c.x2);
        EXPECT_FLOAT_EQ(player_->GetPosition().y, c.y2);
        EXPECT_FLOAT_EQ(player_->GetVelocity().x, c.vx2);
        EXPECT_FLOAT_EQ(player_->GetVelocity().y, c.vy2);
        EXPECT_EQ(player_->landings, c.landings);
        EXPECT_NEAR(player_->shadowDepth, c.shadow, 1e-4);
    }
}

TEST_F(FieldWalls, AOneWayFloorCarriesOnlyAPlayerComingDownOntoIt) {
    // A floor 200 wide at height 100, 20 thick.
    Enter({Wall(7, true, 0, 100, -100, 0, 100, -20)});
    // Jumping up through it from below: not stopped.
    player_->SetPosition(0, 60, 0);
    player_->SetVelocity(0, 6, 0);
    for (int i = 0; i < 4; ++i) Move();
    EXPECT_FLOAT_EQ(player_->GetPosition().y, 84.0f);
    EXPECT_TRUE(field_->walls()[0].passing);
    // Coming down while still overlapping it from the jump: no landing on the way down.
    player_->SetVelocity(0, -2, 0);
    player_->falling = true;
    Move();
    EXPECT_FLOAT_EQ(player_->GetPosition().y, 82.0f);
    EXPECT_EQ(player_->landings, 0);
    // Clear of it the floor is solid again from above.
    Step(0, 300, 0, -3);
    EXPECT_FALSE(field_->walls()[0].passing);
    Step(0, 97, 0, -3);
    EXPECT_FLOAT_EQ(player_->GetPosition().y, 100.0f);
    EXPECT_FLOAT_EQ(player_->GetVelocity().y, 0.0f);
    EXPECT_EQ(player_->landings, 1);
    EXPECT_FLOAT_EQ(player_->shadowDepth, 40.0f);
}

TEST_F(FieldWalls, AOneWayFloorMetWhileRisingIsPassedEvenWithTheFeetNearItsTop) {
    // The same floor: 20 thick, so a foot that overlaps it by less than 8 below its top is pushed up onto it.
    Enter({Wall(7, true, 0, 100, -100, 0, 100, -20)});
    // Jumping beside its left end and drifting onto it with the feet already 7 below its top.
    player_->SetPosition(-120, 90, 0);
    player_->SetVelocity(10, 3, 0);
    const float rise[] = {93, 96, 99};
    for (float y : rise) {
        SCOPED_TRACE(y);
        Move();
        EXPECT_FLOAT_EQ(player_->GetPosition().y, y);
        EXPECT_FLOAT_EQ(player_->GetVelocity().y, 3.0f);
        EXPECT_TRUE(field_->walls()[0].passing);
    }
    EXPECT_EQ(player_->landings, 0);
    Move();  // at 102 the feet are clear of it
    EXPECT_FALSE(field_->walls()[0].passing);
    // Falling back onto it from above: it carries the player.
    player_->SetVelocity(0, -4, 0);
    player_->falling = true;
    Move();
    EXPECT_FLOAT_EQ(player_->GetPosition().y, 100.0f);
    EXPECT_FLOAT_EQ(player_->GetVelocity().y, 0.0f);
    EXPECT_EQ(player_->landings, 1);
}

TEST_F(FieldWalls, AFloorTopAtHeightZeroGivesNoShadowScaleInsteadOfDividingByZero) {
    WallRecord ground = Wall(1, false, 0, 0, -500, 0, 500, -200);
    ground.depth = 0.0f;
    Enter({ground});
    player_->falling = true;
    Step(0, -2, 0, -3);
    EXPECT_TRUE(std::isfinite(player_->shadowDepth));
    EXPECT_FLOAT_EQ(player_->shadowDepth, 0.0f);
}

TEST_F(FieldWalls, ZonesAskForTheirTargetAndShowTheirPrompt) {
    struct Case {
        int32_t target;
        int32_t place, area;
    } cases[] = {{3012, 2, 12}, {7, -1, 7}, {1063, 0, 63}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        TearDown();
        SetUp();
        Enter({}, {Zone(1, true, c.target, "")});
        EXPECT_TRUE(Step(500, 0, 0, 0));
        EXPECT_EQ(PlayerState::Instance().GetEntryPosition(), c.place);
        EXPECT_EQ(PlayerState::Instance().GetAreaRequest(), c.area);
        EXPECT_EQ(ActionFieldState::Instance().GetPlayerPosition(), kovolib::Vec3(-300, 20, 0));
        EXPECT_EQ(ActionFieldState::Instance().GetCameraEye(), kovolib::Vec3(0, 260, 0));
    }
    // A zone that waits for the decide button: its prompt while the player stands in it, emptied once outside.
    TearDown();
    SetUp();
    const std::string further = platform::Cp932("奥へ");
    Enter({}, {Zone(2, false, 3, further)});
    EXPECT_TRUE(Step(520, 0, 0, 0));
    EXPECT_EQ(SystemHub::Instance().GetCaptionText(), further);
    EXPECT_EQ(PlayerState::Instance().GetAreaRequest(), 0);
    EXPECT_FALSE(Step(0, 0, 0, 0));
    EXPECT_EQ(SystemHub::Instance().GetCaptionText(), "");
}

TEST_F(FieldWalls, WallsAndZonesTheScriptRemovesLeaveTheRunningField) {
    Enter({Wall(1, false, 0, 0, -500, 0, 500, -200), Wall(2, false, 100, 0, 0, 300, 100, 0)},
          {Zone(5, true, 3, ""), Zone(6, true, 4, "")});
    MapData::Instance().DeleteWall(2);
    MapData::Instance().DeleteAreaChange(5);
    field_->Update();
    ASSERT_EQ(field_->walls().size(), 1u);
    EXPECT_EQ(field_->walls()[0].id, 1);
    ASSERT_EQ(field_->zones().size(), 1u);
    EXPECT_EQ(field_->zones()[0].id, 6);
    // Applied once: the map keeps the ids until the place changes, the field does not take a second wall.
    MapData::Instance().AddWall(Wall(2, false, 0, 0, 0, 1, 1, 0));
    field_->Update();
    EXPECT_EQ(field_->walls().size(), 1u);
}

TEST_F(FieldWalls, TheEnvironmentFileGivesLightFogAndClipPlanes) {
    BgEnvRecord env = DefaultBgEnv();
    env.ambient.Set(0.1f, 0.2f, 0.3f);
    env.fogFar = 7777.0f;
    env.nearClip = 25.0f;
    env.farClip = 15000.0f;
    kovolib::ArchiveWriter writer;
    writer.Add("env/header.dat", WriteBgEnvFile(env, true));
    writer.Add("env/plain.dat", WriteBgEnvFile(env, false));
    std::vector<uint8_t> shortFile = WriteBgEnvFile(env, true);
    shortFile.resize(40);
    writer.Add("env/short.dat", shortFile);
    const std::vector<uint8_t> bytes = writer.Build();
    ASSERT_TRUE(kovolib::ArchiveManager::Instance().LoadFromMemory("data/test.dat", 15, bytes.data(), bytes.size()));
    Enter({});
    struct Case {
        const char* name;
        bool found;
        float ambientRed, fogFar, nearClip, farClip;
    } cases[] = {
        {"data/env/header.dat", true, 0.1f, 7777.0f, 25.0f, 15000.0f},
        {"data/env/plain.dat", true, 0.1f, 7777.0f, 10.0f, 20000.0f},
        {"data/env/missing.dat", false, 0.32f, 5000.0f, 10.0f, 10000.0f},
        {"data/env/short.dat", true, 0.32f, 5000.0f, 10.0f, 10000.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(field_->LoadEnvFile(c.name), c.found);
        const BgEnvRecord& e = field_->GetEnvironment();
        EXPECT_FLOAT_EQ(e.ambient.x, c.ambientRed);
        EXPECT_FLOAT_EQ(e.fogFar, c.fogFar);
        EXPECT_FLOAT_EQ(e.nearClip, c.nearClip);
        EXPECT_FLOAT_EQ(e.farClip, c.farClip);
        EXPECT_EQ(e.bloomBlurCount, c.found && c.ambientRed != 0.32f ? env.bloomBlurCount : 2);
    }
    EXPECT_NE(Log().find("FieldBase::LoadEnvFile Error::data/env/short.dat"), std::string::npos);
    kovolib::ArchiveManager::Instance().Unload(15);
}

TEST_F(FieldWalls, ScriptTypesOutsideTheListsSelectNoModel) {
    const std::vector<kovolib::MDL_ID> list = {5, 0, 7};
    EXPECT_EQ(FieldBase::ModelAt(list, 0), 5);
    EXPECT_EQ(FieldBase::ModelAt(list, 1), kovolib::kNoModel);  // a gap in the list
    EXPECT_EQ(FieldBase::ModelAt(list, 2), 7);
    EXPECT_EQ(FieldBase::ModelAt(list, 3), kovolib::kNoModel);
    EXPECT_EQ(FieldBase::ModelAt(list, -1), kovolib::kNoModel);
    const std::vector<palvo::action::WallModel> walls(2);
    EXPECT_NE(FieldBase::WallModelAt(walls, 1), nullptr);
    EXPECT_EQ(FieldBase::WallModelAt(walls, 2), nullptr);
    EXPECT_EQ(FieldBase::WallModelAt(walls, -1), nullptr);
}

TEST_F(FieldWalls, TheAreaCaptionLastsThreeHundredNinetyFramesSlidingOutOverTheLastNinety) {
    Enter({});
    field_->ResetNameCaption();
    EXPECT_EQ(field_->nameCaptionTimer(), 390);
    // It moves from the update that brings the clock to 90 on, 2 units each.
    for (int i = 0; i < 299; ++i) field_->Update();
    EXPECT_FLOAT_EQ(field_->nameCaptionPosition().x, 240.0f);
    field_->Update();
    EXPECT_FLOAT_EQ(field_->nameCaptionPosition().x, 242.0f);
    for (int i = 0; i < 90; ++i) field_->Update();
    EXPECT_EQ(field_->nameCaptionTimer(), 0);
    EXPECT_FLOAT_EQ(field_->nameCaptionPosition().x, 422.0f);
    field_->Update();
    EXPECT_FLOAT_EQ(field_->nameCaptionPosition().x, 422.0f);
}

}  // namespace
