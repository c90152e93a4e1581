// Mirel in the sandbox: her steps throw two dolls per fire event and end only when every doll has faded; each
// doll mode's timeline (shots, laser window, charge and its limit, fade); the charge's hit rules; the refused
// mode; and her spell card's hits against the effect's lifetime.
#include <algorithm>
#include <cmath>
#include <map>

#include "game/battle/chara/Mirel.h"
#include "game/battle/chara/MirelDoll.h"
#include "game/battle/chara/MirelOptionUnit.h"
#include "game/battle/chara/MirelShot1Bullet.h"
#include "game/battle/chara/MirelShot2Laser.h"
#include "tests/game/battle/chara/CharaTestSupport.h"

namespace charatest {
namespace {

using palvo::battle::BattleUnit;
using palvo::battle::Mirel;
using palvo::battle::MirelDoll;
using palvo::battle::MirelShot1Bullet;
using palvo::battle::MirelShot2Laser;

// The dolls are reached in two ways: a real step (MakeMirel, then StartAttack) throws them in
// pairs, while Throw puts a single doll in flight with a chosen mode, aim and delay so that its
// states can be counted frame by frame.
class MirelTest : public CharaTest {
protected:
    // The order selects the row the step plays; the tests below use 0, 2 and 4, which give
    // shooting, laser and charging dolls.
    Mirel* MakeMirel(int32_t order = 0) {
        return MakeMember<Mirel>(MemberRecord(palvo::chara::MIREL, palvo::kShooter, order, 0.0f));
    }
    // A doll of Mirel's thrown at 120 degrees from her place toward the point, with the mode.
    MirelDoll* Throw(Mirel* mirel, int32_t mode, const kovolib::Vec3& aim, int32_t delay = 10) {
        auto* doll = kovolib::ObjectManager::Instance().Create<MirelDoll>(mirel);
        // Callers must check for null before they use the doll. A refused Launch, by contrast,
        // only marks the test as failed, and the doll is still returned.
        if (!doll) return nullptr;
        doll->SetPosition({100.0f, 40.0f, 0.0f});
        doll->SetTarget(aim);
        doll->SetLaunchDelay(delay);
        EXPECT_TRUE(doll->Launch(MirelDoll::kImageHessel, mode));
        // (-4, 6.93) is 8 * (cos 120, sin 120), so a doll thrown by hand has the same speed of 8
        // as one thrown by a step.
        doll->SetVelocity(kovolib::Vec3(-4.0f, 6.93f, 0.0f));
        return doll;
    }
};

TEST_F(MirelTest, EachStepThrowsTwoDollsAndEndsOnlyWhenAllHaveFaded) {
    struct Case {
        int32_t order;  // first row A, B or C
        int32_t mode;
        int shots, lasers;
    };
    // Six shots are two dolls firing three each, and two lasers are one beam per doll. A charging
    // doll makes neither, since it hits with its own body.
    const Case cases[] = {{0, MirelDoll::kModeShoot, 6, 0}, {2, MirelDoll::kModeLaser, 0, 2},
                          {4, MirelDoll::kModeCharge, 0, 0}};
    for (const Case& c : cases) {
        Mirel* mirel = MakeMirel(c.order);
        ASSERT_NE(mirel, nullptr);
        EXPECT_NE(dynamic_cast<palvo::battle::MirelOptionUnit*>(mirel->GetOptionUnit()), nullptr);
        BattleUnit* target = MakeStandIn(false, 0);
        ASSERT_TRUE(mirel->StartAttack(true, target, 0));
        int dolls = 0, shots = 0, lasers = 0, shotsAlive = 0, lastDone = -1;
        std::vector<MirelDoll*> seen;
        const int frames = FramesUntil([&] {
            // The two counts check different things: a peak of 2 alive shows that both dolls were
            // out together, and 2 distinct pointers show that no other doll followed them.
            for (MirelDoll* d : AliveList<MirelDoll>()) {
                if (std::find(seen.begin(), seen.end(), d) == seen.end()) seen.push_back(d);
                EXPECT_EQ(d->GetMode(), c.mode);
            }
            dolls = std::max(dolls, Alive<MirelDoll>());
            const int nowShots = Alive<MirelShot1Bullet>();
            // Only rises are added: going from 0 to 2 alive adds 2, and a drop when shots leave
            // adds nothing. The sum is thus the number fired, not the number on the field.
            if (nowShots > shotsAlive) shots += nowShots - shotsAlive;
            shotsAlive = nowShots;
            lasers = std::max(lasers, Alive<MirelShot2Laser>());
            if (mirel->dollCount() > 0) lastDone = mirel->GetFrameCounter();
            return mirel->IsInState(&BattleUnit::StateAttackFinished);
        }, 600);
        ASSERT_GE(frames, 0) << c.order;
        EXPECT_EQ(dolls, 2) << c.order;
        EXPECT_EQ(seen.size(), 2u) << c.order;
        EXPECT_EQ(shots, c.shots) << c.order;
        EXPECT_EQ(lasers, c.lasers) << c.order;
        EXPECT_EQ(Alive<MirelDoll>(), 0) << "the step ends with its dolls removed";
        EXPECT_EQ(mirel->dollCount(), 0);
        EXPECT_EQ(mirel->GetMotion(), palvo::battle::kMotionIdle);
        EXPECT_GT(frames, 70) << "a doll's act and fade outlast the shot motion";
        ClearObjects();
    }
}

// Each step throws its two dolls at speed 8: A and B at 120 and 150 degrees, C at 100 and 170; the first doll
// (Pinnet) flies free 10 frames before braking, the second (Hessel) 5. Free flight: x shrinks by 0.9 and y falls
// by 0.5 a frame, so the throw is read back from the doll's first sighting and the braking from the first frame
// that leaves that path.
TEST_F(MirelTest, EachStepThrowsItsDollsAtTheirAnglesAndBrakesThemAfterTheirDelays) {
    struct Case {
        int32_t order;
        float angles[2];  // by image index: Pinnet, Hessel
    } cases[] = {{0, {120.0f, 150.0f}}, {2, {120.0f, 150.0f}}, {4, {100.0f, 170.0f}}};
    const int32_t delays[2] = {10, 5};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.order);
        Mirel* mirel = MakeMirel(c.order);
        ASSERT_NE(mirel, nullptr);
        BattleUnit* target = MakeStandIn(false, 0);
        ASSERT_TRUE(mirel->StartAttack(true, target, 0));
        // The throw velocity worked out at the first sighting, and the age at which the doll first
        // left the free path; -1 means it has not braked yet.
        struct Seen {
            float vx0 = 0.0f, vy0 = 0.0f;
            int32_t brakedAt = -1;
        };
        std::map<MirelDoll*, Seen> dolls;
        ASSERT_GE(FramesUntil([&] {
            for (MirelDoll* d : AliveList<MirelDoll>()) {
                const kovolib::Vec3 v = d->GetVelocity();
                const int32_t age = d->GetAge();
                // Inserts an empty record only the first time a doll is met; fresh tells that
                // sighting from the later ones.
                auto [it, fresh] = dolls.try_emplace(d);
                Seen& seen = it->second;
                if (fresh) {
                    // Undoes the free flight so far. A throw at 120 degrees starts at (-4, 6.93)
                    // and is (-3.6, 6.43) at age 1; -3.6 / 0.9 and 6.43 + 0.5 give the start back.
                    // This holds only if the doll is first seen before it brakes, so before age 5
                    // for the second one.
                    seen.vx0 = v.x / std::pow(0.9f, static_cast<float>(age));
                    seen.vy0 = v.y + 0.5f * static_cast<float>(age);
                    continue;
                }
                const float freeX = seen.vx0 * std::pow(0.9f, static_cast<float>(age));
                const float freeY = seen.vy0 - 0.5f * static_cast<float>(age);
                // The test for a negative brakedAt keeps the first departure, as every later frame
                // is off the free path too. The tolerance absorbs the rounding of pow and of the
                // repeated multiplication.
                if (seen.brakedAt < 0 && (std::fabs(v.x - freeX) > 1e-3f || std::fabs(v.y - freeY) > 1e-3f))
                    seen.brakedAt = age;
            }
            // The size is tested first because all_of is true for an empty map, which would end
            // the run before a doll is thrown. Stopping at the braking also leaves both dolls
            // alive, so the map's keys can still be read as objects below.
            const bool bothBraked = dolls.size() == 2 && std::all_of(dolls.begin(), dolls.end(), [](const auto& e) {
                return e.second.brakedAt >= 0;
            });
            // If the attack finishes first, the run stops as well, and a doll that never braked
            // keeps -1 and fails the delay check below.
            return bothBraked || mirel->IsInState(&BattleUnit::StateAttackFinished);
        }, 300), 0);
        ASSERT_EQ(dolls.size(), 2u);
        for (const auto& [doll, seen] : dolls) {
            const int32_t i = doll->GetImageIndex();
            // The index selects from two-element arrays, so it has to be checked before it is
            // used.
            ASSERT_TRUE(i == 0 || i == 1);
            EXPECT_NEAR(std::hypot(seen.vx0, seen.vy0), 8.0f, 1e-3f) << "doll " << i;
            EXPECT_NEAR(std::atan2(seen.vy0, seen.vx0) * 57.29578f, c.angles[i], 0.01f) << "doll " << i;
            EXPECT_EQ(seen.brakedAt, delays[i]) << "doll " << i;
        }
        ClearObjects();
    }
}

TEST_F(MirelTest, DollTimelinesByMode) {
    Mirel* mirel = MakeMirel();
    ASSERT_NE(mirel, nullptr);
    BattleUnit* target = MakeStandIn(false, 0);
    mirel->SetTarget(target);
    kovolib::Vec3 centre;
    target->GetCenter(centre);

    // Shoot: free flight for the delay, five frames of braking, then shots at 16, 21 and 26 and the fade at 61.
    MirelDoll* shooter = Throw(mirel, MirelDoll::kModeShoot, centre);
    ASSERT_NE(shooter, nullptr);
    // Ten frames of delay and five of braking make 15, so frame 14 is the last one in the launch
    // state and the next frame must change it.
    Frames(14);
    EXPECT_TRUE(shooter->IsInDollState(&MirelDoll::StateLaunch));
    Frame();
    EXPECT_TRUE(shooter->IsInDollState(&MirelDoll::StateShoot));
    std::vector<int32_t> shotAges;
    int previous = 0;
    for (int i = 0; i < 61 && shooter->IsInDollState(&MirelDoll::StateShoot); ++i) {
        Frame();
        // A rise in the number alive marks a firing frame. The doll enters the state at age 15, so
        // a first shot at 16 comes on the first frame of this loop.
        if (Alive<MirelShot1Bullet>() > previous) shotAges.push_back(shooter->GetAge());
        previous = Alive<MirelShot1Bullet>();
    }
    EXPECT_EQ(shotAges, (std::vector<int32_t>{16, 21, 26}));
    EXPECT_TRUE(shooter->IsInDollState(&MirelDoll::StateFade));
    const int fade = FramesUntil([&] { return shooter->IsDone(); }, 30);
    EXPECT_GE(fade, 9);
    EXPECT_LE(fade, 11);
    // The fade shrinks the doll, and it counts as done only at zero size.
    EXPECT_EQ(shooter->GetScale().x, 0.0f);
    ClearObjects();

    // Laser: the beam from age 20 of the laser state to age 80, then closed.
    mirel = MakeMirel();
    target = MakeStandIn(false, 0);
    mirel->SetTarget(target);
    const int lasersMade = lives.Made("eff_mirel_laser");  // the preloaded one counts too
    MirelDoll* gunner = Throw(mirel, MirelDoll::kModeLaser, centre, 5);
    ASSERT_NE(gunner, nullptr);
    ASSERT_GE(FramesUntil([&] { return gunner->IsInDollState(&MirelDoll::StateLaser); }, 20), 0);
    // The effect exists by the time the laser state begins, although the doll has no laser object
    // until 20 frames later.
    EXPECT_EQ(lives.Made("eff_mirel_laser"), lasersMade + 1);
    // 19 frames without a beam and one more to open it; then 59 with it and one more to close it,
    // which makes the beam's window 60 frames long.
    Frames(19);
    EXPECT_EQ(gunner->GetLaser(), nullptr);
    Frame();
    ASSERT_NE(gunner->GetLaser(), nullptr);
    EXPECT_EQ(gunner->GetLaser()->GetOwner(), mirel);
    Frames(59);
    EXPECT_NE(gunner->GetLaser(), nullptr);
    Frame();
    EXPECT_EQ(gunner->GetLaser(), nullptr);
    EXPECT_TRUE(gunner->IsInDollState(&MirelDoll::StateFade));
    // The doll has already dropped its pointer, but the laser object lives on while it fades, so
    // the wait is on the object count.
    EXPECT_GE(FramesUntil([&] { return Alive<MirelShot2Laser>() == 0; }, 40), 0) << "the closed beam fades out";
    ClearObjects();

    // Charge: into the attack at the target point, or after 120 frames when it never gets there; the attack
    // lasts 60 frames.
    for (float aimX : {-40.0f, -100000.0f}) {
        mirel = MakeMirel();
        MirelDoll* charger = Throw(mirel, MirelDoll::kModeCharge, {aimX, 40.0f, 0.0f});
        ASSERT_NE(charger, nullptr);
        ASSERT_GE(FramesUntil([&] { return charger->IsInDollState(&MirelDoll::StateCharge); }, 20), 0);
        const int charge = FramesUntil([&] { return charger->IsInDollState(&MirelDoll::StateAttack); }, 200);
        if (aimX < -1000.0f) {
            // The 120 frames of the limit pass in the charge state, and the frame after them is
            // the first to show the attack.
            EXPECT_EQ(charge, 121);
        } else {
            EXPECT_LT(charge, 60);
            // The doll flies toward negative x, so having arrived means x is at most the aim plus
            // a margin of 20, here -20.
            EXPECT_LE(charger->GetPosition().x, aimX + 20.0f);
        }
        EXPECT_EQ(FramesUntil([&] { return charger->IsInDollState(&MirelDoll::StateFade); }, 100), 60);
        ClearObjects();
    }
}

TEST_F(MirelTest, AChargeHitsOnlyAnAttackedEnemyAndOnceInEightFrames) {
    Mirel* mirel = MakeMirel();
    ASSERT_NE(mirel, nullptr);
    battletest::TestUnit* enemy = MakeStandIn(false, 0);
    MirelDoll* doll = Throw(mirel, MirelDoll::kModeCharge, {90.0f, 40.0f, 0.0f}, 0);
    ASSERT_NE(doll, nullptr);
    EXPECT_FALSE(doll->HitTest(enemy)) << "not while flying";
    ASSERT_GE(FramesUntil([&] { return doll->IsInDollState(&MirelDoll::StateAttack); }, 200), 0);
    // With the enemy's centre laid on the doll's, distance cannot decide the result; only the
    // attacker set below changes between the two tests.
    enemy->SetHitCentre(doll->GetHitCentre());
    EXPECT_FALSE(doll->HitTest(enemy)) << "no member attacks it";
    enemy->SetAttacker(mirel);
    EXPECT_TRUE(doll->HitTest(enemy));
    // The hit is reported by hand, and it is this call that starts the pause: still set after 7
    // frames, cleared by the 8th.
    doll->OnHit(enemy);
    EXPECT_EQ(doll->GetCollisionState() & palvo::battle::kCollisionPaused, palvo::battle::kCollisionPaused);
    Frames(7);
    EXPECT_NE(doll->GetCollisionState() & palvo::battle::kCollisionPaused, 0u);
    Frame();
    EXPECT_EQ(doll->GetCollisionState() & palvo::battle::kCollisionPaused, 0u) << "free again after 8 frames";
}

TEST_F(MirelTest, AModeOutsideTheThreeIsRefused) {
    Mirel* mirel = MakeMirel();
    ASSERT_NE(mirel, nullptr);
    auto* doll = kovolib::ObjectManager::Instance().Create<MirelDoll>(mirel);
    ASSERT_NE(doll, nullptr);
    // 3 and -1 lie just outside the two ends of the valid range of modes, 0 to 2.
    EXPECT_FALSE(doll->Launch(0, 3));
    EXPECT_TRUE(doll->IsDone()) << "a step holding it would still end";
    EXPECT_FALSE(doll->Launch(0, -1));
}

TEST_F(MirelTest, SpellHitsFifteenFramesApartThenTheLaunchingBlow) {
    struct Case {
        int life;  // updates the card's effect lives
        std::vector<int32_t> hitFrames;
    };
    // Six hits run from 375 to 450 in steps of 15, and the launching blow follows at 500. An
    // effect that lives 410 updates ends between the hits at 405 and 420, so the later hits and
    // the blow are all lost.
    const Case cases[] = {
        {600, {375, 390, 405, 420, 435, 450, 500}},
        {410, {375, 390, 405}},
    };
    for (const Case& c : cases) {
        lives.SetLife("eff_mirel_spell_00", c.life);
        Mirel* mirel = MakeMirel();
        ASSERT_NE(mirel, nullptr);
        battletest::TestUnit* target = MakeStandIn(false, 0, 100000);
        mirel->SetTarget(target);
        mirel->SetMotion(palvo::battle::kMotionSpellOn);
        mirel->SetState(&BattleUnit::StateSpellAttack);
        std::vector<int32_t> hits;
        size_t seen = 0;
        float blow = 0.0f;
        const int frames = FramesUntil([&] {
            // The index into the call log carries over between frames, so each damage call is read
            // once and dated with the frame in which it was made.
            for (; seen < target->calls.size(); ++seen) {
                if (target->calls[seen] != "TakeDamage") continue;
                hits.push_back(mirel->GetFrameCounter());
                blow = mirel->GetDamageMultiplier();
            }
            return mirel->IsInState(&BattleUnit::StateIdle);
        }, 800);
        ASSERT_GE(frames, 0) << c.life;
        EXPECT_EQ(hits, c.hitFrames) << c.life;
        // blow holds the multiplier of the last hit: 1.8 if the launching blow landed, or the 0.5
        // of an ordinary hit if the effect ended early.
        EXPECT_FLOAT_EQ(blow, c.hitFrames.size() == 7 ? 1.8f : 0.5f);
        // Both endings must leave Mirel ready for another card: phase back at the beginning, flag
        // down, home position restored and no knockback left over for her next attack.
        EXPECT_TRUE(mirel->spellPhaseIs(&Mirel::MirelSpellBegin));
        EXPECT_FALSE(mirel->GetSpellFlag());
        EXPECT_EQ(mirel->GetPosition(), palvo::battle::PartyHome(0));
        EXPECT_EQ(target->GetPosition(), kovolib::Vec3(-140.0f, 0.0f, 0.0f)) << "the target stays at the centre";
        EXPECT_EQ(mirel->GetKnockback(), kovolib::Vec3());
        ClearObjects();
    }
}

}  // namespace
}  // namespace charatest
