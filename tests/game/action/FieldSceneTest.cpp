// Every place drawn offscreen from the data tool's output: its areas render with their scenery, fog and shadows,
// and the player walks through the zones from area to area and on into the next place; a read-back shows the
// scenery where the place's layout put it.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/base/SystemLog.h"
#include "engine/render/passes/ShadowMapPass.h"
#include "game/action/PlaceFields.h"
#include "platform/Cp932.h"
#include "tests/game/action/FieldTestSupport.h"
#include "tests/game/widget/WidgetTestSupport.h"

using namespace palvo;

namespace {

class FieldPlaces : public fieldtest::FieldScene {
protected:
    void TearDown() override {
        input_.reset();
        FieldScene::TearDown();
    }
    // A frame of the objects and collisions; drawn only when asked (the walks need no pictures).
    void Step(std::initializer_list<int32_t> held = {}, bool draw = false) {
        input_->Frame(held);
        if (draw) {
            Frame();
            return;
        }
        kovolib::ObjectManager::Instance().Update();
        kovolib::CollisionList::Instance().Update();
    }
    // Frames until the controller explores again after a transition.
    bool UntilExploring() {
        for (int i = 0; i < 400; ++i) {
            if (root_->IsExploring()) return true;
            Step();
        }
        return false;
    }
    // Holds the direction until the area changes (or the scene asks for the next one).
    bool WalkUntilRequest(int32_t button) {
        for (int i = 0; i < 600; ++i) {
            if (!root_->IsExploring()) return true;
            Step({button});
        }
        return false;
    }
    uint32_t ScreenPixel(const kovolib::Vec3& world) {
        const kovolib::Vec2 p = renderer().ProjectPerspective(kovolib::Matrix::Identity(), world);
        return Pixel(static_cast<int>(p.x), static_cast<int>(p.y));
    }

    std::unique_ptr<widgettest::ScriptedInput> input_;
};

TEST_F(FieldPlaces, EveryPlaceRendersItsAreasAndLeadsThroughItsZonesIntoTheNext) {
    for (int32_t place = 0; place < kPlaceCount; ++place) {
        SCOPED_TRACE(place);
        Begin("places", place, 1, 0.0f);
        input_ = std::make_unique<widgettest::ScriptedInput>();
        ASSERT_NE(Field(), nullptr);
        ASSERT_NE(Field()->GetFront(), nullptr);
        ASSERT_TRUE(UntilExploring());
        Step({}, true);
        // The area's background (and its front) from the place's lists.
        EXPECT_GT(action::FieldBase::ModelAt(Field()->backgroundModels(), MapData::Instance().GetAreaBGType()), 0);
        // Area 1 -> area 2 at its right end.
        Heroine()->SetPosition(Field()->zones()[0].zonePosition.x - 150.0f, 0.0f, 0.0f);
        ASSERT_TRUE(WalkUntilRequest(kButtonRight));
        ASSERT_TRUE(UntilExploring());
        Step({}, true);
        EXPECT_EQ(PlayerState::Instance().GetArea(), 2);
        // Area 2 -> area 3 through the zone in its middle, with the decide button.
        Heroine()->SetPosition(0.0f, 0.0f, 0.0f);
        Step();
        ASSERT_EQ(SystemHub::Instance().GetCaptionText(), platform::Cp932("奥へ"));
        Step({kButtonDecide});
        Step();  // the request is taken on the next update
        ASSERT_TRUE(UntilExploring());
        Step({}, true);
        EXPECT_EQ(PlayerState::Instance().GetArea(), 3);
        // And back out to area 2, then off its right end into the next place.
        Step();
        Step({kButtonDecide});
        Step();
        ASSERT_TRUE(UntilExploring());
        EXPECT_EQ(PlayerState::Instance().GetArea(), 2);
        Heroine()->SetPosition(Field()->zones().back().zonePosition.x - 150.0f, 0.0f, 0.0f);
        ASSERT_TRUE(WalkUntilRequest(kButtonRight));
        for (int i = 0; i < 60 && kovolib::SceneManager::Instance().GetNextScene() == 0; ++i) Step();
        EXPECT_EQ(kovolib::SceneManager::Instance().GetNextScene(), kSceneField);
        EXPECT_EQ(PlayerState::Instance().GetMapNo(), (place + 1) % kPlaceCount);
        EXPECT_EQ(PlayerState::Instance().GetArea(), 1);
        EXPECT_EQ(Log().find("Render Error"), std::string::npos) << Log();
        for (const char* fault : {"FieldBase::", "ActionObject::Init", "CreatePlaceField", "SxMesh"})
            EXPECT_EQ(Log().find(fault), std::string::npos) << Log();
        input_.reset();
        TearDown();
    }
}

TEST_F(FieldPlaces, TheVillageHouseStandsWhereTheLayoutPutItUnderFogAndShadows) {
    // Area 1 of the village: a house (wall model 0, kind 2) at x -450, z 260, the player at -450 in front of it.
    Begin("readback", 1, 1, -450.0f);
    input_ = std::make_unique<widgettest::ScriptedInput>();
    ASSERT_TRUE(UntilExploring());
    Step({}, true);
    EXPECT_TRUE(renderer().IsShadowMapEnabled());
    EXPECT_TRUE(renderer().IsBrightnessEnabled());
    ASSERT_NE(renderer().GetShadowPass(), nullptr);
    EXPECT_FLOAT_EQ(renderer().GetShadowPass()->GetOrthoScale(), 1.75f);
    // A point on the house's front wall, above the player's head.
    const kovolib::Vec3 wall(-450.0f + 120.0f, 150.0f, 260.0f - 130.0f);
    const uint32_t withHouse = ScreenPixel(wall);
    int32_t houseId = 0;
    for (const WallRecord& w : Field()->walls())
        if (w.kind == 2 && w.modelIndex == 0) houseId = w.id;
    ASSERT_NE(houseId, 0);
    MapData::Instance().DeleteWall(houseId);
    Step({}, true);
    Step({}, true);
    const uint32_t without = ScreenPixel(wall);
    EXPECT_NE(withHouse, without);
    // The house's planks are brown; behind it the field and the sky are green and blue.
    const int red = (withHouse >> 16) & 0xFF, blue = withHouse & 0xFF;
    EXPECT_GT(red, blue) << std::hex << withHouse;
}

TEST_F(FieldPlaces, EachPlaceSetsItsShadowsScaleAndAreaHooks) {
    struct Case {
        int32_t place;
        float recentre, scale, offset, backgroundScale;
        bool clearsMarkers;
    } cases[] = {
        {0, 80000, 1.5f, 500, 10, false}, {1, 5000, 1.75f, 600, 10, false}, {2, 80000, 1.5f, 500, 1, false},
        {5, 10000, 1.8f, 100, 10, true},  {6, 80000, 1.5f, 500, 10, true},  {7, 6000, 1.8f, 100, 10, false},
        {8, 5000, 1.5f, 0, 10, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.place);
        Begin("hooks", c.place, 1, 0.0f, false);
        action::FieldBase* field = Field();
        ASSERT_NE(field, nullptr);
        EXPECT_FLOAT_EQ(field->shadowRecentre(), c.recentre);
        EXPECT_FLOAT_EQ(field->shadowScale(), c.scale);
        EXPECT_FLOAT_EQ(field->shadowDepthOffset(), c.offset);
        EXPECT_FLOAT_EQ(field->GetBackgroundScale(), c.backgroundScale);
        EXPECT_FLOAT_EQ(field->GetFront()->GetBackgroundScale(), c.backgroundScale);
        // A talisman marker left in the area, then the area entered again.
        MarkerRecord marker;
        marker.used = 1;
        MapData::Instance().StoreMarker(0, marker);
        field->EnterArea(true);
        EXPECT_EQ(MapData::Instance().GetAreaMarkers()[0].used == 0, c.clearsMarkers);
        TearDown();
    }
}

TEST_F(FieldPlaces, TheMistChangesForGoodTheFirstTimeAnAreaOfTypeOneShows) {
    Begin("mist", 4, 1, 0.0f, false);
    auto* mist = dynamic_cast<action::MistlakeField*>(Field());
    ASSERT_NE(mist, nullptr);
    Frames(2);
    EXPECT_FALSE(mist->switched());
    MapData::Instance().SetAreaBGType(1, 1);
    Frames(1);
    EXPECT_TRUE(mist->switched());
    MapData::Instance().SetAreaBGType(1, 0);
    Frames(1);
    EXPECT_TRUE(mist->switched());
}

}  // namespace
