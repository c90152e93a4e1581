/*
 * Runs small scenes of probe objects through whole frames and checks which pairs the collision
 * list tests, in what order, and who is told of a hit. Objects list themselves from their Init
 * with a hit mask and a collision key; a frame then leaves "test:" and "hit:" events in a shared
 * trace, which FrameTrace filters into one string. The tests also follow killed objects out of the
 * list and the object table, two places they leave at different times. Both counts include two
 * entries that are no objects, so one listed object gives 3.
 */
#include <gtest/gtest.h>

#include <deque>

#include "engine/base/SystemLog.h"
#include "game/object/GameObjectKeys.h"
#include "tests/engine/scene/ObjectProbe.h"

using namespace objtest;
using kovolib::CollisionList;
using kovolib::Object;

namespace {

// Adds nothing to ObjectSystemTest; the separate type gives these tests a suite name of their own.
class CollisionListTest : public ObjectSystemTest {};

// Creates a T that lists itself from its Init with the given hit mask and collision key.
template <class T>
T* MakeListed(const std::string& name, uint32_t hitMask, uint32_t key) {
    // [=] copies the mask and the key into the callback. The cast is unchecked, so T has to derive
    // from ProbeBase.
    return Make<T>(name, nullptr, [=](Object& self) { static_cast<ProbeBase&>(self).Collide(hitMask, key); });
}

// The player is created last, but its key puts it in front, so it does the testing. The enemies'
// mask names the player unit, yet they stand behind it and do not test back; they are still told
// of the hit.
TEST_F(CollisionListTest, OnlyTheEarlierObjectTestsAndBothAreTold) {
    manager().Reserve<Player>(1);
    manager().Reserve<Enemy>(2);
    manager().Reserve<Bullet>(1);
    // Created in the opposite order of their keys: the list orders them by key.
    MakeListed<Bullet>("shot", 0, palvo::kCollisionKeyBullet);  // hit mask 0: never tests
    MakeListed<Enemy>("e1", palvo::kKindPlayerUnit, palvo::kCollisionKeyEnemy);
    MakeListed<Enemy>("e2", palvo::kKindPlayerUnit, palvo::kCollisionKeyEnemy);
    MakeListed<Player>("p", palvo::kKindEnemy | palvo::kKindEnemyBullet, palvo::kCollisionKeyPlayer);
    // Four listed objects and the two fixed entries.
    EXPECT_EQ(collisions().GetNodeCount(), 6u);
    EXPECT_EQ(manager().FindByKind(palvo::kKindPlayerUnit)->GetCollisionState(), kovolib::kCollisionListed);

    // For each pair the order is the test, the tester's hit, then the other side's hit. The
    // enemies meet neither each other nor the shot, because their mask holds the player unit's bit
    // alone.
    const std::string expected =
        "test:p>e1 hit:p>e1 hit:e1>p test:p>e2 hit:p>e2 hit:e2>p test:p>shot hit:p>shot hit:shot>p";
    EXPECT_EQ(FrameTrace({"test:", "hit:"}), expected);
    // Once per frame while they touch.
    EXPECT_EQ(FrameTrace({"test:", "hit:"}), expected);
}

// Each mask names the other's kind, so either enemy could test. With key 500 on both, the one
// added first stays in front; if equal keys were linked in front instead, the trace would read
// second>first.
TEST_F(CollisionListTest, EqualKeysPairInTheOrderOfAdding) {
    manager().Reserve<Enemy>(2);
    MakeListed<Enemy>("first", palvo::kKindEnemy, 500);
    MakeListed<Enemy>("second", palvo::kKindEnemy, 500);
    EXPECT_EQ(FrameTrace({"test:", "hit:"}), "test:first>second hit:first>second hit:second>first");
}

TEST_F(CollisionListTest, AGroupBitInTheCollisionStateKeepsAnObjectOutBothWays) {
    manager().Reserve<Player>(1);
    manager().Reserve<Enemy>(1);
    manager().Reserve<Bullet>(1);
    MakeListed<Player>("p", palvo::kKindEnemy | palvo::kKindEnemyBullet, 100);
    MakeListed<Enemy>("e", palvo::kKindEnemyBullet, 500);
    MakeListed<Bullet>("b", 0, 800);
    Frame();
    // Hit stop on the enemy only: neither tested by the player nor testing the bullet.
    manager().AddFlagsByKind(palvo::kKindEnemy, palvo::kGroupHitStop, true);
    // The bit sits in e alone, so p>e and e>b both drop out and p>b is left.
    EXPECT_EQ(FrameTrace({"test:"}), "test:p>b");
    EXPECT_EQ(collisions().GetNodeCount(), 5u);  // still listed
    manager().RemoveFlagsByKind(palvo::kKindEnemy, palvo::kGroupHitStop, true);
    // Taking the bit away is enough to bring both pairs back, in key order 100, 500, 800; e does
    // not have to be listed again.
    EXPECT_EQ(FrameTrace({"test:"}), "test:p>e test:p>b test:e>b");
}

TEST_F(CollisionListTest, AnObjectKilledInAnUpdateLosesItsNodeThatFrameAndItsEntryTheNext) {
    manager().Reserve<Player>(1);
    manager().Reserve<Enemy>(1);
    Player* p = MakeListed<Player>("p", palvo::kKindEnemy, 100);
    Enemy* e = MakeListed<Enemy>("e", palvo::kKindPlayerUnit, 500);
    Frame();
    p->onUpdate = [&](ProbeBase&) { e->Kill(); };
    // Frame n: killed, not updated (it comes after p) nor drawn nor tested; the purge drops its node.
    EXPECT_EQ(FrameTrace({"update:", "test:", "remove:", "draw:"}), "update:p draw:p");
    // Without this the callback would go on killing e in the later frames.
    p->onUpdate = nullptr;
    EXPECT_EQ(collisions().GetNodeCount(), 3u);
    // The listed bit went together with the node. While it is set it holds a dead object back from
    // removal, so its loss is what lets the next update pass take e out.
    EXPECT_EQ(e->GetCollisionState(), kovolib::kCollisionKilled);
    EXPECT_EQ(manager().GetObjectCount(), 4u);
    // Frame n + 1: the update pass removes it.
    EXPECT_EQ(FrameTrace({"update:", "remove:"}), "update:p remove:e");
    EXPECT_EQ(manager().GetObjectCount(), 3u);
}

// A kill during a hit comes too late for this frame's purge, so each stage is one frame later than
// for a kill in an update: the node goes in n + 1, and the update pass of n + 2 is the first to
// find the object unlisted.
TEST_F(CollisionListTest, AnObjectKilledInAHitKeepsItsNodeOneFrameAndItsEntryTwo) {
    manager().Reserve<Player>(1);
    manager().Reserve<Enemy>(1);
    Player* p = MakeListed<Player>("p", palvo::kKindEnemy, 100);
    Enemy* e = MakeListed<Enemy>("e", 0, 500);
    Frame();
    // p kills e before e has been told, and the trace still has hit:e>p: both sides of a pair are
    // told once it has hit.
    p->onHit = [](ProbeBase&, Object* other) { other->Kill(); };
    EXPECT_EQ(FrameTrace({"test:", "hit:", "draw:"}), "test:p>e hit:p>e hit:e>p draw:p");  // frame n
    EXPECT_EQ(collisions().GetNodeCount(), 4u);
    EXPECT_EQ(FrameTrace({"update:", "test:", "remove:", "draw:"}), "update:p draw:p");  // n + 1: purged
    EXPECT_EQ(collisions().GetNodeCount(), 3u);
    EXPECT_EQ(manager().GetObjectCount(), 4u);
    EXPECT_EQ(FrameTrace({"update:", "remove:"}), "update:p remove:e");  // n + 2: removed
    (void)e;
}

TEST_F(CollisionListTest, AKilledTesterGoesOnTestingAndAKilledObjectIsNoLongerTested) {
    manager().Reserve<Player>(1);
    manager().Reserve<Enemy>(2);
    manager().Reserve<Npc>(1);
    Player* p = MakeListed<Player>("p", palvo::kKindEnemy, 100);
    MakeListed<Npc>("late", palvo::kKindEnemy, 200);
    MakeListed<Enemy>("e1", 0, 500);
    MakeListed<Enemy>("e2", 0, 600);
    Frame();
    // p dies on its first hit and kills what it hits: it still tests e2; "late", listed after p, no longer
    // meets e1 or e2.
    p->onHit = [](ProbeBase& self, Object* other) {
        other->Kill();
        self.Kill();
    };
    // The key order is p 100, late 200, e1 500, e2 600. The tester's own death does not end its
    // row, but a dead object is passed over as a target, so the row of "late" leaves no test.
    EXPECT_EQ(FrameTrace({"test:", "hit:"}), "test:p>e1 hit:p>e1 hit:e1>p test:p>e2 hit:p>e2 hit:e2>p");
}

TEST_F(CollisionListTest, AnObjectListedDuringTheUpdatePassIsTestedThatFrame) {
    manager().Reserve<Player>(1);
    manager().Reserve<Enemy>(1);
    Player* p = MakeListed<Player>("p", palvo::kKindEnemy, 100);
    Frame();
    // The callback clears itself, so one enemy is made; the pool holds no second one.
    p->onUpdate = [](ProbeBase& self) {
        MakeListed<Enemy>("e", 0, 500);
        self.onUpdate = nullptr;
    };
    // The update pass runs before the collision pass, so the new node is already linked when p
    // looks for partners.
    EXPECT_EQ(FrameTrace({"test:"}), "test:p>e");
}

TEST_F(CollisionListTest, FreezeSkipsThePassUntilTheLastFrozenFrame) {
    manager().Reserve<Player>(1);
    manager().Reserve<Enemy>(1);
    MakeListed<Player>("p", palvo::kKindEnemy, 100);
    MakeListed<Enemy>("e", 0, 500);
    Frame();
    // Each update pass takes one off the count: 3 to 2, 2 to 1, 1 to 0. The collision pass looks
    // at it afterwards, so the third frame tests although nothing is updated in it.
    manager().SetFreezeFrames(3);
    EXPECT_EQ(FrameTrace({"test:", "update:"}), "");
    EXPECT_EQ(FrameTrace({"test:", "update:"}), "");
    EXPECT_EQ(FrameTrace({"test:", "update:"}), "test:p>e");  // counter 0 after the update pass
    EXPECT_EQ(FrameTrace({"test:", "update:"}), "update:p update:e test:p>e");
}

TEST_F(CollisionListTest, KillByKindTakesTheNodesAlongSoAReissuedObjectIsListedOnce) {
    manager().Reserve<Player>(1);
    manager().Reserve<Enemy>(1);
    MakeListed<Player>("p", palvo::kKindEnemy, 100);
    Enemy* e = MakeListed<Enemy>("e", 0, 500);
    Frame();
    manager().KillByKind(palvo::kKindEnemy);
    // Down from 4 at once, without waiting for a frame's purge.
    EXPECT_EQ(collisions().GetNodeCount(), 3u);
    Enemy* again = MakeListed<Enemy>("again", 0, 500);
    // The pool holds one enemy, so the same address comes back. A node left from its first life
    // would now point at the new one and give a second test per frame.
    ASSERT_EQ(again, e);
    EXPECT_EQ(collisions().GetNodeCount(), 4u);
    EXPECT_EQ(FrameTrace({"test:"}), "test:p>again");
}

TEST_F(CollisionListTest, RemoveByKindUnlistsAndClearsTheListedBit) {
    manager().Reserve<Player>(1);
    manager().Reserve<Enemy>(1);
    manager().Reserve<Npc>(1);
    MakeListed<Player>("p", palvo::kKindEnemy | palvo::kKindNonPlayer, 100);
    Enemy* e = MakeListed<Enemy>("e", 0, 500);
    Npc* n = MakeListed<Npc>("n", 0, 700);
    // One call takes several kinds; sharing a bit with the mask is enough.
    collisions().RemoveByKind(palvo::kKindEnemy | palvo::kKindNonPlayer);
    EXPECT_EQ(collisions().GetNodeCount(), 3u);
    // Zero means neither listed nor killed: the objects live on and merely stop colliding.
    EXPECT_EQ(e->GetCollisionState(), 0u);
    EXPECT_EQ(n->GetCollisionState(), 0u);
    EXPECT_EQ(FrameTrace({"test:"}), "");
}

TEST_F(CollisionListTest, AFullListLeavesTheObjectUnlistedAndLogsOnce) {
    // Objects outside the object manager: the list holds 1022, more than the table could create at once.
    std::deque<Player> objects(1024);
    for (int i = 0; i < 1022; ++i) collisions().Add(&objects[i]);
    EXPECT_EQ(collisions().GetNodeCount(), 1024u);
    // Earlier log text stays in place, so only what follows this mark is searched.
    const size_t mark = kovolib::SystemLog::Instance().Text().size();
    collisions().Add(&objects[1022]);
    collisions().Add(&objects[1023]);
    // A refused object must not carry the listed bit, which would hold it back from removal
    // although it has no node.
    EXPECT_EQ(objects[1022].GetCollisionState(), 0u);
    EXPECT_EQ(collisions().GetNodeCount(), 1024u);
    const std::string log = kovolib::SystemLog::Instance().Text().substr(mark);
    EXPECT_NE(log.find("###Error::CollisionList::Add list full (1022 objects)"), std::string::npos);
    // The second search starts one character after the first match; finding nothing means that two
    // refused calls gave one line.
    EXPECT_EQ(log.find("list full", log.find("list full") + 1), std::string::npos);
    // The list was given pointers into the local deque, so it has to be emptied before the deque
    // is destroyed.
    collisions().Reset();
}

}  // namespace
