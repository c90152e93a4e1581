/*
 * Plays small effects through whole lifetimes and compares live counts, recorded batches and log
 * lines with values worked out by hand. A test describes its emitters, makes an instance from
 * them, steps it with updates, and then draws it: the vertex pass writes into the ring and the
 * render pass hands batches to a recording renderer. Textures, models and child effects are found
 * by name in the registries, so they have to be registered before the instance that uses them is
 * made.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/base/SystemLog.h"
#include "tests/effects/kit/KitFixture.h"

namespace {

using namespace kittest;
using kovolib::Matrix;
using kovolib::Vec3;

// Averages vertices as they are listed, counting repeated corners again. For a quad of two
// triangles that still gives the middle: the two corners listed twice are opposite ends of the
// shared diagonal, so their own average is the middle too.
Vec3 Centre(const std::vector<Vertex>& v, size_t first, size_t count) {
    Vec3 sum;
    for (size_t i = first; i < first + count; ++i) sum += Vec3(v[i].x, v[i].y, v[i].z);
    return sum * (1.0f / static_cast<float>(count));
}

// Fills in the emitters only; tests that refer to textures, models or children by index must add
// those name lists themselves.
EffectData With(std::initializer_list<EmitterDesc> emitters) {
    EffectData e;
    e.emitters = emitters;
    return e;
}

using KitLifetime = KitTest;

// The first update emits the burst at age 0, so ten updates bring it to age 9 and the eleventh to
// 10, where it dies.
TEST_F(KitLifetime, ABurstEndsWhenItsLastParticleDies) {
    ParticleInstance* fx = Make(With({Burst(5, 10)}));
    EXPECT_FALSE(fx->IsFinished());
    Run(fx, 10);
    EXPECT_EQ(fx->liveParticles(), 5u);
    EXPECT_FALSE(fx->IsFinished());
    Run(fx, 1);
    EXPECT_EQ(fx->liveParticles(), 0u);
    EXPECT_TRUE(fx->IsFinished());
}

TEST_F(KitLifetime, TheDeltaScaledByTheTimeFactorIsWhatAgesParticles) {
    struct Case {
        float delta, timeFactor;
        int updatesToFinish;  // the burst is emitted at the first update and lives 10 frames
    };
    // The first update only emits, so after n updates the age is (n - 1) x delta x factor.
    // Reaching 10 takes 11 updates at a step of 1, 6 at a step of 2 and 21 at 0.5; the last case
    // multiplies 0.5 by 4 and so matches the second.
    for (const Case c : {Case{1, 1, 11}, Case{2, 1, 6}, Case{1, 0.5f, 21}, Case{0.5f, 4, 6}}) {
        ParticleInstance* fx = Make(With({Burst(3, 10)}));
        UpdateInfo info;
        info.SetTimeFactor(c.timeFactor);
        info.SetDelta(c.delta);
        // The limit of 100 lies well above the largest expected count, 21, and turns an effect
        // that never finishes into a failed comparison instead of an endless loop.
        int updates = 0;
        while (!fx->IsFinished() && updates < 100) fx->Update(info), ++updates;
        EXPECT_EQ(updates, c.updatesToFinish) << c.delta << " x " << c.timeFactor;
    }
    // Time stands at 0 through all 100 updates, yet the burst must come out once and not once per
    // update.
    ParticleInstance* frozen = Make(With({Burst(3, 10)}));
    Run(frozen, 100, 0.0f);
    EXPECT_EQ(frozen->liveParticles(), 3u) << "a zero delta emits the burst but ages nothing";
    EXPECT_EQ(frozen->time(), 0.0f);
}

TEST_F(KitLifetime, AnEndlessEmitterRunsUntilTheEndFlagThenRunsOut) {
    ParticleInstance* fx = Make(With({Stream(1, 20)}));
    Run(fx, 500);
    EXPECT_FALSE(fx->IsFinished());
    // One particle per update, each living 20 frames, settles at 20 alive: a new one arrives as
    // the oldest dies.
    EXPECT_EQ(fx->liveParticles(), 20u);
    fx->SetEndFlag(true);
    EXPECT_FALSE(fx->IsFinished()) << "the particles still alive run out first";
    // The newest particle was emitted by the last update before the flag, at age 0. Nineteen more
    // updates leave it at 19, and the twentieth ends it.
    Run(fx, 19);
    EXPECT_FALSE(fx->IsFinished());
    Run(fx, 1);
    EXPECT_TRUE(fx->IsFinished());
    fx->SetEndFlag(true);
    Run(fx, 1);
    EXPECT_TRUE(fx->IsFinished()) << "ending an ended instance changes nothing";
}

TEST_F(KitLifetime, StartFramesCapsAndEmptyEffects) {
    EXPECT_TRUE(Make(EffectData())->IsFinished());

    EmitterDesc late = Burst(4, 10);
    // With a start of 5, four updates leave nothing alive and the fifth emits the whole burst.
    late.start = 5;
    ParticleInstance* fx = Make(With({late}));
    Run(fx, 4);
    EXPECT_EQ(fx->liveParticles(), 0u);
    Run(fx, 1);
    EXPECT_EQ(fx->liveParticles(), 4u);

    ParticleInstance* never = Make(With({late}));
    Run(never, 2);
    never->SetEndFlag(true);
    Run(never, 1);
    EXPECT_TRUE(never->IsFinished()) << "an emitter ended before its start never emits";

    // Two updates' worth of emission would already pass the cap, and a life of 100 frames rules
    // out deaths by the third update, so the 7 can only come from the cap.
    ParticleInstance* capped = Make(With({Stream(10, 100, 7)}));
    Run(capped, 3);
    EXPECT_EQ(capped->liveParticles(), 7u);
}

using KitDrawing = KitTest;

TEST_F(KitDrawing, BillboardsSitAtTheRootFaceTheCameraAndCarryColourTextureAndBlend) {
    EffectData effect = With({Burst(1, 10), Burst(2, 10)});
    effect.textures = {u"bm_glow", u"bm_missing"};
    effect.emitters[0].texture = 0;
    effect.emitters[0].blend = BlendMode::Additive;
    for (Color& c : effect.emitters[0].colors) c = {1, 0.5f, 0.25f, 1};
    effect.emitters[1].texture = 1;
    effect.emitters[1].blend = BlendMode::Alpha;
    FakeTexture glow;
    registries.textures.Register(u"bm_glow", &glow);

    ParticleInstance* fx = Make(effect);
    // The root matrix and colour are set after the instance is made and before its first update;
    // the expected centre and diffuse below depend on both.
    fx->SetRootMatrix(kovolib::MatrixTranslation(100, 50, 0));
    fx->SetRootColor({1, 1, 2, 0.5f});
    Run(fx, 1);
    DrawInfo camera;
    camera.view = kovolib::MatrixLookAtLH({30, 80, -100}, {100, 50, 0}, {0, 1, 0});
    // The inverse view has to match the view, since the billboards are laid out from the camera's
    // axes while the check below measures depth with the view itself.
    ASSERT_TRUE(kovolib::MatrixInverse(&camera.inverseView, camera.view));
    const auto batches = Draw(fx, camera);

    ASSERT_EQ(batches.size(), 2u);
    const RecordedBatch& b = batches[0];
    ASSERT_EQ(b.vertices.size(), 6u);
    EXPECT_EQ(b.texture, &glow);
    EXPECT_EQ(b.textureName, u"bm_glow");
    EXPECT_EQ(b.blend, BlendMode::Additive);
    const Vec3 c = Centre(b.vertices, 0, 6);
    EXPECT_NEAR(c.x, 100, 1e-3);
    EXPECT_NEAR(c.y, 50, 1e-3);
    EXPECT_NEAR(c.z, 0, 1e-3);
    for (const Vertex& v : b.vertices) {
        EXPECT_NEAR(kovolib::Vec3TransformCoord({v.x, v.y, v.z}, camera.view).z,
                    kovolib::Vec3TransformCoord(c, camera.view).z, 1e-3)
            << "every corner lies in the plane facing the camera";
        // Channel by channel, (1, 0.5, 0.25, 1) times (1, 1, 2, 0.5) gives (1, 0.5, 0.5, 0.5).
        // Packed with alpha on top and 0.5 rounded to 0x80, that is 80 FF 80 80.
        EXPECT_EQ(v.diffuse, 0x80FF8080u) << "particle colour times root colour, clamped";
    }
    EXPECT_EQ(batches[1].texture, nullptr) << "an unregistered texture draws untextured";
    EXPECT_EQ(batches[1].textureName, u"bm_missing");
    // Two particles of six vertices each; a missing texture costs the batch its texture pointer
    // but none of its geometry, name or blend mode.
    EXPECT_EQ(batches[1].vertices.size(), 12u);
    EXPECT_EQ(batches[1].blend, BlendMode::Alpha);

    EXPECT_TRUE(Draw(fx, camera).size() == 2) << "each draw writes afresh";
    renderer.batches.clear();
    // No vertex pass precedes this call, so the batches drawn just before must not appear a second
    // time.
    fx->RenderPass(camera);
    EXPECT_TRUE(renderer.batches.empty()) << "a render pass draws what its vertex pass wrote, once";
}

TEST_F(KitDrawing, StretchedParticlesLieAlongTheirVelocity) {
    EmitterDesc spark = Burst(1, 10);
    spark.flags = kStretch;
    spark.direction = {1, 0, 0};
    // Equal limits take the chance out of the speed, which lets the stretched length be checked
    // exactly: size 2 plus 10 x 1 gives 12.
    spark.speedMin = spark.speedMax = 10;
    spark.stretch = 1;
    ParticleInstance* fx = Make(With({spark}));
    Run(fx, 1);
    const auto batches = Draw(fx);
    ASSERT_EQ(batches.size(), 1u);
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    for (const Vertex& v : batches[0].vertices) {
        minX = std::min(minX, v.x), maxX = std::max(maxX, v.x);
        minY = std::min(minY, v.y), maxY = std::max(maxY, v.y);
    }
    EXPECT_NEAR(maxX - minX, 2 + 10, 1e-4) << "size plus speed times stretch";
    EXPECT_NEAR(maxY - minY, 2, 1e-4);
}

TEST_F(KitDrawing, WorldSpaceParticlesStayBehindWhenTheEffectMoves) {
    EmitterDesc local = Burst(1, 10), world = Burst(1, 10);
    world.flags = kWorldSpace;
    ParticleInstance* fx = Make(With({local, world}));
    Run(fx, 1);
    // The root moves only after both bursts were emitted at the origin. The local particle is
    // placed by the root at drawing time and lands at x = 50; the world-space one was placed at
    // emission and stays at 0.
    fx->SetRootMatrix(kovolib::MatrixTranslation(50, 0, 0));
    const auto batches = Draw(fx);
    ASSERT_EQ(batches.size(), 2u);
    EXPECT_NEAR(Centre(batches[0].vertices, 0, 6).x, 50, 1e-4);
    EXPECT_NEAR(Centre(batches[1].vertices, 0, 6).x, 0, 1e-4);
}

TEST_F(KitDrawing, ModelParticlesCopyTheirModelLitByTheEnvironment) {
    LoadedModel cube(Cube());
    registries.models.Register(u"bm_cube", &cube);
    EffectData effect = With({Burst(2, 10), Burst(1, 10)});
    effect.models = {u"bm_cube", u"bm_gone"};
    effect.modelTextures = {u"bm_wood"};
    for (int i = 0; i < 2; ++i) effect.emitters[i].kind = EmitterKind::Model;
    effect.emitters[0].model = 0;
    effect.emitters[0].texture = 0;
    effect.emitters[1].model = 1;
    // With the light pointing along -y, the top faces are fully lit and the bottom ones get
    // ambient alone, 0.2 x 255 = 51.
    Runtime::Instance().environment().SetLightDirection(0, -1, 0, 1);  // light falling straight down

    ParticleInstance* fx = Make(effect);
    Run(fx, 1);
    const auto batches = Draw(fx);
    ASSERT_EQ(batches.size(), 1u) << "a model that is not registered draws nothing";
    const RecordedBatch& b = batches[0];
    EXPECT_EQ(b.vertices.size(), 2u * 36u);
    EXPECT_EQ(b.textureName, u"bm_wood");
    int top = 0, bottom = 0;
    // Twelve triangles cover the first particle's copy of the cube; the second copy fills the
    // other 36 vertices. Triangles on the side faces have corners at both heights, so their
    // centres stay between the two limits and are not counted.
    for (size_t tri = 0; tri < 12; ++tri) {
        const Vec3 c = Centre(b.vertices, tri * 3, 3);
        const uint32_t red = (b.vertices[tri * 3].diffuse >> 16) & 0xFF;
        if (c.y > 0.99f) {
            EXPECT_EQ(red, 255u) << "lit face: ambient plus light, clamped";
            ++top;
        }
        if (c.y < -0.99f) {
            EXPECT_EQ(red, 51u) << "shaded face: ambient 0.2 only";
            ++bottom;
        }
    }
    EXPECT_EQ(top, 2);
    EXPECT_EQ(bottom, 2);
}

TEST_F(KitDrawing, AFullRingDropsWholeParticlesAndAnUnlockedRingTakesNothing) {
    // Each of the two buffers holds 10 vertices, room for one whole quad of 6. Of the 30 vertices
    // that five particles need, 6 are granted and 24 are counted as dropped.
    ring.CreateBuffers(2 * 10 * sizeof(Vertex), 2);
    ParticleInstance* fx = Make(With({Burst(5, 10)}));
    Run(fx, 1);
    const auto batches = Draw(fx);
    ASSERT_EQ(batches.size(), 1u);
    EXPECT_EQ(batches[0].vertices.size(), 6u);
    EXPECT_EQ(ring.droppedVertices(), 24u);

    renderer.batches.clear();
    // The ring is not locked for these passes, so the vertex pass gets no room and the render pass
    // has nothing to submit.
    fx->VertexPass(DrawInfo());
    fx->RenderPass(DrawInfo());
    EXPECT_TRUE(renderer.batches.empty());
}

using KitChildren = KitTest;

TEST_F(KitChildren, AChildPlaysAtItsOffsetAndHoldsItsParentUntilItEnds) {
    LoadedFile child(With({Burst(2, 5)}));
    registries.effects.Register(u"eff_child", &child);
    EffectData parent = With({Burst(1, 2), EmitterDesc()});
    parent.children = {u"eff_child"};
    parent.emitters[1].kind = EmitterKind::Child;
    parent.emitters[1].child = 0;
    parent.emitters[1].offset = {10, 0, 0};

    ParticleInstance* fx = Make(parent);
    fx->SetRootMatrix(kovolib::MatrixTranslation(0, 5, 0));
    fx->SetRootColor({0, 1, 0, 1});
    Run(fx, 1);
    // The child starts in the same update as its parent, giving 1 + 2 particles at once.
    EXPECT_EQ(fx->liveParticles(), 3u);
    const auto batches = Draw(fx);
    ASSERT_EQ(batches.size(), 2u);
    const Vec3 c = Centre(batches[1].vertices, 0, 6);
    // The emitter's offset (10, 0, 0) is added to the root's translation (0, 5, 0), which puts the
    // child at (10, 5, 0).
    EXPECT_NEAR(c.x, 10, 1e-4);
    EXPECT_NEAR(c.y, 5, 1e-4);
    EXPECT_EQ(batches[1].vertices[0].diffuse, 0xFF00FF00u) << "the child takes the parent's colour";
    // This makes five updates. The parent's particle, living 2 frames, died at the third; the
    // child's, living 5, die at the sixth and only then let the parent finish.
    Run(fx, 4);
    EXPECT_FALSE(fx->IsFinished()) << "the parent's own particles are gone, the child's are not";
    Run(fx, 1);
    EXPECT_TRUE(fx->IsFinished());
}

TEST_F(KitChildren, TheEndFlagReachesRunningChildren) {
    LoadedFile child(With({Stream(1, 8)}));
    registries.effects.Register(u"eff_loop", &child);
    // The parent has no particles of its own, so it can finish only if the flag is passed on to
    // the endless child.
    EffectData parent = With({EmitterDesc()});
    parent.children = {u"eff_loop"};
    parent.emitters[0].kind = EmitterKind::Child;
    parent.emitters[0].child = 0;
    ParticleInstance* fx = Make(parent);
    Run(fx, 300);
    EXPECT_FALSE(fx->IsFinished());
    fx->SetEndFlag(true);
    Run(fx, 8);
    EXPECT_TRUE(fx->IsFinished());
}

TEST_F(KitChildren, MissingAndSelfContainingChildrenAreLeftOutWithALogLine) {
    EffectData a = With({Burst(1, 3), EmitterDesc()});
    a.children = {u"eff_b"};
    a.emitters[1].kind = EmitterKind::Child;
    a.emitters[1].child = 0;
    // Copies the burst and the child emitter from the first effect and changes only the name, so
    // the two effects refer to each other.
    EffectData b = a;
    b.children = {u"eff_a"};
    EffectData self = a;
    self.children = {u"eff_self"};
    LoadedFile fileA(a), fileB(b), fileSelf(self);

    // Made before anything is registered, which is why the child's name is not found here although
    // its file already exists.
    ParticleInstance* lonely = Make(a);
    Run(lonely, 4);
    EXPECT_TRUE(lonely->IsFinished()) << "a missing child counts as ended";
    EXPECT_NE(kovolib::SystemLog::Instance().Text().find("ParticleInstance::Create: child effect eff_b is not loaded"),
              std::string::npos);

    registries.effects.Register(u"eff_a", &fileA);
    registries.effects.Register(u"eff_b", &fileB);
    registries.effects.Register(u"eff_self", &fileSelf);
    ParticleInstance* cycle = ParticleInstance::Create(*fileA.effect(), 1);
    ASSERT_NE(cycle, nullptr);
    Run(cycle, 1);
    // One particle comes from each of the two bursts; if the inner child were accepted as well
    // there would be a third.
    EXPECT_EQ(cycle->liveParticles(), 2u) << "a plays b, whose own child a is refused";
    Run(cycle, 3);
    EXPECT_TRUE(cycle->IsFinished());
    ParticleInstance::Destroy(cycle);
    EXPECT_NE(kovolib::SystemLog::Instance().Text().find("child effect eff_a refused: it contains itself"),
              std::string::npos);

    ParticleInstance* selfish = ParticleInstance::Create(*fileSelf.effect(), 1);
    ASSERT_NE(selfish, nullptr);
    Run(selfish, 1);
    // Only the effect's own burst plays: its single child emitter names the effect itself and is
    // left out.
    EXPECT_EQ(selfish->liveParticles(), 1u);
    ParticleInstance::Destroy(selfish);
}

// Fails the n-th allocation and counts what is still out.
class FailingAllocator : public MemoryAllocator {
public:
    void* Alloc(size_t size, uint32_t) override {
        // The refused call is counted too, so calls numbers the attempts from 0; a failAt of -1
        // matches none of them.
        if (calls++ == failAt) return nullptr;
        ++live;
        return std::malloc(size);
    }
    void Free(void* p, uint32_t) override {
        // Counts Free calls, so live is back at 0 only when they match the allocations that
        // succeeded.
        --live;
        std::free(p);
    }
    size_t GetMaxSize(uint32_t) override { return 0x7fffffff; }
    int failAt = -1, calls = 0, live = 0;
};

TEST_F(KitChildren, RunningOutOfMemoryAnywhereGivesNoInstanceAndKeepsNothing) {
    LoadedFile child(With({Burst(2, 5), Burst(1, 5)}));
    registries.effects.Register(u"eff_child", &child);
    EffectData parent = With({Burst(3, 5), EmitterDesc()});
    parent.children = {u"eff_child"};
    parent.emitters[1].kind = EmitterKind::Child;
    parent.emitters[1].child = 0;
    LoadedFile file(parent);
    ParticleFactory factory;

    FailingAllocator allocator;
    // Installed after the files are built, so the count covers what the factory's Create takes and
    // nothing else.
    Runtime::Instance().SetAllocator(&allocator);
    int allocations = 0;
    // Each round fails one allocation later than the last. Rounds 0 to 6 each refuse one of the
    // seven calls; in round 7 the refusal is never reached, Create succeeds, and the call count is
    // the total.
    for (int failAt = 0;; ++failAt) {
        allocator.failAt = failAt;
        allocator.calls = 0;
        Instance* fx = factory.Create(file);
        if (fx) {
            allocations = allocator.calls;
            factory.Destroy(fx);
            EXPECT_EQ(allocator.live, 0);
            break;
        }
        EXPECT_EQ(allocator.live, 0) << "failing allocation " << failAt;
    }
    EXPECT_EQ(allocations, 7) << "two instances, two emitter arrays, three particle arrays";
    // The allocator is a local of this test, so the runtime must let go of it before the test
    // returns.
    Runtime::Instance().SetAllocator(nullptr);

    EffectFileHandle unprepared;
    EXPECT_EQ(factory.Create(unprepared), nullptr);
}

TEST_F(KitChildren, InstancesRepeatExactlyAfterARestartAndDifferFromEachOther) {
    // Spread and a range of speeds make each particle depend on the random seed; without them two
    // instances would look the same whatever their seeds.
    EmitterDesc spray = Stream(2, 30);
    spray.spread = 3;
    spray.speedMin = 1;
    spray.speedMax = 3;
    auto play = [&] {
        ParticleInstance* fx = Make(With({spray}));
        Run(fx, 10);
        return Draw(fx)[0].vertices;
    };
    // Called by hand to restart the fixture, so the sequence of instances begins anew both here
    // and before the third play.
    SetUp();
    const auto first = play();
    const auto second = play();
    SetUp();
    const auto again = play();
    // Compares with == and no tolerance, because a repeated seed must give identical floats. The
    // sizes are compared first since this form of std::equal assumes the second range is as long
    // as the first.
    auto same = [](const std::vector<Vertex>& a, const std::vector<Vertex>& b) {
        return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](const Vertex& x, const Vertex& y) {
                   return x.x == y.x && x.y == y.y && x.z == y.z && x.diffuse == y.diffuse;
               });
    };
    EXPECT_TRUE(same(first, again));
    EXPECT_FALSE(same(first, second));
    // The seeds started over without a restart: the next instance is the first one again, not the second.
    Runtime::Instance().RestartSeeds();
    EXPECT_TRUE(same(first, play()));
}

}  // namespace
