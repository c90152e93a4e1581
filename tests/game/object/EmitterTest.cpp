// The sprite particle emitter without drawing: its frames and keys, following its owner, bursts and their
// intervals, the weighted choice of pools, the spreads, particle lives, and the batch's vertices and colours.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/base/Random.h"
#include "engine/scene/ObjectManager.h"
#include "game/object/Emitter.h"
#include "game/object/GameObjectKeys.h"
#include "game/object/SpriteParticlePool.h"
#include "tests/game/object/ObjectTestSupport.h"

using namespace palvo;

namespace {

using objecttest::Owner;

// Checks a sprite emitter by its numbers alone. The fixture takes an owner and one emitter from
// the object manager; the emitter tests then give it pools, a period and keys, call its Update
// directly and read back frames, positions and live counts. One such update picks a frame, reads
// that frame's key, spawns into the pools and ages their particles. Key 0 is never read, so the
// burst tests add an empty key before the one they mean. The pool and the sprite batch are also
// tried on their own.
std::vector<SpriteParticleKey> Keys(int n) {
    std::vector<SpriteParticleKey> keys(static_cast<size_t>(n));
    // Numbering the frames by index lets a particle's frame tell which key it last read.
    for (int i = 0; i < n; ++i) keys[static_cast<size_t>(i)].frame = i;
    return keys;
}

// A key that bursts `count` particles every `interval + 1` updates into pool 0.
EmitterKey Burst(int32_t count, int32_t interval) {
    EmitterKey k;
    k.minCount = count;
    k.minInterval = interval;
    return k;
}

class Emitters : public ::testing::Test {
protected:
    void SetUp() override {
        // A fixed seed repeats the same rolls on each run, which the bounds on weights and spreads
        // below count on.
        kovolib::CSrand(1234);
        auto& objects = kovolib::ObjectManager::Instance();
        objects.Reset();
        objects.Reserve<Owner>(1);
        objects.Reserve<Emitter>(1);
        owner = objects.Create<Owner>();
        ASSERT_NE(owner, nullptr);
        owner->SetPosition(100, 50, 5);
        // The owner must exist and stand in its place first, because the emitter takes its
        // starting position from it.
        emitter = objects.Create<Emitter>(owner);
        ASSERT_NE(emitter, nullptr);
    }
    void TearDown() override {
        kovolib::ObjectManager::Instance().ClearScene();
        kovolib::ObjectManager::Instance().Reset();
    }
    SpriteParticlePool& AddPool(int32_t capacity, int32_t life) {
        // Forty keys leave room for the lives used here, at most 30, since a pool cuts its life
        // down to its key count. The emitter owns the pool, so the returned reference lasts only
        // until the emitter lets it go.
        emitter->AddPool(std::unique_ptr<SpriteParticlePool>(new SpriteParticlePool(capacity, life, Keys(40), 4)));
        return *emitter->GetPool(emitter->GetPoolCount() - 1);
    }
    // Live particles of a pool, as the last update found them.
    int Live(int pool) { return emitter->GetPool(pool)->GetLiveCount(); }

    Owner* owner = nullptr;
    Emitter* emitter = nullptr;
};

TEST_F(Emitters, FramesRunOneToPeriodLessOneAndTheBaseFollowsTheOwnerByMode) {
    EXPECT_EQ(emitter->GetPosition(), kovolib::Vec3(100, 50, 5));
    emitter->SetPeriod(4);
    for (int i = 0; i < 4; ++i) {
        EmitterKey k;
        k.offset = kovolib::Vec3(static_cast<float>(i), 0, 0);
        // An interval this long keeps the keys from bursting during the few updates made here.
        k.minInterval = 1000;
        emitter->AddKey(k);
    }
    std::vector<int32_t> frames;
    for (int i = 0; i < 7; ++i) {
        // This comes before the third update, which is frame 3, so the base stays at x 100 until
        // the fourth update brings frame 1 round again.
        if (i == 2) owner->SetPosition(200, 50, 5);
        emitter->Update();
        frames.push_back(emitter->GetFrame());
    }
    EXPECT_EQ(frames, (std::vector<int32_t>{1, 2, 3, 1, 2, 3, 1})) << "key 0 is never read";
    EXPECT_EQ(emitter->GetBasePosition(), kovolib::Vec3(200, 50, 5)) << "taken again at frame 1";
    owner->SetPosition(300, 50, 5);
    emitter->Update();
    // In mode 0 the key offsets stay out of the base too: keys 1 and 2 have x offsets of 1 and 2,
    // yet it reads exactly 200.
    EXPECT_EQ(emitter->GetBasePosition(), kovolib::Vec3(200, 50, 5)) << "mode 0 waits for frame 1";

    emitter->SetFollowMode(Emitter::kFollowOwner);
    emitter->SetOffset({0, 0, 1});
    emitter->Update();  // frame 3: the owner plus key 3's offset
    EXPECT_EQ(emitter->GetBasePosition(), kovolib::Vec3(303, 50, 5));
    EXPECT_EQ(emitter->GetPosition(), kovolib::Vec3(303, 50, 6));
}

TEST_F(Emitters, BurstsKeepTheirIntervalAndParticlesLiveTheirLife) {
    AddPool(50, 5);
    // With a period of 2 the only frame is 1, so key 1 is read at every update.
    emitter->SetPeriod(2);
    emitter->AddKey({});
    emitter->AddKey(Burst(2, 2));
    std::vector<int> live;
    for (int i = 0; i < 9; ++i) {
        emitter->Update();
        live.push_back(Live(0));
    }
    // A burst at every third update (the counter passes 2, then starts again); each pair lives updates 1 to 4
    // of its life, and is free at its fifth.
    EXPECT_EQ(live, (std::vector<int>{0, 0, 2, 2, 2, 4, 2, 2, 4}));
    // Bursts fall on updates 3, 6 and 9, so the ninth has just set the counter back.
    EXPECT_EQ(emitter->GetSpawnCounter(), 0);
}

TEST_F(Emitters, APoolAllocatesTheFirstFreeParticleWithItsLifeAndFreesItAtThatAge) {
    SpriteParticlePool pool(2, 3, Keys(10), 1);
    SpriteParticle* a = pool.Allocate();
    SpriteParticle* b = pool.Allocate();
    ASSERT_TRUE(a && b);
    EXPECT_EQ(pool.Allocate(), nullptr) << "full";
    EXPECT_EQ(a->life, 3);
    EXPECT_EQ(a->age, 0);
    // One unit per update makes the position count the moves.
    a->velocity = {1, 0};
    std::vector<int> live;
    for (int i = 0; i < 3; ++i) {
        pool.Update();
        live.push_back(pool.GetLiveCount());
    }
    EXPECT_EQ(live, (std::vector<int>{2, 2, 0})) << "drawn after updates 1 and 2 of a life of 3";
    EXPECT_EQ(a->frame, 2) << "the key of its last shown age";
    // Three updates give only two moves: the third frees the particle before its key or position
    // changes.
    EXPECT_EQ(a->position.x, 2.0f);
    EXPECT_EQ(pool.Allocate(), a) << "the first free one again";
    EXPECT_EQ(a->age, 0);

    SpriteParticlePool shortKeys(1, 50, Keys(4), 1);
    EXPECT_EQ(shortKeys.GetLife(), 4) << "a particle cannot outlive the keys it reads";
}

TEST_F(Emitters, WeightsChooseThePoolAndRollsNoWeightTakesGiveKindZero) {
    // Twenty updates of 10 make 200 particles. Either pool could hold them all, and none reaches
    // its life of 30, so the two live counts must add up to 200.
    AddPool(400, 30);
    AddPool(400, 30);
    emitter->SetPeriod(2);
    emitter->AddKey({});
    EmitterKey k = Burst(10, 0);
    k.kinds = {1};
    // Rolls within the 30 go to pool 1 and the rest fall to pool 0, so about 60 of the 200 are
    // expected there.
    k.weights = {30};
    emitter->AddKey(k);
    for (int i = 0; i < 20; ++i) emitter->Update();
    const int ones = Live(1), zeros = Live(0);
    EXPECT_EQ(ones + zeros, 200);
    EXPECT_GT(ones, 40);
    EXPECT_LT(ones, 80) << "about 30 in 100";

    // A choice that names no pool spawns nothing; a key with a negative range spawns nothing at all.
    emitter->OnRemove();
    AddPool(10, 30);
    EmitterKey noPool = Burst(3, 0);
    noPool.kinds = {5};
    // A weight of 100 takes every roll, so none falls back to pool 0 and the missing pool 5 is
    // what gets tested.
    noPool.weights = {100};
    emitter->AddKey({});
    emitter->AddKey(noPool);
    emitter->Update();
    EXPECT_EQ(Live(0), 0);
    emitter->OnRemove();
    AddPool(10, 30);
    EmitterKey negative = Burst(3, 0);
    negative.speedRange = -1;
    emitter->AddKey({});
    emitter->AddKey(negative);
    for (int i = 0; i < 3; ++i) emitter->Update();
    EXPECT_EQ(Live(0), 0);
}

TEST_F(Emitters, DirectionsAndSpreadsReachOnlyUpwardsFromTheirLowestValues) {
    SpriteParticlePool& pool = AddPool(300, 30);
    emitter->SetPeriod(2);
    emitter->AddKey({});
    // One update fills the pool exactly, which gives 300 samples at once. Each range adds to its
    // lowest value: directions run from 30 to 120 degrees and speeds from 2 to 3.
    EmitterKey k = Burst(300, 0);
    k.direction = 30;
    k.directionRange = 90;
    k.speed = 2;
    k.speedRange = 1;
    k.spreadX = 4;
    k.spreadY = 2;
    k.sizeRange = 3;
    emitter->AddKey(k);
    emitter->Update();
    ASSERT_EQ(pool.GetLiveCount(), 300);
    // Both start outside the -180 to 180 degrees that atan2 can give, so the first particle
    // replaces them.
    float lowest = 1000, highest = -1000;
    for (int i = 0; i < pool.GetCapacity(); ++i) {
        const SpriteParticle& p = pool.GetParticle(i);
        const float degrees = std::atan2(p.velocity.y, p.velocity.x) * 57.29578f;
        lowest = std::fmin(lowest, degrees);
        highest = std::fmax(highest, degrees);
        const float speed = p.velocity.Length();
        EXPECT_GE(speed, 2.0f - 1e-4f);
        EXPECT_LE(speed, 3.0f + 1e-4f);
        EXPECT_GE(p.baseSize, 0.0f);
        EXPECT_LE(p.baseSize, 3.0f);
        // Placed at the emitter plus the spread, then moved once.
        EXPECT_GE(p.position.x - p.velocity.x, 100.0f - 1e-3f);
        EXPECT_LE(p.position.x - p.velocity.x, 104.0f + 1e-3f);
        EXPECT_GE(p.position.y - p.velocity.y, 50.0f - 1e-3f);
        EXPECT_EQ(p.position.z, 5.0f);
    }
    EXPECT_GE(lowest, 30.0f - 1e-3f);
    EXPECT_LE(highest, 120.0f + 1e-3f);
    // The samples must also come within 5 degrees of both ends, which a range applied only in part
    // would fail.
    EXPECT_LT(lowest, 35.0f);
    EXPECT_GT(highest, 115.0f);
}

TEST_F(Emitters, AnInactiveOrPeriodlessEmitterSpawnsNothing) {
    AddPool(10, 30);
    emitter->AddKey({});
    emitter->AddKey(Burst(3, 0));
    emitter->SetPeriod(0);
    for (int i = 0; i < 5; ++i) emitter->Update();
    EXPECT_EQ(Live(0), 0);
    emitter->SetPeriod(-3);
    emitter->Update();
    EXPECT_EQ(Live(0), 0);
    // A working period is set again so that only the inactive state can stop the burst.
    emitter->SetPeriod(2);
    emitter->SetActive(0);
    emitter->Update();
    // The direct update only marks the emitter dead, so it can still be read here.
    EXPECT_NE(emitter->GetFlags() & kovolib::kFlagDead, 0u);
    EXPECT_EQ(Live(0), 0) << "removed at its first update without spawning";
}

TEST(SpriteBatch, SpritesBecomeTwoTrianglesWithTheirRowAndClampedColour) {
    // Channels are clamped to 0 to 1, scaled to 255 and rounded, then packed as alpha, red, green,
    // blue: 1.5 gives FF, -0.2 gives 00 and 0.5 gives 80.
    const float over[4] = {1.5f, -0.2f, 0.5f, 1.0f};
    EXPECT_EQ(PackSpriteColor(over), 0xFFFF0080u);
    // Shows rounding rather than cutting: 0.002 * 255 is 0.51 and gives 1, while 0.998 * 255 is
    // 254.49 and gives FE.
    const float low[4] = {0.001f, 0.002f, 0.998f, 0.0f};
    EXPECT_EQ(PackSpriteColor(low), 0x000001FEu);

    SpriteBatchModel batch(2, 4);
    SpriteInstance s;
    s.position = {10, 20, 3};
    s.size = {2, 4, 1};
    s.angle = 0;
    s.frame = 2;
    s.color[0] = s.color[3] = 1;
    SpriteInstance sprites[3] = {s, s, s};
    batch.Build(sprites, 3);
    EXPECT_EQ(batch.GetSpriteCount(), 2) << "held to the capacity";
    EXPECT_EQ(batch.GetPrimitiveCount(), 4u);
    const kovolib::Vertex2D& v0 = batch.vertices()[0];
    // The first vertex is the top-left corner with y upwards: 10 less half the width of 2, and 20
    // plus half the height of 4.
    EXPECT_EQ(v0.x, 9.0f);
    EXPECT_EQ(v0.y, 22.0f);
    EXPECT_EQ(v0.z, 3.0f);
    EXPECT_EQ(v0.color, 0xFFFF0000u);
    EXPECT_EQ(v0.v, 0.5f) << "row 2 of 4 starts half way down";
    // The row's lower edge, (2 + 1) / 4.
    EXPECT_EQ(batch.vertices()[2].v, 0.75f);

    s.angle = 1.5707964f;  // a quarter turn: the quad's top-left corner goes to its bottom-left
    batch.Build(&s, 1);
    // The corner's offset (-1, 2) from the centre turns to (-2, -1).
    EXPECT_NEAR(batch.vertices()[0].x, 10 - 2, 1e-4f);
    EXPECT_NEAR(batch.vertices()[0].y, 20 - 1, 1e-4f);
    batch.Build(&s, 0);
    EXPECT_EQ(batch.GetVertices(), nullptr) << "nothing to draw";
}

}  // namespace
