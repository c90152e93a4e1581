// The effects that are scene objects, without drawing: the hit sprites' timings, lifetimes and strips, the mesh
// effect's start delay, following and end (on a mesh from an archive in memory), and the shimmer's run.
#include <gtest/gtest.h>

#include <bit>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/ArchiveFile.h"
#include "engine/assets/ArchiveManager.h"
#include "engine/assets/SxFile.h"
#include "engine/base/ReportError.h"
#include "engine/base/SystemLog.h"
#include "engine/render/RenderManager.h"
#include "engine/scene/ObjectManager.h"
#include "game/object/Anim3DEffect.h"
#include "game/object/GameObjectKeys.h"
#include "game/object/HitEffect.h"
#include "game/object/OriginalEffect.h"
#include "game/object/ShimmerEffect.h"
#include "game/object/ViewerAnim3DEffect.h"
#include "tests/game/object/ObjectTestSupport.h"

using namespace palvo;

namespace {

using objecttest::Owner;

// A killed object only carries a flag and stays in its place until the object manager removes it,
// so the tests can still read it afterwards.
bool Dead(const kovolib::Object& o) { return (o.GetFlags() & kovolib::kFlagDead) != 0; }

// The update (from 1) on which the object is killed; 0 when not within limit.
template <class T>
int KilledAt(T& effect, int limit = 500) {
    // The effect is updated directly and not through the object manager, so it is not removed on
    // its death and the caller can go on inspecting it. Counting from 1 keeps 0 free to mean that
    // it outlived the limit.
    for (int update = 1; update <= limit; ++update) {
        effect.Update();
        if (Dead(effect)) return update;
    }
    return 0;
}

class EffectObjects : public ::testing::Test {
protected:
    void SetUp() override {
        // The log is released first, so the later searches for "Not Found" see only what the
        // current test wrote.
        kovolib::SystemLog::Release();
        auto& objects = kovolib::ObjectManager::Instance();
        objects.Reset();
        objects.Reserve<Owner>(2);
        owner = objects.Create<Owner>();
        ASSERT_NE(owner, nullptr);
        owner->SetPosition(10, 20, 30);
    }
    void TearDown() override {
        // The singletons keep their contents between tests, so the scene, the archives and the
        // screen effect are all cleared here. A screen effect left running would change who owns
        // it in the shimmer test.
        kovolib::ObjectManager::Instance().ClearScene();
        kovolib::ObjectManager::Instance().Reset();
        kovolib::ArchiveManager::Instance().ReleaseAll();
        kovolib::RenderManager::Instance().SetScreenEffect(kovolib::kScreenEffectNone);
    }
    Owner* owner = nullptr;
};

TEST_F(EffectObjects, HitSpritesPlayTheirKindsImagesThenDie) {
    // The expected update is the images' total time multiplied by the number of plays, plus one.
    // Loops of 0 means one play, -1 two and -2 three: kind 5 takes 25 updates a play, so it dies
    // at 26, 51 and 76. Kind 3 shows 8 images for 4 updates each, 32 in all, and dies at 33.
    struct Case {
        int32_t kind, loops;
        int killedAt;
    } cases[] = {{5, 0, 26}, {5, -1, 51}, {5, -2, 76}, {3, 0, 33}, {2, 0, 11},
                 // frames x updates per frame, dead at the update after: 20, 40, 20, 38 and 60 frames of one update
                 {0, 0, 21}, {1, 0, 41}, {4, 0, 21}, {6, 0, 39}, {7, 0, 61}, {7, -1, 121}};
    for (const Case& c : cases) {
        HitEffect sprite;
        sprite.Init();
        sprite.SetKind(c.kind);
        sprite.SetLoops(c.loops);
        EXPECT_EQ(KilledAt(sprite), c.killedAt) << "kind " << c.kind << " loops " << c.loops;
        EXPECT_NE(sprite.GetFlags() & kovolib::kFlagPostPass, 0u);
    }
    // Kind 3 shows each of its 8 images for 4 updates.
    HitEffect sprite;
    sprite.Init();
    sprite.SetKind(3);
    // The first update already advances the timer, so the index is the update number divided by 4:
    // updates 1 to 3 give 0, 4 to 7 give 1, and 8 starts image 2. Image 0 is therefore recorded
    // only three times.
    std::vector<int32_t> indexes;
    for (int update = 1; update <= 9; ++update) {
        sprite.Update();
        indexes.push_back(sprite.GetFrameIndex());
    }
    EXPECT_EQ(indexes, (std::vector<int32_t>{0, 0, 0, 1, 1, 1, 1, 2, 2}));
    // A kind outside the table is refused as a whole: both the kind and its quad stay those of
    // kind 3.
    sprite.SetKind(9);
    EXPECT_EQ(sprite.GetKind(), 3) << "no such kind";
    EXPECT_EQ(sprite.GetModel(), HitEffect::GetQuad(3));
}

TEST_F(EffectObjects, KindsSixAndSevenMoveWithTheirOwner) {
    HitEffect sprite;
    sprite.SetOwner(owner);
    sprite.Init();
    EXPECT_EQ(sprite.GetPosition(), kovolib::Vec3()) << "the launcher places it";
    // The owner itself is never updated here. The sprite adds the owner's velocity to its own
    // position, so two updates of (1, 2, 0) bring it to (2, 4, 0), while kind 5 ignores the
    // velocity and stays there.
    owner->SetVelocity(1, 2, 0);
    sprite.SetKind(6);
    sprite.Update();
    sprite.Update();
    EXPECT_EQ(sprite.GetPosition(), kovolib::Vec3(2, 4, 0));
    sprite.SetKind(5);
    sprite.Update();
    EXPECT_EQ(sprite.GetPosition(), kovolib::Vec3(2, 4, 0));
}

TEST_F(EffectObjects, StripEffectsCycleTheirImagesWhileTheirLifetimeAllows) {
    // Room for three, because the manager is not updated in this test and so even the effects that
    // die keep their slots.
    kovolib::ObjectManager::Instance().Reserve<OriginalEffect>(3);
    auto make = [&](int32_t lifetime) {
        OriginalEffect* e = kovolib::ObjectManager::Instance().Create<OriginalEffect>(owner);
        EXPECT_NE(e, nullptr);
        e->SetLifetime(lifetime);
        return e;
    };
    // A strip of three images; without a device they fail to load (reported), which is all the same here.
    AnimTextureStrip strip;
    const char* names[] = {"a.bmp", "b.bmp", "c.bmp"};
    {
        kovolib::ErrorCapture errors;
        strip.Load(names, 3, 10, 10);
    }
    ASSERT_EQ(strip.GetCount(), 3);

    OriginalEffect* withOwner = make(EffectBase::kLiveWithOwner);
    EXPECT_EQ(withOwner->GetPosition(), owner->GetPosition());
    withOwner->SetStrip(&strip);
    // The counter moves before it is recorded, hence 1 comes first; on reaching the strip's count
    // of 3 it returns to 0.
    std::vector<int32_t> counters;
    for (int i = 0; i < 5; ++i) {
        withOwner->Update();
        counters.push_back(withOwner->GetFrameCount());
    }
    EXPECT_EQ(counters, (std::vector<int32_t>{1, 2, 0, 1, 2})) << "image 1 first, then round the strip";
    EXPECT_EQ(withOwner->GetModel(), strip.GetModel());
    EXPECT_FALSE(Dead(*withOwner));
    // Killing the owner only marks it, so the effect can still read that mark through its owner
    // pointer on its next update.
    owner->Kill();
    withOwner->Update();
    EXPECT_TRUE(Dead(*withOwner)) << "the first update after the owner died";

    // This effect is made for an owner that is already dead and still lives on, which shows that
    // its lifetime mode does not look at the owner.
    OriginalEffect* forever = make(EffectBase::kLiveUntilKilled);
    for (int i = 0; i < 300; ++i) forever->Update();
    EXPECT_FALSE(Dead(*forever));
    EXPECT_EQ(forever->GetTexture(), 0) << "no strip: nothing to show";
    forever->Draw();  // without a strip nothing is drawn (and nothing is looked up)
    EXPECT_EQ(kovolib::SystemLog::Instance().Text().find("Not Found"), std::string::npos);
    // A strip without images is a separate case from no strip at all: the effect has a strip to
    // ask, but a count of 0 to cycle through and nothing to draw.
    AnimTextureStrip empty;
    forever->SetStrip(&empty);
    forever->Update();
    forever->Draw();
    EXPECT_EQ(kovolib::SystemLog::Instance().Text().find("Not Found"), std::string::npos);

    // The owner is dead here too, so the end at update 4 comes from the effect's own count going
    // past 3.
    OriginalEffect* timed = make(3);
    EXPECT_EQ(KilledAt(*timed), 4) << "past a lifetime of 3";
    kovolib::RenderManager::Instance().ReleaseModels();
}

// A mesh of frames frames with the companion words of a mesh effect, mounted as the only archive.
std::unique_ptr<kovolib::SxMesh> MountMesh(uint32_t follow, kovolib::Vec3 offset, uint32_t delay, uint32_t restart,
                                           int frames) {
    kovolib::SxPartData part;
    part.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    // Each frame moves the part one unit further up, so no two frames share a matrix.
    for (int k = 1; k <= frames; ++k) part.matrices.push_back(kovolib::MatrixTranslation(0, static_cast<float>(k), 0));
    kovolib::SxCompanion companion = kovolib::DefaultSxCompanion();
    // The companion is a row of 32-bit words: word 0 tells whether the effect follows its owner, 6
    // to 8 hold the offset, 9 the start delay and 10 the restart flag. The offset's floats are
    // stored by their bit patterns, so a plain conversion to an integer would give wrong values.
    companion.words[0] = follow;
    companion.words[6] = std::bit_cast<uint32_t>(offset.x);
    companion.words[7] = std::bit_cast<uint32_t>(offset.y);
    companion.words[8] = std::bit_cast<uint32_t>(offset.z);
    companion.words[9] = delay;
    companion.words[10] = restart;
    // The loop includes both ends, so the companion gets one frame entry more than the part has
    // matrices: 5 for 4 frames.
    for (int k = 0; k <= frames; ++k) companion.frames.push_back({});
    kovolib::ArchiveWriter writer;
    writer.Add("game/test/fx.sx", kovolib::WriteSx({part}));
    writer.Add("game/test/fx.sxa", kovolib::WriteSxCompanion(companion));
    const std::vector<uint8_t> bytes = writer.Build();
    auto& archives = kovolib::ArchiveManager::Instance();
    // Each call writes the same two file names, so the earlier archive has to go before the new
    // one is mounted, or its mesh could be found instead.
    archives.ReleaseAll();
    EXPECT_TRUE(archives.LoadFromMemory("data/game.dat", 0, bytes.data(), bytes.size()));
    // The mesh is loaded before the function returns, since the bytes of the archive are a local
    // buffer that ends with it.
    auto mesh = std::make_unique<kovolib::SxMesh>("data/game/test/fx.sx");
    EXPECT_TRUE(mesh->IsLoaded());
    return mesh;
}

TEST_F(EffectObjects, AMeshEffectWaitsOutItsDelayThenPlaysAtItsOwnerAndEnds) {
    kovolib::ObjectManager::Instance().Reserve<Anim3DEffect>(3);
    for (uint32_t follow : {0u, 1u}) {
        SCOPED_TRACE(follow);
        owner->SetPosition(10, 20, 30);
        Anim3DEffect* e = kovolib::ObjectManager::Instance().Create<Anim3DEffect>(owner);
        ASSERT_NE(e, nullptr);
        owner->SetPosition(50, 20, 30);  // moved after Init: through the delay the effect stays where it was made
        // With a delay of 3 and 4 frames, updates 1 to 3 wait, 4 to 7 show frames 1 to 4, and
        // update 8 kills the effect. The position is taken from the owner at update 4, and taken
        // again later only when the mesh follows.
        e->SetMesh(MountMesh(follow, {5, 0, 0}, 3, 0, 4));
        ASSERT_NE(e->GetModel(), nullptr);
        EXPECT_TRUE(e->GetModel()->animating());
        for (int update = 1; update <= 3; ++update) e->Update();
        EXPECT_EQ(e->GetPosition(), kovolib::Vec3(10, 20, 30)) << "unanimated at its Init position";
        EXPECT_EQ(e->GetModel()->frame(), 0);
        e->Update();  // update d + 1: the animation starts at the owner plus the offset
        EXPECT_EQ(e->GetPosition(), kovolib::Vec3(55, 20, 30));
        EXPECT_EQ(e->GetModel()->frame(), 1);
        owner->SetPosition(100, 20, 30);
        e->Update();
        EXPECT_EQ(e->GetPosition(), follow ? kovolib::Vec3(105, 20, 30) : kovolib::Vec3(55, 20, 30));
        e->Update();
        e->Update();
        EXPECT_FALSE(Dead(*e));
        e->Update();  // past the mesh's 4 frames
        EXPECT_TRUE(Dead(*e));
        // Called by hand, as the manager is not run here; it makes the effect give up its mesh.
        e->OnRemove();
        EXPECT_EQ(e->GetModel(), nullptr);
    }

    Anim3DEffect* looping = kovolib::ObjectManager::Instance().Create<Anim3DEffect>(owner);
    ASSERT_NE(looping, nullptr);
    // No delay and only 2 frames, so 50 updates run far past the end of the animation, where an
    // effect without the restart flag would have died.
    looping->SetMesh(MountMesh(1, {}, 0, 1, 2));
    for (int update = 0; update < 50; ++update) looping->Update();
    EXPECT_FALSE(Dead(*looping)) << "the restart flag starts the animation again";
    looping->SetMesh(nullptr);
    EXPECT_EQ(looping->GetModel(), nullptr);
}

// The viewer's variant: invisible and unanimated through updates 1 to d of its start delay d, then animating at the
// owner's position plus the mesh's offset plus its own, followed or not, and never ending.
TEST_F(EffectObjects, TheViewerMeshEffectWaitsOutItsDelayThenStandsAtItsOwnerPlusBothOffsets) {
    kovolib::ObjectManager::Instance().Reserve<viewer::ViewerAnim3DEffect>(2);
    for (uint32_t follow : {0u, 1u}) {
        SCOPED_TRACE(follow);
        owner->SetPosition(10, 20, 30);
        auto* e = kovolib::ObjectManager::Instance().Create<viewer::ViewerAnim3DEffect>(owner);
        ASSERT_NE(e, nullptr);
        owner->SetPosition(50, 20, 30);
        e->SetMesh(MountMesh(follow, {5, 6, 0}, 3, 0, 4));
        // The effect's own offset counts from the first update, the mesh's only once the delay is
        // over: first (10, 20, 30 + 7), then (50 + 5, 20 + 6, 30 + 7).
        e->SetOffset({0, 0, 7});
        ASSERT_NE(e->GetModel(), nullptr);
        for (int update = 1; update <= 3; ++update) {
            e->Update();
            EXPECT_EQ(e->GetModel()->frame(), 0) << "update " << update;
            EXPECT_EQ(e->GetPosition(), kovolib::Vec3(10, 20, 37)) << "update " << update;
        }
        e->Update();  // update d + 1
        EXPECT_EQ(e->GetModel()->frame(), 1);
        EXPECT_EQ(e->GetPosition(), kovolib::Vec3(55, 26, 37));
        owner->SetPosition(100, 20, 30);
        e->Update();
        EXPECT_EQ(e->GetPosition(), follow ? kovolib::Vec3(105, 26, 37) : kovolib::Vec3(55, 26, 37));
        for (int update = 0; update < 50; ++update) e->Update();
        EXPECT_FALSE(Dead(*e)) << "no end of its own";
        // It never ends by itself, so it is killed here before the next round makes its own.
        e->Kill();
    }
}

TEST_F(EffectObjects, TheShimmerGrowsHoldsFadesAndEndsOnlyItsOwnScreenEffect) {
    auto& renderer = kovolib::RenderManager::Instance();
    kovolib::ObjectManager::Instance().Reserve<ShimmerEffect>(1);
    struct Run {
        uint32_t before;  // screen effect running when the shimmer starts
        int32_t hold;
    } runs[] = {{kovolib::kScreenEffectNone, 0}, {kovolib::kScreenEffectBlur, 5}};
    for (const Run& r : runs) {
        // The first call clears what the previous run left, so each run starts from exactly the
        // screen effect named in its row.
        renderer.SetScreenEffect(kovolib::kScreenEffectNone);
        if (r.before) renderer.SetScreenEffect(r.before);
        // The flag is set by hand so that its absence at the end shows that the dying shimmer
        // cleared it.
        owner->AddFlags(kovolib::kFlagPostPass);
        ShimmerEffect* haze = kovolib::ObjectManager::Instance().Create<ShimmerEffect>(owner);
        ASSERT_NE(haze, nullptr);
        haze->Start(0.3f, 0.01f, 0.01f, 0.75f, 60, r.hold);
        haze->SetKindMask(kKindEnemy);
        haze->SetOffset({0, 40, 0});
        EXPECT_EQ(haze->OwnsScreenEffect(), r.before == kovolib::kScreenEffectNone);
        int grown = 0;
        // The limit of 100 keeps a scale that never reaches its goal from hanging the test. Growth
        // should take 60 updates, and one more is allowed for rounding in the float steps.
        while (haze->GetScale() < 0.75f && grown < 100) {
            haze->Update();
            ++grown;
        }
        EXPECT_GE(grown, 60);
        EXPECT_LE(grown, 61);
        EXPECT_EQ(haze->GetPosition(), kovolib::Vec3(10, 60, 30));
        // Twenty updates at full size: without a hold count the shimmer simply stays, while a hold
        // of 5 runs out and leaves 15 updates of falling.
        for (int i = 0; i < 20; ++i) haze->Update();
        EXPECT_EQ(haze->IsEnding(), r.hold != 0) << "held for its frames, or until End";
        // In the second run the shimmer is already ending, and this call must not start the fall
        // again, or the shorter range below would be missed.
        haze->End();
        // "Param" falls from 0.3 by 0.01 an update; a held haze began falling after its 5 frames.
        const int fallen = r.hold ? 20 - r.hold : 0;
        // A full fall from 0.3 in steps of 0.01 takes about 30 updates. After 15 of them about 15
        // remain, and the range leaves two more for rounding.
        const int ended = KilledAt(*haze);
        EXPECT_GE(ended, 30 - fallen);
        EXPECT_LE(ended, 32 - fallen);
        // The angle grows by 0.01 on every update through growing, holding and fading, so it
        // counts them all: 60 + 20 + 31 updates would give 1.11.
        EXPECT_NEAR(haze->GetAngle(), 0.01f * static_cast<float>(grown + 20 + ended), 1e-3f);
        EXPECT_EQ(owner->GetFlags() & kovolib::kFlagPostPass, 0u) << "the masked kinds go back to the normal draw";
        // The pending bit is masked out, because only which effect is set matters here, not
        // whether the change has been carried out yet.
        EXPECT_EQ(renderer.GetScreenEffect() & ~kovolib::kScreenEffectPending, r.before)
            << "a shimmer refused at its start ends no other screen effect";
        // Only one shimmer was reserved, so the dead one has to give back its slot before the next
        // run can create another.
        kovolib::ObjectManager::Instance().Update();  // removes the dead haze
    }
}

}  // namespace
