/*
 * Times the object manager's update and draw passes over a full table, and the collision list's
 * pass over units and bullets. The objects have almost empty methods, so the figures are mostly
 * the managers' own cost. Both benchmarks work on singletons: they reset them, spawn their
 * objects, run the timed loop and clear up again, so that neither sees the other's objects.
 */
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>

#include "engine/scene/CollisionList.h"
#include "engine/scene/ObjectManager.h"
#include "game/object/GameObjectKeys.h"

namespace {

using kovolib::CollisionList;
using kovolib::Object;
using kovolib::ObjectManager;

// Shared by all the objects and never reset, so a later run of a benchmark gets different
// positions from an earlier one.
uint32_t g_seed = 12345;
float NextFloat(float low, float high) {
    g_seed = g_seed * 1103515245u + 12345u;
    // Scales 16 bits of the seed to the range, both ends included. The first call gives 56342, so
    // NextFloat(-400, 400) returns about 287.8.
    return low + (high - low) * static_cast<float>((g_seed >> 8) & 0xFFFF) / 65535.0f;
}

int64_t g_draws = 0;

// A moving object whose depth drifts back and forth, so the depth band's order changes every frame.
template <uint32_t Kind, uint32_t UpdateKey, uint32_t DrawKey>
class Mover final : public Object {
public:
    Mover() : Object(Kind, UpdateKey, DrawKey) {}
    void Init() override {
        SetPosition(NextFloat(-400, 400), NextFloat(-300, 300), NextFloat(-50, 50));
        SetVelocity(NextFloat(-2, 2), NextFloat(-2, 2), NextFloat(-1, 1));
    }
    void Update() override {
        position_ += velocity_;
        // Depth starts within 50 of zero and moves at most 1 a frame, so one flip is enough to
        // bring it back: 49.5 at speed 0.8 goes to 50.3, then returns to 49.5. Only z is bounded;
        // x and y keep drifting.
        if (position_.z > 50 || position_.z < -50) velocity_.z = -velocity_.z;
    }
    void Draw() override { ++g_draws; }
};

// Band 1, the depth band and band 3, with the update keys of their families.
using Field = Mover<palvo::kKindField, 50, 200>;
using Gimmick = Mover<palvo::kKindGimmick, 60, 250>;
using Enemy = Mover<palvo::kKindEnemy, 500, 1100>;
using EnemyShot = Mover<palvo::kKindEnemyBullet, 600, 3000>;
using PlayerShot = Mover<palvo::kKindPlayerBullet, 200, 4000>;
using Effect = Mover<palvo::kKindEffect, 1000, 5000>;
using Widget = Mover<palvo::kKindWidget, 5000, 400000>;
using Hidden = Mover<palvo::kKindPlayerAttack, 200, 0>;

template <class T>
void Spawn(uint32_t n) {
    ObjectManager& manager = ObjectManager::Instance();
    manager.Reserve<T>(n);
    for (uint32_t i = 0; i < n; ++i) manager.Create<T>();
}

// One object-manager frame with the table full: update pass, then the draw pass with the depth band re-sorted.
void BM_ObjectManagerFrame(benchmark::State& state) {
    ObjectManager& manager = ObjectManager::Instance();
    manager.Reset();
    Spawn<Field>(2);
    Spawn<Gimmick>(20);
    Spawn<Enemy>(12);
    Spawn<EnemyShot>(300);
    Spawn<PlayerShot>(200);
    Spawn<Effect>(250);
    Spawn<Hidden>(38);
    Spawn<Widget>(200);
    // The 1022 objects spawned above and the table's own two sentinels make 1024. After an error
    // the loop runs no iterations, so the clean-up below is still reached.
    if (manager.GetObjectCount() != 1024) state.SkipWithError("table not full");
    for (auto _ : state) {
        manager.Update();
        manager.Draw();
    }
    benchmark::DoNotOptimize(g_draws);
    state.SetItemsProcessed(state.iterations() * 1022);
    manager.ClearScene();
    manager.Reset();
}
BENCHMARK(BM_ObjectManagerFrame)->Unit(benchmark::kMicrosecond);

// Units and bullets with square 2D hit boxes, as the battle's classes test them.
template <uint32_t Kind, uint32_t UpdateKey, uint32_t DrawKey>
class Boxed final : public Object {
public:
    Boxed() : Object(Kind, UpdateKey, DrawKey) {}
    void Init() override {
        hitCentre_.Set(NextFloat(-400, 400), NextFloat(-300, 300));
        hitRadius_ = Kind == palvo::kKindPlayerUnit ? 24.0f : 6.0f;
        const bool unit = Kind == palvo::kKindPlayerUnit;
        SetCollisionParams(unit ? 0x502u : 0u, unit ? palvo::kCollisionKeyPlayer : palvo::kCollisionKeyBullet);
        // The object enters the list by itself, so the benchmark must reset the list before it
        // spawns anything.
        CollisionList::Instance().Add(this);
    }
    void Update() override {}
    bool HitTest(Object* other) override {
        // The boxes meet when the centres are no further apart than both radii together on each
        // axis. A unit and a bullet reach 24 + 6 = 30, so 30 apart in x and 10 in y is a hit, and
        // 31 in x is a miss.
        const float reach = hitRadius_ + other->GetHitRadius();
        return std::fabs(hitCentre_.x - other->GetHitCentre().x) <= reach &&
               std::fabs(hitCentre_.y - other->GetHitCentre().y) <= reach;
    }
    void OnHit(Object*) override { ++hits; }
    // Each instantiation has its own count, so Unit::hits leaves out the hits counted by bullets.
    static inline int64_t hits = 0;
};

using Unit = Boxed<palvo::kKindPlayerUnit, 100, 1200>;
using Bullet = Boxed<palvo::kKindEnemyBullet, 600, 3000>;

// One collision pass: 8 party units testing 300 enemy bullets.
void BM_CollisionPass(benchmark::State& state) {
    ObjectManager& manager = ObjectManager::Instance();
    manager.Reset();
    CollisionList::Instance().Reset();
    Spawn<Unit>(8);
    Spawn<Bullet>(300);
    // Only the collision list is updated and no object here moves, so every iteration tests the
    // same layout.
    for (auto _ : state) CollisionList::Instance().Update();
    benchmark::DoNotOptimize(Unit::hits);
    state.SetItemsProcessed(state.iterations() * 8 * 300);
    manager.ClearScene();
    manager.Reset();
    // The list was given plain pointers to the objects just cleared, so it is emptied before
    // anything uses it again.
    CollisionList::Instance().Reset();
}
BENCHMARK(BM_CollisionPass)->Unit(benchmark::kMicrosecond);

}  // namespace
