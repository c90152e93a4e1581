// The shot base without drawing: what Init sets, the states, a hit taking the shot out of the collision tests
// and killing it one update later, the effects of guarded and plain hits, and the draw's world matrix.
#include <gtest/gtest.h>

#include <string>

#include "engine/scene/CollisionList.h"
#include "engine/scene/ObjectManager.h"
#include "game/data/EffectId.h"
#include "game/object/BulletBase.h"
#include "game/object/GameObjectKeys.h"
#include "tests/effects/WrapperFixture.h"
#include "tests/game/object/ObjectTestSupport.h"
#include "tests/game/widget/WidgetTestSupport.h"

using namespace palvo;

namespace {

// A concrete shot whose only state override counts its calls. The state is stored as a pointer to
// the base's Fly, yet calling it through that pointer dispatches virtually, so an update lands
// here and raises the counter.
class Shot : public BulletBase {
public:
    Shot() : BulletBase(kKindEnemyBullet, kUpdateKeyEnemyBullet, kDrawKeyEnemyBullet) {}
    void Fly() override { ++flights; }
    int flights = 0;
};

using Shooter = objecttest::Owner;

class Bullets : public wrappertest::PlayerTest {
protected:
    void SetUp() override {
        Start({{wrappertest::EffectEntry(GetEffectName(kEffectShotHit)), wrappertest::EffectFile()},
               {wrappertest::EffectEntry(GetEffectName(kEffectGuardedShotHit)), wrappertest::EffectFile()},
               {wrappertest::EffectEntry(GetEffectName(7)), wrappertest::EffectFile()}});
        // The collision list is a singleton that outlives each test, so it is emptied first;
        // otherwise the node count checked below would include leftovers.
        kovolib::CollisionList::Instance().Reset();
        auto& objects = kovolib::ObjectManager::Instance();
        objects.Reserve<Shot>(2);
        objects.Reserve<Shooter>(1);
        shooter = objects.Create<Shooter>();
        ASSERT_NE(shooter, nullptr);
        // Three different, non-zero coordinates, so a shot or effect found at (12, 34, 56) can
        // only have taken its place from the shooter.
        shooter->SetPosition(12, 34, 56);
    }
    void TearDown() override {
        kovolib::CollisionList::Instance().Reset();
        PlayerTest::TearDown();
    }
    // Returns the name of the effect listed last, or an empty string when nothing has been played.
    // Narrowing each char16_t to char keeps the text intact only for ASCII names, which is what
    // the tests compare with.
    std::string LastEffectName() const {
        const auto& listed = wrappertest::player().effects();
        std::string name;
        if (!listed.empty())
            for (char16_t c : listed.back()->GetName()) name.push_back(static_cast<char>(c));
        return name;
    }
    Shooter* shooter = nullptr;
};

TEST_F(Bullets, InitSetsTheDefaultsAtTheShootersPositionOffTheFieldAndListed) {
    Shot* shot = kovolib::ObjectManager::Instance().Create<Shot>(shooter);
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->GetPosition(), kovolib::Vec3(12, 34, 56));
    EXPECT_EQ(shot->GetHitCentre(), kovolib::Vec2(1000, 1000));
    EXPECT_EQ(shot->GetCollisionKey(), kCollisionKeyBullet);
    EXPECT_EQ(shot->GetHitMask(), 0u);
    EXPECT_EQ(shot->GetCollisionState(), kovolib::kCollisionListed);
    EXPECT_EQ(kovolib::CollisionList::Instance().GetNodeCount(), 3u);
    EXPECT_TRUE(shot->IsInState(&BulletBase::Fly));
    EXPECT_EQ(shot->GetDamageMultiplier(), 1.0f);
    EXPECT_EQ(shot->GetHitEffect(), 1);
    EXPECT_EQ(shot->GetHitSound(), 5);
    EXPECT_EQ(shot->GetScale(), kovolib::Vec3(1, 1, 1));
    EXPECT_EQ(shot->GetTargetKinds(), 0u);
    EXPECT_EQ(shot->GetAge(), 0);
    EXPECT_FALSE(shot->HitTest(shooter)) << "the base hits nothing";

    // The state runs every update after the age grows; a subclass moves between its states.
    kovolib::ObjectManager::Instance().Update();
    EXPECT_EQ(shot->GetAge(), 1);
    EXPECT_EQ(shot->flights, 1);
    shot->SetMotionParams(0.5f, 0, 7);
    EXPECT_EQ(shot->GetVelocity(), kovolib::Vec3(0.5f, 0, 7)) << "stored for the subclass as given";

    // The z scale always follows y.
    shot->SetScale({2, 3, 9});
    shot->SetRotation(90);
    shot->SetPosition(1, 2, 3);
    // The corner (1, 1, 1) is scaled by (2, 3, 3) to (2, 3, 3), turned 90 degrees about z to (-3,
    // 2, 3), then moved by (1, 2, 3) to (-2, 4, 6). Any other order of the three steps would give
    // a different point.
    const kovolib::Vec3 corner = kovolib::Vec3TransformCoord({1, 1, 1}, shot->GetWorld());
    EXPECT_NEAR(corner.x, 1 - 3, 1e-4f);
    EXPECT_NEAR(corner.y, 2 + 2, 1e-4f);
    EXPECT_NEAR(corner.z, 3 + 3, 1e-4f);
}

TEST_F(Bullets, AHitTakesTheShotOutOfTheTestsAndTheBaseVanishKillsItOneUpdateLater) {
    Shot* shot = kovolib::ObjectManager::Instance().Create<Shot>(shooter);
    ASSERT_NE(shot, nullptr);
    shot->OnHit(shooter);
    EXPECT_NE(shot->GetCollisionState() & kovolib::kCollisionKilled, 0u);
    EXPECT_TRUE(shot->IsInState(&BulletBase::Vanish));
    // The hit ends only the collision side at once. The object itself stays alive until the next
    // update runs the Vanish state.
    EXPECT_EQ(shot->GetFlags() & kovolib::kFlagDead, 0u);
    kovolib::ObjectManager::Instance().Update();
    EXPECT_NE(shot->GetFlags() & kovolib::kFlagDead, 0u);
    // The hit changed the state before the first update, so Fly never ran.
    EXPECT_EQ(shot->flights, 0);
}

TEST_F(Bullets, AGuardedHitPlaysTheGuardSparkAndAPlainOneTheShotsOwnEffect) {
    Shot* shot = kovolib::ObjectManager::Instance().Create<Shot>(shooter);
    ASSERT_NE(shot, nullptr);
    // The probe watches sound 5, the default hit sound that Init sets, and has to exist before the
    // first hit is played.
    widgettest::SoundProbe hitSound(5);
    shot->PlayHitEffect(true);
    EXPECT_EQ(LastEffectName(), "eff_gurd_s_hit_00");
    EXPECT_FALSE(hitSound.Played()) << "a guarded hit is silent";
    shot->PlayHitEffect(false);
    EXPECT_EQ(LastEffectName(), "eff_s_damege_00");
    EXPECT_TRUE(hitSound.Played()) << "a plain hit plays sound 5";
    // The effect's root is a pure translation to the shot's position, which Init copied from the
    // shooter.
    EXPECT_EQ(wrappertest::Fake(wrappertest::player().effects().back())->root, kovolib::MatrixTranslation(12, 34, 56));
    shot->SetHitEffect(7);
    shot->PlayHitEffect(false);
    EXPECT_EQ(LastEffectName(), "eff_vessa_shot_hit");
    shot->SetHitEffect(99);  // an id from data outside the table plays nothing
    shot->PlayHitEffect(false);
    // Four hits were played after the shot was made, but only the guarded one, the default and id
    // 7 added an effect. The count shows this, as the last name would stay the same.
    EXPECT_EQ(wrappertest::player().effects().size(), 3u);
}

}  // namespace
