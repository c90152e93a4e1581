// The enemies' common shot (its kinds, flight, homing turn and end), the beam with its paced hits and fade-out,
// the melee box with its delay and life, and the enemy placeholder.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/scene/ObjectConstants.h"
#include "engine/scene/ObjectFactory.h"
#include "game/battle/BulletLaser.h"
#include "game/battle/enemy/DummyEnemy.h"
#include "game/battle/enemy/EnemyGeneralBullet.h"
#include "game/battle/party/PlayerAttackCollide.h"
#include "tests/game/battle/enemy/EnemyTestSupport.h"

namespace palvo::battle {
namespace {

using enemytest::CountListedEffects;
using enemytest::EnemyRecord;
using enemytest::TargetEnemy;
using enemytest::TestEnemy;
using kovolib::Vec2;
using kovolib::Vec3;

bool IsDead(const kovolib::Object* o) { return (o->GetFlags() & kovolib::kFlagDead) != 0; }

// A party beam as the concrete lasers set one up: half size (10, 5), a segment of 20 a frame, against enemies.
class TestLaser final : public BulletLaser {
public:
    TestLaser() : BulletLaser(kKindPlayerBullet, kUpdateKeyPlayerBullet, kDrawKeyPlayerBullet) {}
    // The numbers are set after the base Init so that they stand over whatever it leaves. They
    // drive the beam tests' expected hit spacing and segment count.
    void Init() override {
        BulletLaser::Init();
        halfSize_ = Vec2(10.0f, 5.0f);
        speed_ = 20.0f;
        hitEffect_ = 6;
        targetKinds_ = kKindEnemy;
        hitInterval_ = 10;
        hitsLeft_ = 5;
    }
};

class EnemyShotsTest : public enemytest::EnemyTest {
protected:
    void SetUp() override {
        EnemyTest::SetUp();
        kovolib::ObjectManager::Instance().Reserve<TestLaser>(2);
        kovolib::ObjectManager::Instance().Reserve<PlayerAttackCollide>(2);
        enemy = MakeEnemy<TestEnemy>(EnemyRecord(chara::FAIRY));
        ASSERT_NE(enemy, nullptr);
        // The owner's height matters to the look test: a new shot starts 32 above it, at 72.
        enemy->SetPosition(Vec3(-80.0f, 40.0f, 0.0f));
    }
    // Moves the new shot from its owner to the origin, so that later positions are plain sums of
    // velocity. Null means that no shot could be made; one that SetKind killed is still returned,
    // and the unknown-kind test relies on that.
    EnemyGeneralBullet* Shot(int32_t kind, const Vec3& velocity) {
        EnemyGeneralBullet* shot = Make<EnemyGeneralBullet>(enemy);
        if (!shot) return nullptr;
        shot->SetKind(kind);
        shot->SetPosition(Vec3());
        shot->SetVelocity(velocity);
        return shot;
    }
    TestEnemy* enemy = nullptr;
};

TEST_F(EnemyShotsTest, EachKindHasItsLookHitSetMultiplierAndRadius) {
    struct Case {
        int32_t kind;
        const char* effect;
        EFFECT_ID hitEffect;
        int32_t sound;
        float multiplier, radius;
    };
    const Case cases[] = {
        {0, "eff_zako_shot", 4, 7, 1.0f, 5.0f},
        {1, "eff_shot_kunai", 1, 21, 1.3f, 5.0f},
        {2, "eff_shot_oodama", 4, 7, 1.5f, 15.0f},
        {3, "eff_shot_kusabi", 1, 21, 1.2f, 5.0f},
    };
    for (const Case& c : cases) {
        EnemyGeneralBullet* shot = Make<EnemyGeneralBullet>(enemy);
        ASSERT_NE(shot, nullptr);
        EXPECT_EQ(shot->GetPosition(), Vec3(-80.0f, 72.0f, 0.0f)) << "raised by the owner's hit radius";
        EXPECT_EQ(shot->GetTargetKinds(), kKindPlayerUnit);
        shot->SetKind(c.kind);
        ASSERT_NE(shot->effect(), nullptr) << c.kind;
        EXPECT_EQ(shot->effect()->GetName(), wrappertest::NameFromAscii(c.effect));
        EXPECT_EQ(shot->GetHitEffect(), c.hitEffect) << c.kind;
        EXPECT_EQ(shot->GetHitSound(), c.sound) << c.kind;
        EXPECT_FLOAT_EQ(shot->GetDamageMultiplier(), c.multiplier) << c.kind;
        EXPECT_FLOAT_EQ(shot->GetHitRadius(), c.radius) << c.kind;
        EXPECT_FALSE(IsDead(shot));
    }
    // A second call lets the first effect go.
    const int live = factory.Live();
    // Shot(0) makes one effect and SetKind(2) another. A net gain of 1 in the factory's live count
    // shows that the first was released; a gain of 2 would mean it was leaked.
    EnemyGeneralBullet* shot = Shot(0, Vec3());
    shot->SetKind(2);
    EXPECT_EQ(factory.Live(), live + 1);
}

TEST_F(EnemyShotsTest, AnUnknownKindOrAnEffectThatCannotBeMadeKillsTheShot) {
    // Kind 4 is the first value past the four in the table above. The shot is marked dead without
    // an effect, and the log line names the kind.
    EnemyGeneralBullet* unknown = Shot(4, Vec3());
    EXPECT_TRUE(IsDead(unknown));
    EXPECT_EQ(unknown->effect(), nullptr);
    EXPECT_NE(Log().find("EnemyGeneralBullet::SetKind kind 4"), std::string::npos);
    factory.refuse = true;
    EnemyGeneralBullet* refused = Shot(1, Vec3());
    EXPECT_TRUE(IsDead(refused));
    EXPECT_NE(Log().find("EnemyGeneralBullet::SetKind effect eff_shot_kunai"), std::string::npos);
    Frames(2);  // both gone without touching an effect
}

TEST_F(EnemyShotsTest, AShotIsNotHitTestedBeforeItsFirstDraw) {
    EnemyGeneralBullet* shot = Shot(0, Vec3(5.0f, 0.0f, 0.0f));
    EXPECT_EQ(shot->GetHitCentre(), Vec2(100.0f, 100.0f));
    EXPECT_NE(shot->GetCollisionState(), kovolib::kCollisionListed);
    Frame();
    EXPECT_FALSE(IsDead(shot)) << "the first off-screen test keeps it";
    shot->Draw();
    EXPECT_EQ(shot->GetCollisionState(), kovolib::kCollisionListed);
}

TEST_F(EnemyShotsTest, OnlyFastShotsTakeTheSpeedFactor) {
    EnemyGeneralBullet* slow = Shot(0, Vec3(3.0f, 0.0f, 0.0f));
    slow->SetSpeed(2.0f);
    // Speed 4 is above 3, so the first frame multiplies it by 0.5 before the move: velocity 2,
    // position 2. The next frame finds 2, leaves it, and moves to 4. The slow shot's factor of 2
    // is ignored because 3 is not above the limit.
    EnemyGeneralBullet* fast = Shot(0, Vec3(0.0f, 0.0f, 4.0f));
    fast->SetSpeed(0.5f);
    Frame();
    EXPECT_EQ(slow->GetVelocity(), Vec3(3.0f, 0.0f, 0.0f));
    EXPECT_EQ(slow->GetPosition(), Vec3(3.0f, 0.0f, 0.0f));
    EXPECT_EQ(fast->GetVelocity(), Vec3(0.0f, 0.0f, 2.0f));
    Frame();
    EXPECT_EQ(fast->GetVelocity(), Vec3(0.0f, 0.0f, 2.0f)) << "3 or less: left alone";
    EXPECT_EQ(fast->GetPosition(), Vec3(0.0f, 0.0f, 4.0f));
}

TEST_F(EnemyShotsTest, AHomingShotTurnsAtItsDelayAtTheSameSpeedAndLivesAnother120Frames) {
    EnemyGeneralBullet* shot = Shot(1, Vec3(0.0f, 5.0f, 0.0f));
    shot->SetTarget(Vec3(100.0f, 50.0f, 0.0f));
    // Nine frames carry the shot to y = 45; the tenth moves it to 50 and then turns it, so the
    // direction to (100, 50) is purely along x. The turn also resets the age to 0, which starts
    // the 120 frames counted below.
    shot->SetAimDelay(10);
    Frames(9);
    EXPECT_EQ(shot->GetVelocity(), Vec3(0.0f, 5.0f, 0.0f));
    Frame();
    EXPECT_EQ(shot->GetAge(), 0);
    EXPECT_NEAR(shot->GetVelocity().x, 5.0f, 1e-5f) << "moved to (0, 50) first, then straight toward (100, 50)";
    EXPECT_NEAR(shot->GetVelocity().y, 0.0f, 1e-5f);
    Frames(119);
    EXPECT_FALSE(IsDead(shot));
    Frame();
    EXPECT_TRUE(IsDead(shot));

    // A delay below 1 turns at the first update, once: the shot's life is not renewed every frame.
    EnemyGeneralBullet* negative = Shot(0, Vec3(0.0f, 5.0f, 0.0f));
    // The target is at y = 5 because the first move reaches that height before the turn. Were the
    // turn repeated on later frames, the age would keep going back to 0 and the shot would outlive
    // the 120th frame checked here.
    negative->SetTarget(Vec3(100.0f, 5.0f, 0.0f));
    negative->SetAimDelay(-3);
    Frame();
    EXPECT_NEAR(negative->GetVelocity().x, 5.0f, 1e-5f);
    Frames(119);
    EXPECT_FALSE(IsDead(negative));
    Frame();
    EXPECT_TRUE(IsDead(negative));
}

TEST_F(EnemyShotsTest, AStillShotLives120FramesAndAShotLeavingTheDepthDiesAtOnce) {
    EnemyGeneralBullet* still = Shot(0, Vec3());
    // Steps of 250 and -200 put these two shots at 750 and -600 on the third frame, their first
    // positions outside; 500 and -400 must still count as inside.
    EnemyGeneralBullet* deep = Shot(2, Vec3(0.0f, 0.0f, 250.0f));
    EnemyGeneralBullet* near = Shot(3, Vec3(0.0f, 0.0f, -200.0f));
    Frame();
    EXPECT_FALSE(IsDead(deep)) << "250: inside";
    EXPECT_FALSE(IsDead(near)) << "-200: inside";
    Frame();
    EXPECT_FALSE(IsDead(deep)) << "500: still inside";
    EXPECT_FALSE(IsDead(near)) << "-400: still inside";
    Frame();
    EXPECT_TRUE(IsDead(deep));
    EXPECT_TRUE(IsDead(near));
    Frames(116);
    EXPECT_FALSE(IsDead(still));
    EXPECT_EQ(still->GetPosition(), Vec3());
    Frame();
    EXPECT_TRUE(IsDead(still));
}

TEST_F(EnemyShotsTest, AHitShotVanishesButTheKnifeFliesOn) {
    EnemyGeneralBullet* shot = Shot(0, Vec3(1.0f, 0.0f, 0.0f));
    EnemyGeneralBullet* knife = Shot(1, Vec3(1.0f, 0.0f, 0.0f));
    auto* member = MakeMember(0);
    shot->OnHit(member);
    knife->OnHit(member);
    // The hit takes both shots out of further collision tests, but it ends the flight of kind 0
    // alone, as the next update shows.
    EXPECT_NE(shot->GetCollisionState() & kovolib::kCollisionKilled, 0u);
    EXPECT_NE(knife->GetCollisionState() & kovolib::kCollisionKilled, 0u) << "tested no more";
    Frame();
    EXPECT_TRUE(IsDead(shot));
    EXPECT_FALSE(IsDead(knife));
}

TEST_F(EnemyShotsTest, ABeamOverATargetHitsAtFrames0To40EveryTenthThenNoMore) {
    TargetEnemy* target = Make<TargetEnemy>();
    ASSERT_NE(target, nullptr);
    // Without a device every segment's box is the screen's origin: the target stands over it.
    target->SetHitCentre(Vec2(0.0f, 0.0f));
    TestLaser* laser = Make<TestLaser>(MakeMember(0));
    ASSERT_NE(laser, nullptr);
    laser->SetPosition(Vec3());
    laser->SetVelocity(Vec3(3.0f, 0.0f, 0.0f));
    // Adding the first segment normalises the direction, so SetVelocity has to come before it. The
    // length of 3 is lost there and does not affect the growth, which follows speed_.
    laser->AddSegment();
    EXPECT_EQ(laser->GetVelocity(), Vec3(1.0f, 0.0f, 0.0f)) << "normalised";
    EXPECT_EQ(laser->GetSegmentCount(), 1);
    Frames(120);
    ASSERT_EQ(target->hitFrames.size(), 5u);
    std::vector<int32_t> relative;
    for (int32_t f : target->hitFrames) relative.push_back(f - target->hitFrames[0]);
    EXPECT_EQ(relative, (std::vector<int32_t>{0, 10, 20, 30, 40}));
    // One segment at the start plus 1500 / 20 = 75 more gives 76.
    EXPECT_EQ(laser->GetSegmentCount(), 76) << "grown to |x| 1500, then held";
    EXPECT_FALSE(IsDead(laser)) << "never closed: it stays";
}

TEST_F(EnemyShotsTest, AClosedBeamFadesOutInTenFramesAndHitsNothingMore) {
    TargetEnemy* target = Make<TargetEnemy>();
    target->SetHitCentre(Vec2(0.0f, 0.0f));
    TestLaser* laser = Make<TestLaser>(MakeMember(0));
    laser->SetVelocity(Vec3(-1.0f, 0.0f, 0.0f));
    laser->AddSegment();
    Frames(3);
    ASSERT_EQ(target->hitFrames.size(), 1u);
    // Closing takes 0.1 off the alpha per frame, so nine frames leave 0.1 and the tenth ends the
    // beam. Thirteen frames have then run in total, long enough for a second hit at an interval of
    // 10 had the beam stayed open.
    laser->Close();  // while pausing after the hit
    Frames(9);
    EXPECT_FALSE(IsDead(laser));
    EXPECT_NEAR(laser->GetSegment(0).alpha, 0.1f, 1e-6f);
    Frame();
    EXPECT_TRUE(IsDead(laser));
    EXPECT_EQ(target->hitFrames.size(), 1u);
}

TEST_F(EnemyShotsTest, ABeamThatCannotReachTheFarSideHoldsAtItsSegmentLimitWithoutNaN) {
    TestLaser* laser = Make<TestLaser>(MakeMember(0));
    // A zero vector cannot be divided by its length, so it has to stay zero. Such a beam makes no
    // progress in x and does not reach the 1500 that would hold it; the segment limit stops it
    // instead.
    laser->SetVelocity(Vec3());  // no direction at all
    laser->AddSegment();
    EXPECT_EQ(laser->GetVelocity(), Vec3());
    Frames(300);
    EXPECT_EQ(laser->GetSegmentCount(), BulletLaser::kMaxBeamSegments);
    EXPECT_TRUE(laser->IsInState(&BulletBase::ExtraStateA));
    for (int32_t i = 0; i < laser->GetSegmentCount(); ++i) {
        const BeamSegment& s = laser->GetSegment(i);
        ASSERT_FALSE(std::isnan(s.yaw) || std::isnan(s.roll) || std::isnan(s.position.x)) << i;
    }
    TestLaser* upward = Make<TestLaser>(MakeMember(1));
    upward->SetVelocity(Vec3(0.0f, 1.0f, 0.0f));
    upward->AddSegment();
    Frames(300);
    EXPECT_EQ(upward->GetSegmentCount(), BulletLaser::kMaxBeamSegments) << "along y: capped too";
}

TEST_F(EnemyShotsTest, ABeamPlaysItsHitOrTheGuardedHitAtTheSegmentThatHit) {
    TargetEnemy* target = Make<TargetEnemy>();
    target->SetHitCentre(Vec2(0.0f, 0.0f));
    TestLaser* laser = Make<TestLaser>(MakeMember(0));
    laser->SetPosition(Vec3(5.0f, 6.0f, 7.0f));
    laser->SetVelocity(Vec3(1.0f, 0.0f, 0.0f));
    laser->AddSegment();
    // HitTest runs first because it finds the segment that hit, and PlayHitEffect is given neither
    // target nor segment. Its true argument plays the guarded effect, false the beam's own
    // hitEffect_, 6.
    ASSERT_TRUE(laser->HitTest(target));
    laser->PlayHitEffect(true);
    EXPECT_EQ(CountListedEffects("eff_gurd_s_hit_00"), 1);
    laser->PlayHitEffect(false);
    EXPECT_EQ(CountListedEffects(GetEffectName(6)), 1);
}

TEST_F(EnemyShotsTest, AMeleeBoxWithDelay30AndLife15HitsOnlyInTheUpdates30To43) {
    auto* member = MakeMember(0);
    // The four values sit on both sides of both edges, with updates counted from 1. The box starts
    // hitting at 30 and is gone at 30 + 15 - 1 = 44, which leaves 43 as its last hitting update.
    for (int32_t update : {29, 30, 43, 44}) {
        TargetEnemy* target = Make<TargetEnemy>();
        // Parked far away so that the earlier updates cannot hit. The target is moved under the
        // box for the one update being examined, which makes the hit count speak for that update
        // alone.
        target->SetHitCentre(Vec2(5000.0f, 5000.0f));
        PlayerAttackCollide* box = Make<PlayerAttackCollide>(member);
        ASSERT_TRUE(target && box);
        box->SetStartDelay(30);
        box->SetLifetime(15);
        box->SetOffsets(-20.0f, 150.0f, 20.0f, 0.0f);
        box->SetTarget(target);
        Frames(update - 1);
        // Without a device the box stands at the screen's origin, reaching 150 down from it.
        target->SetHitCentre(Vec2(0.0f, -75.0f));
        Frame();
        EXPECT_EQ(target->hitFrames.size(), update >= 30 && update <= 43 ? 1u : 0u) << "update " << update;
        EXPECT_EQ(IsDead(box), update == 44) << "update " << update;
        // Both are killed and two frames run so that their pool slots come free: two boxes are
        // reserved, and the loop makes four.
        box->Kill();
        target->Kill();
        Frames(2);
    }
}

TEST_F(EnemyShotsTest, AMeleeBoxHitsItsTargetOnceAndNoOtherEnemy) {
    auto* member = MakeMember(0);
    TargetEnemy* target = Make<TargetEnemy>();
    TargetEnemy* bystander = Make<TargetEnemy>();
    target->SetHitCentre(Vec2(0.0f, -75.0f));
    bystander->SetHitCentre(Vec2(0.0f, -75.0f));
    PlayerAttackCollide* box = Make<PlayerAttackCollide>(member);
    box->SetOffsets(-20.0f, 150.0f, 20.0f, 0.0f);
    box->SetTarget(target);
    Frames(10);
    EXPECT_EQ(target->hitFrames.size(), 1u) << "the re-hit interval is 0: one hit";
    EXPECT_TRUE(bystander->hitFrames.empty());
    EXPECT_EQ(box->GetOwner(), member);
}

TEST_F(EnemyShotsTest, ThePlaceholderHasNothingToShowOrHitAndStepsWithoutFrames) {
    StatusRecord r = EnemyRecord(chara::ENEMY_NONE);
    r.attacksPerTurn = 0;
    DummyEnemy* dummy = MakeEnemy<DummyEnemy>(r, 1);
    ASSERT_NE(dummy, nullptr);
    EXPECT_TRUE(dummy->IsEmptySlot());
    EXPECT_FALSE(dummy->HasAttacksLeft());
    // Both step calls report the end at once, so a caller waiting for a motion to finish is not
    // held up by a slot with no frames to play.
    EXPECT_EQ(dummy->StepMotion(true), kStepMotionEnd);
    EXPECT_TRUE(dummy->StepMotionSimple());
    dummy->Draw();
    EXPECT_EQ(dummy->GetHitCentre(), Vec2(1000.0f, 1000.0f));
    // The rectangle covers (1000, 1000), where the hit centre rests, so the refusal comes from the
    // placeholder itself and not from distance.
    EXPECT_FALSE(dummy->BodyHitsRect(kovolib::Rect(-5000.0f, 5000.0f, 5000.0f, -5000.0f), nullptr));
    Frames(5);
    EXPECT_TRUE(dummy->IsInState(&BattleUnit::StateIdle));
}

}  // namespace
}  // namespace palvo::battle
