#pragma once
// What the field-object tests share: the data tool's tree mounted with a new game's records, the effect player
// on the fake runtime, the field scene's update mask, a flat ground at y = 0 listed for collisions, scripted
// buttons for the heroine, and a heroine whose counters a test can set.
#include <gtest/gtest.h>

#include <initializer_list>
#include <set>

#include "engine/base/Random.h"
#include "engine/scene/CollisionList.h"
#include "engine/scene/ObjectManager.h"
#include "game/SystemHub.h"
#include "game/action/FieldSpawners.h"
#include "game/action/PlayerUnit.h"
#include "game/data/ActionFieldState.h"
#include "game/data/EnemyArrangement.h"
#include "game/data/Inventory.h"
#include "game/data/ItemDatabase.h"
#include "game/data/MapData.h"
#include "game/data/NpcList.h"
#include "game/data/PartyData.h"
#include "game/data/PlayerState.h"
#include "tests/effects/WrapperFixture.h"
#include "tests/game/data/DataTestSupport.h"

namespace fieldtest {

// Every object not killed, in update order.
template <class Fn>
void ForEachLive(Fn fn) {
    const kovolib::ObjectManager& objects = kovolib::ObjectManager::Instance();
    for (const kovolib::ObjectEntry* e = objects.Head().updateNext; e && e != &objects.Tail(); e = e->updateNext)
        if (e->object && (e->object->GetFlags() & kovolib::kFlagDead) == 0) fn(e->object);
}

// Held sets frame by frame: pressed is held now and not before, released the other way round.
class ScriptedButtons final : public palvo::action::PlayerButtons {
public:
    // Held from the next frame on.
    void Hold(std::initializer_list<int32_t> ids) { next_ = std::set<int32_t>(ids); }
    // A new frame: what was held becomes the frame before.
    void Roll() {
        before_ = now_;
        now_ = next_;
    }
    bool Held(int32_t id) const override { return now_.count(id) != 0; }
    bool Pressed(int32_t id) const override { return now_.count(id) != 0 && before_.count(id) == 0; }
    bool Released(int32_t id) const override { return now_.count(id) == 0 && before_.count(id) != 0; }
    bool Up(int32_t id) const override { return now_.count(id) == 0; }

private:
    std::set<int32_t> now_, before_, next_;
};

// The floor at y = 0 the heroine's touch test stands her on; walls: none.
class Ground final : public kovolib::Object {
public:
    Ground() : Object(palvo::kKindField, palvo::kUpdateKeyField, 0) {}
    void Init() override {
        SetCollisionParams(0, palvo::kCollisionKeyField);
        kovolib::CollisionList::Instance().Add(this);
    }
    void Update() override {}
};

// The heroine with her counters open to the test.
class TestHeroine final : public palvo::action::Orlen {
public:
    void SetAirFrames(uint32_t n) { airFrames_ = n; }
    void SetMoveKind(int32_t k) { moveKind_ = k; }
    void StartFalling() {
        SetState(&PlayerUnit::StateFall);
        SetMotion(kMotionFall);
        SkipToFrameKindAbove2();
    }
    void ForceState(void (PlayerUnit::*s)()) { SetState(s); }
};

class FieldTest : public wrappertest::PlayerTest {
protected:
    void SetUp() override {
        Start({});
        datatest::MountTree(datatest::GeneratedTree());
        kovolib::CollisionList::Instance().Reset();
        kovolib::ObjectManager::Instance().AddUpdateMask(palvo::kUpdateMaskField);
        palvo::PartyData::Instance().Initialize();
        palvo::ItemDatabase::Instance().Load();
        palvo::Inventory::Instance().NewGame();
        palvo::PartyData::Instance().NewGame();
        palvo::PlayerState::Instance().Reset();
        palvo::PlayerState::Instance().SetMapNo(0);
        palvo::PlayerState::Instance().SetArea(1);
        palvo::ActionFieldState::Instance().Reset();
        palvo::MapData::Instance().Reset();
        palvo::EnemyArrangement::Instance().Clear();
        palvo::NpcList::Instance().Clear();
        palvo::SystemHub::Instance().ClearCaptions();
        palvo::action::SetPlayerButtons(&buttons);
        kovolib::SeedAllRandom(7);
        kovolib::ObjectManager& objects = kovolib::ObjectManager::Instance();
        palvo::action::GetFieldObjectSpawner().ReservePools(8);
        objects.Reserve<Ground>(1);
        objects.Create<Ground>();
    }
    void TearDown() override {
        palvo::action::SetPlayerButtons(nullptr);
        palvo::NpcList::Instance().SetUnits(nullptr);
        palvo::NpcList::Instance().Clear();
        palvo::EnemyArrangement::Instance().Clear();
        palvo::MapData::Instance().Reset();
        palvo::SystemHub::Instance().ClearCaptions();
        palvo::PartyData::Instance().ReleaseFieldGraphics();
        kovolib::ObjectManager::Instance().ClearScene();
        kovolib::CollisionList::Instance().Reset();
        palvo::PartyData::Instance().Release();
        palvo::Inventory::Instance().Release();
        palvo::PlayerState::Instance().Reset();
        palvo::ActionFieldState::Instance().Reset();
        PlayerTest::TearDown();
    }

    // One frame of the field: the object pass, then the collision pass.
    void Frame() {
        buttons.Roll();
        kovolib::ObjectManager::Instance().Update();
        kovolib::CollisionList::Instance().Update();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    // One frame with these buttons held.
    void Press(std::initializer_list<int32_t> ids) {
        buttons.Hold(ids);
        Frame();
    }
    // The heroine standing on the ground at x.
    TestHeroine* MakeHeroine(float x = 0.0f) {
        kovolib::ObjectManager& objects = kovolib::ObjectManager::Instance();
        objects.Reserve<TestHeroine>(1);
        TestHeroine* h = objects.Create<TestHeroine>();
        if (!h) return nullptr;
        h->SetPosition(x, 0.0f, 0.0f);
        h->Stand();
        buttons.Hold({});
        Frames(2);
        return h;
    }
    template <class T>
    static T* Make() {
        kovolib::ObjectManager::Instance().Reserve<T>(8);
        return kovolib::ObjectManager::Instance().Create<T>();
    }

    ScriptedButtons buttons;
    kovolib::ErrorCapture errors_;
};

}  // namespace fieldtest
