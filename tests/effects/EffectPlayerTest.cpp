// The effect player and the effects it makes, on the fake runtime and without a device: lists, groups, masks,
// finishing, fades, transforms, handles, the vertex ring's frame rewind and device loss.
#include <gtest/gtest.h>

#include "tests/effects/WrapperFixture.h"
#include "tests/engine/scene/ObjectProbe.h"

namespace {

using kovolib::BMEffect;
using kovolib::BMEffectHandle;
using kovolib::EffectPlayer;
using namespace wrappertest;

constexpr uint32_t kNew = EffectPlayer::kFlagNew;

class EffectPlayerTest : public PlayerTest {
protected:
    void SetUp() override { Start({{EffectEntry("fx"), EffectFile()}, {EffectEntry("other"), EffectFile()}}); }
};

TEST_F(EffectPlayerTest, CreateListsTheEffectAsNewInItsGroupAndUnmanagedOrPreloadedOnesAreNotListed) {
    BMEffect* listed = player().Create("fx", 5000).Get();
    ASSERT_NE(listed, nullptr);
    EXPECT_EQ(listed->GetGroup(), 5000u);
    EXPECT_EQ(listed->GetFlags(), kNew);
    EXPECT_EQ(listed->GetName(), u"fx");

    BMEffect* own = player().CreateUnmanaged("fx");
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->GetGroup(), 0u);
    EXPECT_EQ(own->GetFlags(), 0u);
    player().Preload("other");
    EXPECT_EQ(player().effects(), std::vector<BMEffect*>{listed});
    EXPECT_EQ(player().preloaded().size(), 1u);

    const BMEffectHandle missing = player().Create("missing", 5000);
    EXPECT_FALSE(missing);
    EXPECT_TRUE(missing.IsFinished()) << "a failed creation reads ended";
    player().Preload("missing");
    EXPECT_EQ(player().effects().size(), 1u) << "no list holds a failed creation";
    EXPECT_EQ(player().preloaded().size(), 1u);

    player().Destroy(own);  // not listed: left alone
    player().Destroy(missing);
    EXPECT_FALSE(Fake(own)->destroyed);
    manager().DestroyEffect(own);
    player().DestroyAll();
    EXPECT_TRUE(player().effects().empty());
    EXPECT_TRUE(player().preloaded().empty());
    EXPECT_EQ(manager().BinaryCount(), 0u) << "the preloaded effect held its file until DestroyAll";
    EXPECT_EQ(factory.Live(), 0);
}

TEST_F(EffectPlayerTest, FlagsAreSetAndClearedOnInclusiveUnsignedGroupRanges) {
    const uint32_t groups[] = {0, 100, 200, 5000, 0xFFFFFFFFu};
    std::vector<BMEffect*> fx;
    for (uint32_t g : groups) fx.push_back(player().Create("fx", g).Get());
    auto flags = [&] {
        std::vector<uint32_t> out;
        for (BMEffect* e : fx) out.push_back(e->GetFlags() & ~kNew);
        return out;
    };
    player().SetFlagsByGroup(100, 5000, 4);
    EXPECT_EQ(flags(), (std::vector<uint32_t>{0, 4, 4, 4, 0}));
    player().SetFlagsByGroup(5000, 100, 8);
    EXPECT_EQ(flags(), (std::vector<uint32_t>{0, 4, 4, 4, 0})) << "low above high touches nothing";
    player().SetFlagsByGroup(0, 0xFFFFFFFFu, 0x40);
    EXPECT_EQ(flags(), (std::vector<uint32_t>{0x40, 0x44, 0x44, 0x44, 0x40}));
    player().ClearFlagsByGroup(200, 0xFFFFFFFFu, 0x44);
    EXPECT_EQ(flags(), (std::vector<uint32_t>{0x40, 0x44, 0, 0, 0}));
    EXPECT_EQ(fx[1]->GetFlags(), kNew | 0x44) << "the new bit is not touched";
}

TEST_F(EffectPlayerTest, DestroyGroupRemovesEveryEffectOfTheGroupEvenAdjacentOnes) {
    std::vector<BMEffectHandle> fx;
    for (uint32_t g : {5u, 7u, 7u, 7u, 5u, 7u}) fx.push_back(player().Create("fx", g));
    player().DestroyGroup(7);
    EXPECT_EQ(player().effects(), (std::vector<BMEffect*>{fx[0].Get(), fx[4].Get()}));
    EXPECT_EQ(factory.Live(), 2);
    EXPECT_TRUE(fx[1].IsFinished()) << "destroyed with its group";
    BMEffect* const gone = fx[4].Get();
    player().Destroy(fx[4]);
    player().Destroy(fx[4]);  // already gone from the list: nothing happens
    EXPECT_EQ(player().effects(), std::vector<BMEffect*>{fx[0].Get()});
    EXPECT_EQ(manager().FindBinary(u"fx")->GetRefCount(), 1);

    // A new effect may take the destroyed one's address; the stale handle still neither finds nor destroys it.
    BMEffectHandle next;
    for (int i = 0; i < 8 && next.Get() != gone; ++i) next = player().Create("fx", 9);
    ASSERT_EQ(next.Get(), gone) << "the object heap gives the freed block back";
    player().Destroy(fx[4]);
    fx[4].Stop();
    fx[4].SetColor(1, 0, 0, 1);
    EXPECT_FALSE(next.IsFinished());
    EXPECT_EQ(Fake(next.Get())->endCalls, 0);
    EXPECT_TRUE(Fake(next.Get())->colors.empty()) << "the stale handle's operations reach nothing";
}

// An object's update creates an effect; the effect pass at the end of the same update pass advances it and the
// draw pass draws it.
TEST_F(EffectPlayerTest, AnEffectCreatedDuringTheUpdatePassIsUpdatedAndDrawnThatFrame) {
    auto& objects = kovolib::ObjectManager::Instance();
    objects.Reserve<objtest::Player>(1);
    BMEffectHandle made;
    objtest::Make<objtest::Player>("caster", nullptr, [&](kovolib::Object& o) {
        static_cast<objtest::ProbeBase&>(o).onUpdate = [&](objtest::ProbeBase&) {
            if (!made) made = player().Create("fx", 5000);
        };
    });
    objects.Update();
    ASSERT_TRUE(made);
    EXPECT_EQ(Fake(made.Get())->updates, 1);
    EXPECT_EQ(made.Get()->GetFlags(), 0u) << "the new bit goes with the first update";
    objects.Draw();
    EXPECT_EQ(Fake(made.Get())->renderPasses, 1);
    objtest::Trace().clear();
}

TEST_F(EffectPlayerTest, PauseBitsKeepEffectsFromUpdatingAndAnEffectPausedBeforeItsFirstUpdateIsNotDrawn) {
    player().SetMask(0x40);  // the battle's freeze bit
    player().SetMask2(8);    // the hide bit
    BMEffect* early = player().Create("fx", 500).Get();
    player().SetFlagsByGroup(100, 900000, 0x40);       // a hit stop begins
    BMEffect* late = player().Create("fx", 500).Get();  // made during the stop: not frozen
    player().UpdateAll();
    player().DrawAll();
    EXPECT_EQ(Fake(early)->updates, 0);
    EXPECT_EQ(early->GetFlags(), kNew | 0x40) << "a masked effect keeps its new bit";
    EXPECT_EQ(Fake(early)->renderPasses, 0) << "never updated, so never drawn";
    EXPECT_EQ(Fake(late)->updates, 1);
    EXPECT_EQ(Fake(late)->renderPasses, 1);

    player().ClearFlagsByGroup(100, 900000, 0x40);
    player().SetFlagsByGroup(500, 500, 8);
    player().UpdateAll();
    player().DrawAll();
    EXPECT_EQ(Fake(early)->updates, 1);
    EXPECT_EQ(Fake(early)->renderPasses, 0) << "hidden by the draw mask";
    player().ClearFlagsByGroup(500, 500, 8);
    player().DrawAll();
    EXPECT_EQ(Fake(early)->renderPasses, 1);
}

TEST_F(EffectPlayerTest, FinishedEffectsAreRemovedPausedOrNotAndTheirHandlesReadFinished) {
    player().SetMask(1);
    const BMEffectHandle pausedHandle = player().Create("fx", 100);
    const BMEffectHandle runningHandle = player().Create("fx", 200);
    const BMEffectHandle staysHandle = player().Create("other", 300);
    BMEffect* const stays = staysHandle.Get();
    player().SetFlagsByGroup(100, 100, 1);
    FakeInstance* pausedFake = Fake(pausedHandle.Get());
    pausedHandle.Stop();
    runningHandle.Stop();
    player().UpdateAll();
    EXPECT_EQ(player().effects(), std::vector<BMEffect*>{stays});
    EXPECT_EQ(pausedFake->updates, 0);
    EXPECT_TRUE(pausedFake->destroyed);
    EXPECT_EQ(pausedHandle.Get(), nullptr);
    EXPECT_TRUE(pausedHandle.IsFinished());
    EXPECT_TRUE(runningHandle.IsFinished());
    EXPECT_EQ(manager().FindBinary(u"fx"), nullptr) << "the last effect of the file took the file with it";

    // A new effect takes a freed slot; the old handles never find it.
    const BMEffectHandle next = player().Create("fx", 100);
    EXPECT_EQ(pausedHandle.Get(), nullptr);
    EXPECT_EQ(runningHandle.Get(), nullptr);
    EXPECT_EQ(BMEffectHandle(next.Get()), next);
    EXPECT_EQ(staysHandle.Get(), stays);
    EXPECT_FALSE(staysHandle.IsFinished());
    EXPECT_TRUE(BMEffectHandle().IsFinished()) << "an empty handle reads finished";

    player().DestroyAll();  // the scene's end
    EXPECT_EQ(staysHandle.Get(), nullptr);
    EXPECT_TRUE(staysHandle.IsFinished());
}

TEST_F(EffectPlayerTest, FadeOutCountsUpdatesInSinglePrecisionAndOverridesTheTint) {
    struct Case {
        float step, delta;
        int stopUpdate;
    };
    // 0.1 ten times from 1 lands just below 0 in single precision; a delta of 0 still steps the fade.
    for (const Case c : {Case{0.1f, 1.0f, 10}, Case{1.0f, 1.0f, 1}, Case{0.1f, 0.0f, 10}}) {
        SCOPED_TRACE(testing::Message() << "step " << c.step << " delta " << c.delta);
        BMEffect* fx = player().CreateUnmanaged("fx");
        FakeInstance* fake = Fake(fx);
        fx->SetColor(1.0f, 0.0f, 0.0f, 1.0f);  // the owner's tint
        fx->FadeOut(c.step);
        float level = 1.0f;
        for (int update = 1; update <= c.stopUpdate + 2; ++update) {
            fx->Update(c.delta);
            if (update <= c.stopUpdate) level -= c.step;
            EXPECT_EQ(fake->endCalls, update >= c.stopUpdate ? 1 : 0) << "update " << update;
        }
        ASSERT_EQ(fake->colors.size(), static_cast<size_t>(c.stopUpdate) + 1) << "no colour after the fade";
        const effects::kit::Color last = fake->colors.back();
        EXPECT_EQ(last, (effects::kit::Color{1.0f, 1.0f, 1.0f, level})) << "white, with the level of the last step";
        EXPECT_LE(last.a, 0.0f);
        EXPECT_GT(last.a, -1.0e-6f);
        EXPECT_EQ(fake->deltas.back(), c.delta);
        manager().DestroyEffect(fx);
    }

    // A listed effect is removed by the update that ends its fade, once the runtime reports it finished.
    const BMEffectHandle listed = player().Create("fx", 5000);
    listed.FadeOut(0.1f);
    for (int i = 0; i < 9; ++i) player().UpdateAll();
    EXPECT_EQ(player().effects().size(), 1u);
    EXPECT_NEAR(Fake(listed.Get())->colors.back().a, 0.1f, 1.0e-6f);
    player().UpdateAll();
    EXPECT_TRUE(player().effects().empty());
    EXPECT_TRUE(listed.IsFinished());
    listed.FadeOut(0.1f);  // on the ended effect: nothing
}

TEST_F(EffectPlayerTest, TransformsComposeUntilAppliedAndTheInstanceKeepsTheAppliedMatrix) {
    BMEffect* fx = player().CreateUnmanaged("fx");
    FakeInstance* fake = Fake(fx);
    fx->Translate({1, 2, 3});
    fx->Translate({4, 5, 6});
    fx->ApplyTransform();
    EXPECT_EQ(fake->root, kovolib::MatrixTranslation(5, 7, 9));
    EXPECT_EQ(fx->pendingTransform(), kovolib::Matrix::Identity());

    // Called first, acting first: scaled, then turned a quarter about z, then moved.
    fx->Scale({2, 2, 2});
    fx->RotateZ(1.5707964f);
    fx->Translate({10, 0, 0});
    EXPECT_EQ(fake->root, kovolib::MatrixTranslation(5, 7, 9)) << "nothing reaches the instance before Apply";
    fx->ApplyTransform();
    const kovolib::Vec3 p = kovolib::Vec3TransformCoord({1, 0, 0}, fake->root);
    EXPECT_NEAR(p.x, 10.0f, 1e-5f);
    EXPECT_NEAR(p.y, 2.0f, 1e-5f);
    fx->ApplyTransform();
    EXPECT_EQ(fake->root, kovolib::Matrix::Identity()) << "an empty pending transform applies as identity";
    manager().DestroyEffect(fx);
}

// Each batch draws into the vertex ring after the previous one; only the first batch after the frame flag's
// reset rewinds it, and a pass with no listed effect opens no batch at all.
TEST_F(EffectPlayerTest, TheVertexRingRewindsAtTheFirstBatchOfAFrameOnly) {
    const auto& ring = manager().vertexRing();
    player().DrawAll();
    EXPECT_FALSE(manager().frameFlag()) << "no effects, no batch";

    const BMEffectHandle handle = player().Create("fx", 5000);
    BMEffect* fx = handle.Get();
    player().DrawAll();
    EXPECT_TRUE(manager().frameFlag()) << "a batch opens though its only effect is not drawable yet";
    EXPECT_EQ(ring.currentOffset(), 0u);
    player().UpdateAll();
    player().DrawAll();
    EXPECT_EQ(ring.currentOffset(), 6u);
    player().DrawAll();  // a second batch in the same frame
    EXPECT_EQ(ring.currentOffset(), 12u);
    player().ResetFrameFlag();
    player().DrawPost();  // nothing has the post-pass bit, yet the batch opens and rewinds
    EXPECT_EQ(ring.currentOffset(), 0u);
    EXPECT_EQ(Fake(fx)->vertexPasses, 2);
    handle.SetFlags(EffectPlayer::kFlagPostPass);
    player().DrawAll();
    EXPECT_EQ(Fake(fx)->vertexPasses, 2) << "post-pass effects wait for DrawPost";
    player().DrawPost();
    EXPECT_EQ(Fake(fx)->vertexPasses, 3);
    EXPECT_EQ(ring.currentOffset(), 6u);
}

TEST_F(EffectPlayerTest, DeviceLossDropsTheRingUntilTheResetAndOnlyListedEffectsAreTold) {
    BMEffect* listed = player().Create("fx", 5000).Get();
    BMEffect* own = player().CreateUnmanaged("fx");
    player().UpdateAll();
    player().OnResetDevice();
    EXPECT_EQ(Fake(listed)->resetCalls, 0) << "no reset without a loss";

    player().OnLostDevice();
    EXPECT_TRUE(player().isLost());
    EXPECT_FALSE(manager().vertexRing().HasBuffers());
    EXPECT_EQ(Fake(listed)->lostCalls, 1);
    EXPECT_EQ(Fake(own)->lostCalls, 0);
    player().DrawAll();
    EXPECT_EQ(Fake(listed)->verticesWritten, 0) << "nothing is written while the buffers are gone";

    player().OnResetDevice();
    EXPECT_FALSE(player().isLost());
    EXPECT_TRUE(manager().vertexRing().HasBuffers());
    EXPECT_EQ(Fake(listed)->resetCalls, 1);
    EXPECT_EQ(Fake(own)->resetCalls, 0);
    EXPECT_FALSE(manager().frameFlag());
    player().DrawAll();
    EXPECT_EQ(Fake(listed)->verticesWritten, 1);
    manager().DestroyEffect(own);
}

TEST_F(EffectPlayerTest, ShutdownDestroysEverythingAndLeavesTheRuntimeClean) {
    const BMEffectHandle handle = player().Create("fx", 1);
    player().Preload("other");
    player().Shutdown();
    EXPECT_EQ(player().GetManager(), nullptr);
    EXPECT_EQ(factory.Live(), 0);
    EXPECT_EQ(handle.Get(), nullptr);
    EXPECT_EQ(effects::kit::Runtime::Instance().registries(), nullptr);
    EXPECT_FALSE(player().Create("fx", 1)) << "no manager, no effects";
    EXPECT_NE(Log().find("EffectPlayer::Create Error::no effect manager for fx"), std::string::npos);
    player().UpdateAll();
    player().DrawAll();
    player().DestroyAll();

    // An owner that never destroys its unlisted effect leaves its file loaded: named in the log at shutdown,
    // and the program goes on to its end.
    player().Initialize(nullptr);
    effects::kit::Runtime::Instance().SetFactory(&factory);
    BMEffect* forgotten = player().CreateUnmanaged("fx");
    ASSERT_NE(forgotten, nullptr);
    auto* file = const_cast<kovolib::BMBinary*>(manager().FindBinary(u"fx"));
    player().Shutdown();
    EXPECT_NE(Log().find("BMManager::~BMManager Error::binaries.size() == 0 failed, 1 effect files still loaded"),
              std::string::npos);
    // What the owner should have given back, given back by hand.
    effects::kit::Runtime::Instance().SetFactory(&factory);
    forgotten->Release();
    file->Release();
    effects::kit::Runtime::Instance().SetFactory(nullptr);
}

}  // namespace
