#pragma once
// The field scene on the data tool's output: a place's layout put straight into the map, the controller created
// as the scene's root (its player, camera, field and foreground with it), frames run and drawn offscreen.
#include <gtest/gtest.h>

#include "effects/EffectPlayer.h"
#include "engine/scene/CollisionList.h"
#include "engine/scene/ObjectManager.h"
#include "engine/scene/SceneManager.h"
#include "engine/text/FontManager.h"
#include "game/SystemHub.h"
#include "game/action/ActionCamera.h"
#include "game/action/ActionObject.h"
#include "game/action/FieldBase.h"
#include "game/action/FieldHooks.h"
#include "game/action/PlayerUnit.h"
#include "game/data/ActionFieldState.h"
#include "game/data/EnemyArrangement.h"
#include "game/data/MapData.h"
#include "game/data/NpcList.h"
#include "game/data/PartyData.h"
#include "game/data/PlayerState.h"
#include "game/event/EventState.h"
#include "game/object/Fade.h"
#include "game/object/GameObjectKeys.h"
#include "tests/game/object/SceneTestSupport.h"
#include "tools/content/FieldPlaces.h"

namespace fieldtest {

// Everything the field reads from outside put back to a new game's state.
inline void ResetFieldState() {
    palvo::MapData::Instance().Reset();
    palvo::PlayerState::Instance().Reset();
    palvo::ActionFieldState::Instance().Reset();
    palvo::EventState::Instance().Reset();
    palvo::EnemyArrangement::Instance().Clear();
    palvo::NpcList::Instance().Clear();
    palvo::action::GetFieldHooks() = palvo::action::FieldHooks();
    palvo::SystemHub::Instance().ClearCaptions();
    kovolib::SceneManager::Instance().SetNextScene(0);
    // A scene's start empties the collision list, as the scenes do.
    kovolib::CollisionList::Instance().Reset();
}

class FieldScene : public scenetest::GeneratedScene {
protected:
    // The place's layout in the map, the player placed at x in the area, the passes made (shadows and bloom on
    // as the field turns them on), the scene's masks set, the controller created.
    void Begin(const char* name, int32_t place, int32_t area, float x = 0.0f, bool passes = true) {
        StartScene(name);
        if (passes) {
            ASSERT_TRUE(stage_.StartPasses());
        }
        kovolib::FontManager::Instance().Init(nullptr);
        ResetFieldState();
        // The heroine's field graphics come through the party's character table.
        palvo::PartyData::Instance().Initialize();
        palvo::PartyData::Instance().NewGame();
        palvo::PlayerState::Instance().SetMapNo(place);
        palvo::PlayerState::Instance().SetArea(area);
        datatool::FillFieldLayout(place);
        palvo::ActionFieldState::Instance().SetPlayerPosition(kovolib::Vec3(x, 0.0f, 0.0f));
        kovolib::ObjectManager& objects = kovolib::ObjectManager::Instance();
        objects.AddUpdateMask(palvo::kUpdateMaskField);
        objects.AddDrawMask(palvo::kSceneDrawMask);
        kovolib::EffectPlayer::Instance().SetMask(palvo::kUpdateMaskField);
        kovolib::EffectPlayer::Instance().SetMask2(palvo::kSceneDrawMask);
        objects.Reserve<palvo::Fade>(2);
        objects.Reserve<palvo::action::ActionObject>(1);
        root_ = objects.Create<palvo::action::ActionObject>(nullptr);
        ASSERT_NE(root_, nullptr);
    }
    void ReleaseScene() override {
        kovolib::FontManager::Instance().ReleaseAll();
        ResetFieldState();
    }

    palvo::action::FieldBase* Field() { return root_->GetField(); }
    palvo::action::ActionCamera* Camera() { return root_->GetCamera(); }
    palvo::action::PlayerUnit* Heroine() { return dynamic_cast<palvo::action::PlayerUnit*>(root_->GetPlayer()); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }

    palvo::action::ActionObject* root_ = nullptr;
};

}  // namespace fieldtest
