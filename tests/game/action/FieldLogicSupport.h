/*
 * Gives tests of field logic a fixture that resets the shared singletons before and after each
 * test, and a player that stands in for the real one. The player only counts or stores what it is
 * told through the link, and a test sets its public fields to choose what it answers. Objects come
 * from Make, which reserves room and creates in one step, and they live in the object manager
 * until TearDown clears the scene.
 */
#pragma once
// The field's pieces without a renderer: a fresh object manager and collision list, the map and field state of
// a new game, and a small player unit that records what the field tells it.
#include <gtest/gtest.h>

#include "engine/base/SystemLog.h"
#include "engine/scene/CollisionList.h"
#include "engine/scene/ObjectManager.h"
#include "game/action/FieldPlayerLink.h"
#include "game/object/GameObjectKeys.h"
#include "tests/game/action/FieldTestSupport.h"

namespace fieldtest {

class TestPlayer final : public kovolib::Object, public palvo::action::FieldPlayerLink {
public:
    TestPlayer() : Object(palvo::kKindPlayerUnit, palvo::kUpdateKeyPlayerUnit, palvo::kDrawKeyPlayerUnit) {}
    void Init() override {}
    void Update() override {}

    kovolib::Object* AsObject() override { return this; }
    void Stand() override { ++stands; }
    void StartTalk() override { ++talks; }
    void SetProtection(int32_t frames) override { protection = frames; }
    bool IsFalling() const override { return falling; }
    // Clears the flag that IsFalling reports, so after one landing the field sees the player on
    // the ground until a test sets falling again.
    void Land() override {
        falling = false;
        ++landings;
    }
    void SetShadowDepth(float z) override { shadowDepth = z; }
    float GetShadowDepth() const override { return shadowDepth; }
    kovolib::Rect GetFootBox() const override {
        // y grows upwards, so the second value is the top: at (100, 0) the box is 85, 80, 115, 0,
        // which is 30 wide and 80 high.
        return {position_.x - 15.0f, position_.y + 80.0f, position_.x + 15.0f, position_.y};
    }
    float GetDrawY() const override { return position_.y; }
    uint8_t GetFacingLeft() const override { return facingLeft; }
    void SetFacingLeft(uint8_t f) override { facingLeft = f; }
    int32_t GetTalkTargetCharaId() const override { return talkTarget; }
    void LoadStatus() override { ++statusLoads; }

    bool falling = false;
    int landings = 0, stands = 0, talks = 0, statusLoads = 0;
    int32_t protection = 0;
    float shadowDepth = 0.0f;
    uint8_t facingLeft = 0;
    int32_t talkTarget = 0;
};

class FieldLogic : public ::testing::Test {
protected:
    void SetUp() override {
        kovolib::SystemLog::Release();
        kovolib::ObjectManager::Instance().Reset();
        kovolib::CollisionList::Instance().Reset();
        ResetFieldState();
    }
    void TearDown() override {
        kovolib::ObjectManager::Instance().ClearScene();
        kovolib::ObjectManager::Instance().Reset();
        kovolib::CollisionList::Instance().Reset();
        ResetFieldState();
    }
    // Reserve comes first so that Create finds room. The check is EXPECT because ASSERT cannot be
    // used in a function that returns a value, so a failed creation still hands null to the
    // caller.
    template <class T>
    T* Make() {
        kovolib::ObjectManager::Instance().Reserve<T>(1);
        T* object = kovolib::ObjectManager::Instance().Create<T>(nullptr);
        EXPECT_NE(object, nullptr);
        return object;
    }
    static std::string Log() { return kovolib::SystemLog::Instance().Text(); }
};

}  // namespace fieldtest
