// Hit stop: which objects and effects it freezes, how long, the jolt of the unit hit, and overlapping stops.
#include <gtest/gtest.h>

#include <vector>

#include "game/object/HitStopWatcher.h"
#include "tests/effects/WrapperFixture.h"
#include "game/object/GameObjectKeys.h"

using palvo::HitStopWatcher;

namespace {

// An object at an update key of its own, counting its updates.
template <uint32_t Key>
class KeyProbe : public kovolib::Object {
public:
    // Every Key makes a type of its own, so each probe needs its own Reserve and Create.
    KeyProbe() : Object(palvo::kKindEffect, Key, kovolib::kDrawKeyNone) {}
    void Init() override { updates = 0; }
    void Update() override { ++updates; }
    int updates = 0;
};

// A unit as the watcher sees it: a facing and a draw position that follows its position.
class UnitProbe : public kovolib::Object {
public:
    UnitProbe() : Object(palvo::kKindEnemy, palvo::kUpdateKeyEnemy, palvo::kDrawKeyEnemy) {}
    void Init() override { drawX = 0.0f; }
    void Update() override {}
    bool IsFacingLeft() const { return facingLeft; }
    // Update is empty and copies nothing, so when drawX changes during a frame, the stop has both
    // moved the unit and refreshed its draw position.
    void UpdateDrawPosition() { drawX = GetPosition().x; }
    bool facingLeft = false;
    float drawX = 0.0f;
};

class HitStopTest : public wrappertest::PlayerTest {
protected:
    void SetUp() override {
        Start({{wrappertest::EffectEntry("fx"), wrappertest::EffectFile()}});
        kovolib::ObjectManager& objects = kovolib::ObjectManager::Instance();
        objects.AddUpdateMask(palvo::kUpdateMaskBattle);
        objects.Reserve<HitStopWatcher>(4);
        objects.Reserve<KeyProbe<49>>(1);
        objects.Reserve<KeyProbe<50>>(1);
        objects.Reserve<KeyProbe<20000>>(1);
        objects.Reserve<KeyProbe<20001>>(1);
        objects.Reserve<UnitProbe>(1);
        // The keys lie just outside and just inside both ends of the frozen range, 50 to 20000.
        // Updates() casts by index, so this order must match the casts there.
        probes = {objects.Create<KeyProbe<49>>(), objects.Create<KeyProbe<50>>(), objects.Create<KeyProbe<20000>>(),
                  objects.Create<KeyProbe<20001>>()};
        unit = objects.Create<UnitProbe>();
        // The groups do the same for the effects, on either side of 100 and 900000.
        for (uint32_t group : {99u, 100u, 900000u, 900001u}) effects.push_back(wrappertest::player().Create("fx", group));
    }

    std::vector<int> Updates() const {
        return {static_cast<KeyProbe<49>*>(probes[0])->updates, static_cast<KeyProbe<50>*>(probes[1])->updates,
                static_cast<KeyProbe<20000>*>(probes[2])->updates, static_cast<KeyProbe<20001>*>(probes[3])->updates};
    }
    std::vector<uint32_t> EffectBits() const {
        std::vector<uint32_t> bits;
        // Keeps only the hit stop bit, so other flags an effect carries cannot disturb the
        // comparison.
        for (const kovolib::BMEffectHandle& e : effects) bits.push_back(e.Get()->GetFlags() & palvo::kGroupHitStop);
        return bits;
    }
    // The watcher is removed by itself when its frames are over, so tests that ask about its end
    // hold it in an ObjectHandle instead of keeping this raw pointer.
    HitStopWatcher* Watch(int frames, bool withUnit) {
        HitStopWatcher* watcher = kovolib::ObjectManager::Instance().Create<HitStopWatcher>();
        if (withUnit) {
            watcher->Start(frames, unit);
        } else {
            watcher->Start(frames, nullptr);
        }
        return watcher;
    }
    void Frame() { kovolib::ObjectManager::Instance().Update(); }

    std::vector<kovolib::Object*> probes;
    UnitProbe* unit = nullptr;
    std::vector<kovolib::BMEffectHandle> effects;
};

TEST_F(HitStopTest, FreezesUpdateKeys50To20000AndEffectGroups100To900000ThenLetsGo) {
    kovolib::ObjectHandle<HitStopWatcher> watcher(Watch(5, false));
    Frame();
    // Keys 49 and 20001 ran while 50 and 20000 stood still, so both ends belong to the frozen
    // range.
    EXPECT_EQ(Updates(), (std::vector<int>{1, 0, 0, 1}));
    EXPECT_EQ(EffectBits(), (std::vector<uint32_t>{0, 0x40, 0x40, 0}));
    // A frozen object carries the hit stop bit in its collision state as well, and it must go
    // again at the release.
    EXPECT_EQ(probes[1]->GetCollisionState() & palvo::kGroupHitStop, palvo::kGroupHitStop);
    EXPECT_TRUE(HitStopWatcher::IsRunning());
    for (int i = 0; i < 4; ++i) Frame();
    EXPECT_EQ(Updates(), (std::vector<int>{5, 0, 0, 5}));
    EXPECT_TRUE(watcher.IsAlive());
    Frame();  // the sixth update: let go before the field runs, and gone
    EXPECT_EQ(Updates(), (std::vector<int>{6, 1, 1, 6}));
    EXPECT_EQ(EffectBits(), (std::vector<uint32_t>{0, 0, 0, 0}));
    EXPECT_EQ(probes[1]->GetCollisionState() & palvo::kGroupHitStop, 0u);
    EXPECT_FALSE(HitStopWatcher::IsRunning());
    EXPECT_FALSE(watcher.IsAlive());
}

// The push is 3 units against the facing: towards negative x for a unit facing right, positive for
// one facing left. It holds for updates 1 and 2 and is taken back at the third; a stop of 2 frames
// never pushes. Each list has frames + 1 entries, so the watcher is gone when its case ends.
TEST_F(HitStopTest, TheUnitIsPushedBackForTwoFramesOnlyByStopsOfThreeFramesOrMore) {
    struct Case {
        int frames;
        bool facingLeft;
        std::vector<float> drawX;  // after each update
    } cases[] = {
        {5, false, {-3, -3, 0, 0, 0, 0}},
        {5, true, {3, 3, 0, 0, 0, 0}},
        {3, false, {-3, -3, 0, 0}},
        {2, true, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        unit->SetPosition(0.0f, 0.0f, 0.0f);
        // The cases share one unit, and its own Update never refreshes drawX, so the draw position
        // is set back by hand.
        unit->UpdateDrawPosition();
        unit->facingLeft = c.facingLeft;
        kovolib::ObjectHandle<HitStopWatcher> watcher(Watch(c.frames, true));
        std::vector<float> drawX;
        for (size_t i = 0; i < c.drawX.size(); ++i) {
            Frame();
            drawX.push_back(unit->drawX);
        }
        EXPECT_EQ(drawX, c.drawX) << c.frames << " frames";
        EXPECT_EQ(unit->GetPosition().x, 0.0f);
        EXPECT_FALSE(watcher.IsAlive()) << "a watcher lives for frames + 1 updates";
        EXPECT_FALSE(HitStopWatcher::IsRunning());
    }
}

// While one stop runs, a second watcher only counts its own frames. The first holds key 50 for
// updates 1 to 3 and lets go at the fourth, although the second still has frames left.
TEST_F(HitStopTest, ASecondWatcherNeitherFreezesNorReleases) {
    kovolib::ObjectHandle<HitStopWatcher> first(Watch(3, false));
    kovolib::ObjectHandle<HitStopWatcher> second(Watch(10, true));
    Frame();
    ASSERT_TRUE(first && second);
    EXPECT_TRUE(first.Get()->HasStarted());
    EXPECT_FALSE(second.Get()->HasStarted());
    EXPECT_EQ(unit->drawX, 0.0f) << "only a watcher that froze the field jolts";
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_FALSE(first.IsAlive());
    EXPECT_TRUE(second.IsAlive());
    EXPECT_EQ(Updates()[1], 1) << "the freeze lasts as long as the first watcher's frames";
    EXPECT_EQ(EffectBits(), (std::vector<uint32_t>{0, 0, 0, 0}));
    // Four updates are done, and seven more make the 11 that a watcher of 10 frames lives. Key 50
    // missed the first three of them, which leaves 8.
    for (int i = 0; i < 7; ++i) Frame();
    EXPECT_FALSE(second.IsAlive());
    EXPECT_EQ(Updates()[1], 8);
}

TEST_F(HitStopTest, AUnitRemovedDuringTheStopIsNotMovedBack) {
    unit->SetPosition(10.0f, 0.0f, 0.0f);
    Watch(5, true);
    Frame();
    // Facing right, the unit is pushed from 10 to 7.
    EXPECT_EQ(unit->GetPosition().x, 7.0f);
    kovolib::ObjectManager::Instance().KillByKind(palvo::kKindEnemy);
    // With the frame above this makes six updates, the full life of a 5-frame watcher, so the step
    // that would move the unit back to 10 has come and gone.
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_FALSE(HitStopWatcher::IsRunning());
    // The removed unit is read through the raw pointer. The test creates no other unit that could
    // take its place in the pool, so the last position still shows.
    EXPECT_EQ(unit->GetPosition().x, 7.0f);
}

// The running flag is shared by all watchers, so it has to be cleared even when a watcher is
// removed before its last frame. Left set, it could make the next scene's first watcher count as a
// second one, which freezes nothing.
TEST_F(HitStopTest, ThePoolHooksClearTheRunningFlag) {
    Watch(5, false);
    Frame();
    ASSERT_TRUE(HitStopWatcher::IsRunning());
    kovolib::ObjectManager::Instance().ClearScene();  // a scene change in the middle of the stop
    EXPECT_FALSE(HitStopWatcher::IsRunning());
}

}  // namespace
