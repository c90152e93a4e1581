// The enemy placements and the NPC list of a place: what they make for an area, in which order, what they
// remember of the live objects, and how they treat an object that has gone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/ObjectManager.h"
#include "game/data/EnemyArrangement.h"
#include "game/data/NpcList.h"
#include "game/object/GameObjectKeys.h"

using namespace palvo;

namespace {

// A pooled stand-in for the field's enemies and characters.
class Probe : public kovolib::Object {
public:
    Probe() : Object(kKindEnemy, kUpdateKeyEnemy, 0) {}
    // The member initialisers run only when a probe is constructed. Init puts the same values
    // back, so a probe taken from the pool again does not show the tag or bob of its earlier use.
    void Init() override {
        tag = 0;
        bob = 0;
        hidden = false;
    }
    void Update() override {}
    int32_t tag = 0;
    int32_t bob = 0;
    bool hidden = false;
};

class FieldListsTest : public ::testing::Test {
protected:
    // The object manager and both lists are singletons that outlive a test. Without this reset,
    // serials and records left by one test would shift the numbers the next one expects.
    void SetUp() override {
        kovolib::ObjectManager::Instance().Reset();
        EnemyArrangement::Instance().Clear();
        NpcList::Instance().Clear();
    }
    void TearDown() override {
        kovolib::ObjectManager::Instance().ClearScene();
        EnemyArrangement::Instance().Clear();
        NpcList::Instance().Clear();
        // The recorder is a local of the test body and is already destroyed when TearDown runs, so
        // the list must not keep its pointer.
        NpcList::Instance().SetUnits(nullptr);
    }
};

// Stands between the enemy list and the object pool: it turns each request into a Probe and writes
// down which serials were asked for, in order.
class EnemyRecorder : public FieldEnemySpawner {
public:
    void ReserveEnemyPool(int32_t n) override {
        reserved = n;
        kovolib::ObjectManager::Instance().Reserve<Probe>(static_cast<uint32_t>(n));
    }
    kovolib::Object* SpawnEnemy(const EnemyPlacement& p) override {
        // Noted before the pool is asked, so serials counts the attempts, including those for
        // which Create returns null.
        serials.push_back(p.serial);
        Probe* probe = kovolib::ObjectManager::Instance().Create<Probe>();
        if (probe) {
            probe->tag = p.serial;
            probe->bob = p.bobPhase;
        }
        return probe;
    }
    int32_t GetBobPhase(const kovolib::Object& enemy) const override {
        // The cast is unchecked. It holds because SpawnEnemy makes nothing but probes.
        return static_cast<const Probe&>(enemy).bob;
    }
    std::vector<int32_t> serials;
    int32_t reserved = 0;
};

// Fills the start position only. The tests read the current x from the list's own copy, which
// SaveArea overwrites and ResetPositions sets back to startX.
EnemyPlacement Placement(int32_t area, float x, float y) {
    EnemyPlacement p;
    p.kind = 20;
    p.area = area;
    p.startX = x;
    p.startY = y;
    return p;
}

TEST_F(FieldListsTest, EnemyPlacementsSpawnByAreaInSerialOrderAndRememberWhereTheyStood) {
    EnemyArrangement& enemies = EnemyArrangement::Instance();
    enemies.Add(Placement(3, 10, 20));
    enemies.Add(Placement(4, 30, 40));
    enemies.Add(Placement(3, 50, 60));
    EnemyRecorder spawner;
    enemies.ReservePool(spawner);
    // The pool is sized for the placements of both areas, not just the one entered: 3 + 8 = 11.
    EXPECT_EQ(spawner.reserved, 3 + 8) << "the placements and up to 8 ambush boxes";

    enemies.SpawnArea(3, spawner);
    // Serials count from 1 across all areas in the order of Add. The second placement took serial
    // 2 but belongs to area 4, so area 3 asks for 1 and 3.
    EXPECT_EQ(spawner.serials, (std::vector<int32_t>{1, 3}));
    auto* first = static_cast<Probe*>(enemies.GetPlacements().at(1).enemy.Get());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetPosition().x, 10.0f);
    EXPECT_EQ(first->GetPosition().y, 20.0f);

    // Left for a battle: where it stood, its bob and its velocity come back with it.
    first->SetPosition(15, 25, 7);
    first->SetVelocity(1, -1, 0);
    first->bob = 90;
    // Has to come before RemoveAll, because position, velocity and bob are read from the live
    // objects.
    enemies.SaveArea(3, spawner);
    kovolib::ObjectManager::Instance().RemoveAll();
    spawner.serials.clear();
    enemies.MarkDefeated(3);
    enemies.MarkDefeated(99);  // no such serial: nothing
    enemies.SpawnArea(3, spawner);
    EXPECT_EQ(spawner.serials, std::vector<int32_t>{1}) << "a defeated placement stays away";
    first = static_cast<Probe*>(enemies.GetPlacements().at(1).enemy.Get());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetPosition().x, 15.0f);
    // The depth of 7 set above is not remembered: only x and y return, and z starts at 0 again.
    EXPECT_EQ(first->GetPosition().z, 0.0f);
    EXPECT_EQ(first->GetVelocity().x, 1.0f);
    EXPECT_EQ(first->bob, 90);

    // The enemy removed with its area: nothing is read from it; an area switch starts every placement afresh.
    kovolib::ObjectManager::Instance().RemoveAll();
    enemies.SaveArea(3, spawner);
    // The placement's object is gone, so the second SaveArea leaves the 15 stored by the first one
    // instead of overwriting it.
    EXPECT_EQ(enemies.GetPlacements().at(1).x, 15.0f);
    enemies.ResetPositions();
    EXPECT_EQ(enemies.GetPlacements().at(1).x, 10.0f);
    EXPECT_EQ(enemies.GetPlacements().at(1).bobPhase, 0);

    enemies.Clear();
    enemies.Add(Placement(3, 0, 0));
    EXPECT_EQ(enemies.GetPlacements().begin()->first, 1) << "the serials restart";
}

TEST_F(FieldListsTest, EnemiesBeyondThePoolAreSkipped) {
    EnemyArrangement& enemies = EnemyArrangement::Instance();
    for (int i = 0; i < 3; ++i) enemies.Add(Placement(1, 0, 0));
    EnemyRecorder spawner;
    // Reserves two probes directly. ReservePool would ask for 3 + 8 and the pool would never run
    // out.
    kovolib::ObjectManager::Instance().Reserve<Probe>(2);
    enemies.SpawnArea(1, spawner);
    // All three placements were tried. The third got null, so its handle stays empty and the
    // SaveArea below has to pass over it.
    EXPECT_EQ(spawner.serials.size(), 3u);
    EXPECT_FALSE(enemies.GetPlacements().at(3).enemy);
    enemies.SaveArea(1, spawner);
    EXPECT_EQ(enemies.GetPlacements().at(3).x, 0.0f);
}

// Writes each spawn and each operation into one log as text, so a single comparison checks what
// was called, on which unit and in what order. Units are told apart by their tag, which counts up
// from 1 as they are made.
class NpcRecorder : public NpcUnits {
public:
    void ReservePools(int32_t n, int32_t dummies, int32_t barriers) override {
        // The dummy and barrier counts are only recorded. Every kind of record becomes a Probe
        // here, so one pool of n is enough.
        reserved = {n, dummies, barriers};
        kovolib::ObjectManager::Instance().Reserve<Probe>(static_cast<uint32_t>(n));
    }
    kovolib::Object* Spawn(const NpcRecord& record) override {
        Probe* probe = kovolib::ObjectManager::Instance().Create<Probe>();
        if (probe) probe->tag = ++made;
        log.push_back("spawn " + std::to_string(record.kind));
        return probe;
    }
    void HideNow(kovolib::Object& unit) override { Note("hide now", unit); }
    void Hide(kovolib::Object& unit) override { Note("hide", unit); }
    void Show(kovolib::Object& unit) override { Note("show", unit); }
    void SetDirection(kovolib::Object& unit, bool left) override { Note(left ? "left" : "right", unit); }
    // The last argument is left out of the log, so the tests do not check it.
    void SetMotion(kovolib::Object& unit, int32_t motion, bool) override {
        Note("motion " + std::to_string(motion), unit);
    }
    std::vector<std::string> log;
    std::vector<int32_t> reserved;
    int32_t made = 0;

private:
    void Note(const std::string& what, kovolib::Object& unit) {
        log.push_back(what + " #" + std::to_string(static_cast<Probe&>(unit).tag));
    }
};

TEST_F(FieldListsTest, NpcLookUpsTakeTheFirstMatchAndDeletionWaitsForTheNextEntry) {
    NpcList& npcs = NpcList::Instance();
    NpcRecorder units;
    npcs.Add(35, 2, 0, 0, false);
    npcs.Add(36, 3, 0, 0, true);
    npcs.Add(35, 2, 5, 0, false);
    npcs.Add(34, 2, 0, 0, false);
    npcs.SpawnArea(2);  // no units installed: nothing is made
    EXPECT_EQ(npcs.FindUnit(35, 2), nullptr);

    npcs.SetUnits(&units);
    npcs.ReservePools();
    // The first number counts the records of both areas, which is also how many probes the two
    // SpawnArea calls below take.
    EXPECT_EQ(units.reserved, (std::vector<int32_t>{4, 3, 2}));
    npcs.SpawnArea(2);
    npcs.SpawnArea(3);
    npcs.Hide(35, 2);
    npcs.Show(35, 2);
    npcs.SetDirection(34, 2, true);
    npcs.SetMotion(34, 2, 3, true);
    npcs.Hide(35, 3);  // no such pair
    // Area 2 makes #1 and #2 (both 35) and #3 (34), then area 3 makes #4 (36). Only 36 was added
    // as hidden, so "hide now" follows its spawn. Hide and Show for 35 reach #1, never the
    // duplicate #2, and the pair 35 in area 3 leaves no entry.
    EXPECT_EQ(units.log, (std::vector<std::string>{"spawn 35", "spawn 35", "spawn 34", "spawn 36", "hide now #4",
                                                   "hide #1", "show #1", "left #3", "motion 3 #3"}));

    npcs.MarkDeleted(35, 2);
    EXPECT_NE(npcs.FindUnit(35, 2), nullptr) << "a deleted character stands until the next area entry";
    npcs.Purge();
    ASSERT_EQ(npcs.GetCount(), 3u);
    // With the first record gone the list is 36, 35, 34, so index 1 is the former duplicate, known
    // by its x of 5.
    EXPECT_EQ(npcs.GetRecords()[1].x, 5.0f) << "only the first match went";

    // The area's objects removed by an area switch: the records no longer reach them.
    kovolib::ObjectManager::Instance().RemoveAll();
    units.log.clear();
    // A record for 35 in area 2 still exists, the former duplicate. The log stays empty because
    // its object is gone, not because the look-up fails.
    npcs.Hide(35, 2);
    npcs.Show(36, 3);
    EXPECT_TRUE(units.log.empty());
    EXPECT_EQ(npcs.FindUnit(36, 3), nullptr);
}

}  // namespace
