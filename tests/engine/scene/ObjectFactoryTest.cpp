/*
 * Checks the object pools, partly through their own calls and partly through the object manager:
 * handing out and taking back, reserving again, refused sizes, and release at the end of a scene.
 * Each probe type has one pool, reached through ObjectFactory<T>::Instance(), and static counters
 * that run on, so the tests use a tag of their own per type and compare counters with a value
 * taken earlier. Results are read from the pool, from the shared trace of load, unload, remove and
 * dtor events, and from reported errors and log text.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/base/ReportError.h"
#include "engine/base/SystemLog.h"
#include "tests/engine/scene/ObjectProbe.h"

using namespace objtest;
using kovolib::ErrorCapture;
using kovolib::FactoryRegistry;
using kovolib::Object;
using kovolib::ObjectFactory;

namespace {

// Errors are counted by this text, so it has to match the reported message letter for letter, odd
// spelling included.
constexpr const char* kReserveWarning = "Reserve worning";

// The tag makes each Pooled a type, and so a pool, of its own. It also shows in the hook events:
// Pooled<3> traces "load:103". Adding 100 keeps these types apart from the tags 1 to 3 that
// ObjectManagerTest.cpp uses with the same kind and keys.
template <int Tag>
using Pooled = Probe<0x1, 300, 0, 100 + Tag>;

// Take this as a mark before the step under test and pass it to LogSince afterwards. The log must
// not be cleared in between: substr throws if the mark lies past the end.
size_t LogSize() { return kovolib::SystemLog::Instance().Text().size(); }
std::string LogSince(size_t from) { return kovolib::SystemLog::Instance().Text().substr(from); }

class ObjectFactoryTest : public ObjectSystemTest {};

TEST_F(ObjectFactoryTest, HandsOutTheLowestFreeObjectAndReusesItWithItsOldState) {
    using T = Pooled<1>;
    auto& pool = ObjectFactory<T>::Instance();
    const int built = T::constructed;
    pool.Reserve(5);
    EXPECT_EQ(T::constructed - built, 5);
    // Reserve has built the objects already; Allocate picks the lowest free index and marks it.
    for (uint32_t i = 0; i < 5; ++i) EXPECT_EQ(pool.Allocate(), pool.ObjectAt(i)) << i;
    EXPECT_EQ(pool.Allocate(), nullptr);
    EXPECT_EQ(pool.liveCount(), 5u);

    // A value planted before Free shows later whether the object was built anew.
    pool.ObjectAt(2)->marker = 42;
    pool.Free(pool.ObjectAt(2));
    EXPECT_FALSE(pool.IsHandedOut(2));
    T* again = static_cast<T*>(pool.Allocate());
    // Index 2 is the one gap among five, so the search for the lowest free object has to land
    // there.
    EXPECT_EQ(again, pool.ObjectAt(2));
    EXPECT_EQ(again->marker, 42);  // no constructor ran
    EXPECT_EQ(T::constructed - built, 5);
    for (uint32_t i = 0; i < 5; ++i) pool.Free(pool.ObjectAt(i));
    EXPECT_EQ(pool.liveCount(), 0u);
}

TEST_F(ObjectFactoryTest, APoolReservedWithZeroHandsOutNothingButCountsAsReserved) {
    using T = Pooled<2>;
    ErrorCapture errors;
    auto& pool = ObjectFactory<T>::Instance();
    pool.Reserve(0);
    EXPECT_TRUE(pool.IsReserved());
    EXPECT_EQ(pool.Allocate(), nullptr);
    EXPECT_EQ(errors.Count(kReserveWarning), 0u);
    // The warning depends on the pool being reserved, not on its capacity, so a second zero brings
    // it too.
    pool.Reserve(0);
    EXPECT_EQ(errors.Count(kReserveWarning), 1u);
}

TEST_F(ObjectFactoryTest, ReservingAgainReleasesAndRebuildsThePoolListedOnce) {
    using T = Pooled<3>;
    ErrorCapture errors;
    auto& pool = ObjectFactory<T>::Instance();
    pool.Reserve(2);
    // Drops the load event of the first Reserve, so that the events below belong to the second
    // one. The names after "dtor:" are empty because no object was made from this pool.
    Trace().clear();
    pool.Reserve(3);
    EXPECT_EQ(errors.Count(kReserveWarning), 1u);
    // The release hook, both old objects destroyed, then the load hook and three new objects.
    EXPECT_EQ(Events({"unload:", "dtor:", "load:"}), "unload:103 dtor: dtor: load:103");
    EXPECT_EQ(pool.capacity(), 3u);
    // The rebuilt pool must not enter the registry a second time; that would give 2 here.
    EXPECT_EQ(std::count(FactoryRegistry::Instance().pools().begin(), FactoryRegistry::Instance().pools().end(),
                         &pool),
              1);
}

TEST_F(ObjectFactoryTest, ReservingAgainWhileObjectsLiveIsRefusedAndKeepsThem) {
    using T = Pooled<4>;
    ErrorCapture errors;
    manager().Reserve<T>(2);
    T* live = Make<T>("live");
    ASSERT_NE(live, nullptr);
    const int destroyed = T::destroyed, loads = T::loads;
    const size_t mark = LogSize();
    manager().Reserve<T>(5);
    // The warning comes whether the pool is rebuilt or kept. The refusal shows in the unchanged
    // counters, the old capacity and the log line.
    EXPECT_EQ(errors.Count(kReserveWarning), 1u);
    EXPECT_EQ(T::destroyed, destroyed);
    EXPECT_EQ(T::loads, loads);
    EXPECT_EQ(ObjectFactory<T>::Instance().capacity(), 2u);
    EXPECT_NE(LogSince(mark).find("still has 1 live objects, kept as it is"), std::string::npos);
    // Reads the object itself: its storage was neither destroyed nor built over.
    EXPECT_EQ(live->name, "live");
    EXPECT_EQ(manager().FindByKind(0x1), live);
}

TEST_F(ObjectFactoryTest, ACapacityAboveTheOccupancyBitsIsRefused) {
    using T = Pooled<5>;
    auto& pool = ObjectFactory<T>::Instance();
    const size_t mark = LogSize();
    const int loads = T::loads;
    pool.Reserve(1025);
    EXPECT_FALSE(pool.IsReserved());
    // The size is checked before the load hook runs and before the pool enters the registry, so a
    // refusal leaves no trace but the log line.
    EXPECT_EQ(T::loads, loads);
    EXPECT_TRUE(FactoryRegistry::Instance().pools().empty());
    EXPECT_NE(LogSince(mark).find("capacity 1025 above 1024 refused"), std::string::npos);

    // The limit itself is accepted, and the loop takes every index once, in order.
    pool.Reserve(1024);
    for (uint32_t i = 0; i < 1024; ++i) ASSERT_EQ(pool.Allocate(), pool.ObjectAt(i)) << i;
    EXPECT_EQ(pool.Allocate(), nullptr);
    for (uint32_t i = 0; i < 1024; ++i) pool.Free(pool.ObjectAt(i));
}

TEST_F(ObjectFactoryTest, ReleaseAllGoesParentBeforeChildAndHooksBeforeDestruction) {
    using Parent = Pooled<6>;
    using Child = Pooled<7>;
    using GrandChild = Pooled<8>;
    // A load hook runs inside Reserve, so reserving the parent reserves the child, whose hook in
    // turn reserves the grandchild. This nesting gives the registry its order of parent before
    // child.
    Parent::loadHook = [] { ObjectFactory<Child>::Instance().Reserve(2); };
    Child::loadHook = [] { ObjectFactory<GrandChild>::Instance().Reserve(1); };
    manager().Reserve<Parent>(1);
    // The hooks are static and would outlive this test.
    Parent::loadHook = nullptr;
    Child::loadHook = nullptr;
    EXPECT_EQ(Events({"load:"}), "load:106 load:107 load:108");
    Make<Parent>("p");
    Make<Child>("c1");
    Make<Child>("c2");

    Trace().clear();
    // All objects leave the table first. Then the pools go in the order they were reserved, each
    // with its unload hook before its destructors, which run from the last object to the first: c2
    // before c1. The nameless dtor is the grandchild, which was reserved but not made.
    manager().ClearScene();
    EXPECT_EQ(Events({"remove:", "unload:", "dtor:"}),
              "remove:p remove:c1 remove:c2 unload:106 dtor:p unload:107 dtor:c2 dtor:c1 unload:108 dtor:");
    for (kovolib::FactoryBase* pool :
         {static_cast<kovolib::FactoryBase*>(&ObjectFactory<Parent>::Instance()),
          static_cast<kovolib::FactoryBase*>(&ObjectFactory<Child>::Instance()),
          static_cast<kovolib::FactoryBase*>(&ObjectFactory<GrandChild>::Instance())})
        EXPECT_EQ(pool->Allocate(), nullptr);
    EXPECT_EQ(ObjectFactory<Child>::Instance().liveCount(), 0u);
    EXPECT_FALSE(ObjectFactory<Child>::Instance().IsReserved());
    EXPECT_TRUE(FactoryRegistry::Instance().pools().empty());
}

TEST_F(ObjectFactoryTest, FreeIgnoresWhatThePoolDidNotHandOut) {
    using T = Pooled<9>;
    using Other = Pooled<10>;
    auto& pool = ObjectFactory<T>::Instance();
    pool.Reserve(2);
    ObjectFactory<Other>::Instance().Reserve(1);
    Object* mine = pool.Allocate();
    Object* foreign = ObjectFactory<Other>::Instance().Allocate();
    const size_t mark = LogSize();
    pool.Free(foreign);
    pool.Free(pool.ObjectAt(1));  // never handed out
    // Points 8 bytes into an object that is handed out: inside the pool's storage, but not where
    // an object starts.
    pool.Free(reinterpret_cast<Object*>(reinterpret_cast<char*>(mine) + 8));
    EXPECT_EQ(pool.liveCount(), 1u);
    size_t lines = 0;
    const std::string log = LogSince(mark);
    for (size_t at = log.find("###Error::ObjectFactory::Free"); at != std::string::npos;
         at = log.find("###Error::ObjectFactory::Free", at + 1))
        ++lines;
    // One line for each of the three refused calls; they are not merged into one.
    EXPECT_EQ(lines, 3u);
    pool.Free(mine);
    EXPECT_EQ(pool.liveCount(), 0u);
    ObjectFactory<Other>::Instance().Free(foreign);
}

// A pool of these does not fit the object heap.
class Huge : public Pooled<11> {
public:
    // Adds 96 KiB to each object.
    char payload[96 * 1024];
};

TEST_F(ObjectFactoryTest, APoolTheHeapCannotHoldHandsOutNothing) {
    ErrorCapture errors;
    auto& pool = ObjectFactory<Huge>::Instance();
    const int releases = Huge::releases;
    // The division gives the most objects that could fit, and one more cannot. With a heap of 10
    // and objects of 3 that is 10 / 3 + 1 = 4, which needs 12.
    pool.Reserve(kovolib::kObjectHeapSize / sizeof(Huge) + 1);
    EXPECT_EQ(errors.Count("Couldn't Get NewMemory::Memory shortage!"), 1u);
    EXPECT_EQ(pool.capacity(), 0u);
    EXPECT_EQ(pool.Allocate(), nullptr);
    manager().ClearScene();
    // A pool that got no storage still counts as reserved, so the end of the scene runs its
    // release hook once.
    EXPECT_EQ(Huge::releases, releases + 1);
    EXPECT_EQ(kovolib::ObjectHeap().CheckInvariants(), "");
}

}  // namespace
