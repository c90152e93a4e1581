// Nivva in the sandbox: the counted steps (11 shots, five volleys of 2, 4, 4, 6 and 6, a pair) along an aim fixed
// at the first shot, the fan's sideways drift, the accelerating shot, her familiar's aim and her card's single
// heavy hit against the length of its effect.
#include <algorithm>
#include <cmath>
#include <vector>

#include "game/battle/chara/Nivva.h"
#include "game/battle/chara/NivvaOptionUnit.h"
#include "game/battle/chara/NivvaShot1Bullet.h"
#include "tests/game/battle/chara/CharaTestSupport.h"

namespace charatest {
namespace {

using palvo::battle::BattleUnit;
using palvo::battle::Nivva;
using palvo::battle::NivvaOptionUnit;
using palvo::battle::NivvaShot1Bullet;

// Shots are counted through the effect of this name: the tests read how many were made before and
// after, and take the difference as the number of shots.
constexpr const char* kShotEffect = "eff_nivva_shot";

class NivvaTest : public CharaTest {
protected:
    Nivva* MakeNivva(int32_t order = 0, float power = 0.0f) {
        return MakeMember<Nivva>(MemberRecord(palvo::chara::NIVVA, palvo::kShooter, order, power));
    }
};

TEST_F(NivvaTest, StepsFireTheirCountsAlongOneAimThenRunTheMotionOut) {
    struct Case {
        int32_t order;  // 0: A first, 2: B first, 4: C first
        int shots;
        bool fan;
    };
    for (const Case& c : {Case{0, 11, false}, Case{2, 22, true}, Case{4, 2, false}}) {
        Nivva* nivva = MakeNivva(c.order);
        ASSERT_NE(nivva, nullptr);
        EXPECT_NE(dynamic_cast<NivvaOptionUnit*>(nivva->GetOptionUnit()), nullptr);
        BattleUnit* target = MakeStandIn(false, 0);
        ASSERT_TRUE(nivva->StartAttack(true, target, 0));
        // The baseline is taken after the start call, and the count below is a difference, so
        // effects made in an earlier case do not add to this one.
        const int made0 = lives.Made(kShotEffect);
        std::vector<int> volleys;  // shots made per frame that made any
        std::vector<float> ks;     // the fan's drift in sides
        bool moved = false;
        int made = made0;
        const int frames = FramesUntil([&] {
            const int now = lives.Made(kShotEffect);
            if (now > made) {
                volleys.push_back(now - made);
                for (NivvaShot1Bullet* shot : AliveList<NivvaShot1Bullet>()) {
                    // Shots of earlier volleys are still in the list. Only those at age 0 or 1
                    // belong to the volley just counted, and the size check on ks below needs each
                    // fan shot measured once.
                    if (shot->GetAge() > 1) continue;
                    // Every shot of the step keeps the aim of its first, even after the target moved.
                    const kovolib::Vec3 dir = shot->GetVelocity().Normalized();
                    const kovolib::Vec3 aim = nivva->aim().Normalized();
                    EXPECT_NEAR(dir.x, aim.x, 1e-4f);
                    EXPECT_NEAR(dir.y, aim.y, 1e-4f);
                    if (c.fan) {
                        const kovolib::Vec3 s = nivva->side();
                        const kovolib::Vec3 d = shot->GetDrift();
                        // Projecting the drift on the side vector gives k in drift = k * side,
                        // whatever the side's length. With a side of (0, 2, 0) and a drift of (0,
                        // -4, 0) this is -8 / 4 = -2.
                        ks.push_back((d.x * s.x + d.y * s.y + d.z * s.z) / s.LengthSquared());
                    }
                }
                made = now;
                if (!moved) {
                    // The target rises by 80 once, right after the first volley, so a later shot
                    // that aimed afresh would leave the stored aim and fail the direction checks.
                    target->SetPosition(target->GetPosition() + kovolib::Vec3(0.0f, 80.0f, 0.0f));
                    moved = true;
                }
            }
            return nivva->IsInState(&BattleUnit::StateAttackFinished);
        }, 600);
        ASSERT_GE(frames, 0) << c.order;
        EXPECT_EQ(made - made0, c.shots) << c.order;
        EXPECT_EQ(nivva->GetMotion(), palvo::battle::kMotionIdle);
        if (c.fan) {
            EXPECT_EQ(volleys, (std::vector<int>{2, 4, 4, 6, 6}));
            std::vector<float> want;
            // Volley n takes k from -(n / 2) to n / 2 - 1 in whole-number division: n = 3 gives -1
            // and 0, n = 4 and 5 both give -2 to 1, n = 6 and 7 both give -3 to 2. That makes 2 +
            // 4 + 4 + 6 + 6 = 22 drifts.
            for (int n = 3; n <= 7; ++n)
                for (int k = -(n / 2); k <= n / 2 - 1; ++k) want.push_back(static_cast<float>(k));
            // Both lists are sorted because only the set of drifts matters here, not the order in
            // which the live shots are listed.
            std::sort(ks.begin(), ks.end());
            std::sort(want.begin(), want.end());
            ASSERT_EQ(ks.size(), want.size());
            for (size_t i = 0; i < ks.size(); ++i) EXPECT_NEAR(ks[i], want[i], 1e-4f) << i;
        } else {
            EXPECT_EQ(static_cast<int>(volleys.size()), c.shots);  // one shot per fire event
        }
        ClearObjects();
    }
}

TEST_F(NivvaTest, ShotSpeedsUpToFifteenAndDriftsEveryFrame) {
    MakeNivva();
    auto* shot = Make<NivvaShot1Bullet>();
    ASSERT_NE(shot, nullptr);
    EXPECT_FLOAT_EQ(shot->GetSpeed(), 2.0f);
    shot->SetPosition({0.0f, 0.0f, 0.0f});
    shot->SetVelocity({-1.0f, 0.0f, 0.0f});
    shot->SetSpeed(1.0f);
    shot->SetDrift({0.0f, -2.0f, 0.0f});  // k = -2 of a side (0, 1, 0)
    Frame();
    // The speed grows before the move: it goes from 1 to 1.1 in this frame, and the shot covers
    // the new distance.
    EXPECT_NEAR(shot->GetPosition().x, -1.1f, 1e-5f);
    EXPECT_NEAR(shot->GetPosition().y, -2.0f, 1e-5f);
    Frames(40);
    // Growing by a tenth each frame, the speed would pass 15 at the 29th frame (1.1^29 is about
    // 15.9), so after 41 frames it must sit at the cap.
    EXPECT_FLOAT_EQ(shot->GetSpeed(), 15.0f);
    // 41 frames at -2 each make -82: the drift is added as it stands and does not grow with the
    // speed.
    EXPECT_NEAR(shot->GetPosition().y, -82.0f, 1e-3f);
    EXPECT_GE(FramesUntil([&] { return Alive<NivvaShot1Bullet>() == 0; }, 100), 0);  // out of the square
}

TEST_F(NivvaTest, FamiliarShotAimsWithinThirtyOfTheCentre) {
    for (int i = 0; i < 20; ++i) {
        Nivva* nivva = MakeNivva(0, 1.0f);
        ASSERT_NE(nivva, nullptr);
        BattleUnit* target = MakeStandIn(false, 0);
        auto* familiar = static_cast<NivvaOptionUnit*>(nivva->GetOptionUnit());
        ASSERT_NE(familiar, nullptr);
        familiar->Attack(1.0f, target);
        ASSERT_GE(FramesUntil([&] { return Alive<NivvaShot1Bullet>() > 0; }, 40), 0);
        NivvaShot1Bullet* shot = AliveList<NivvaShot1Bullet>().front();
        ASSERT_LE(shot->GetAge(), 1);
        const kovolib::Vec3 v = shot->GetVelocity().Normalized();
        // At age 1 the shot has already moved, so one velocity is taken off. The point stays on
        // the same flight line, which is what the height below is measured on.
        const kovolib::Vec3 from = shot->GetAge() == 1 ? shot->GetPosition() - shot->GetVelocity() : shot->GetPosition();
        EXPECT_EQ(shot->GetScale(), kovolib::Vec3(0.75f, 0.75f, 0.75f));
        kovolib::Vec3 centre;
        target->GetCenter(centre);
        // The flight line is followed to the centre's x, and the height there is compared with the
        // centre's. From (0, 0) along (-0.8, 0.6) to a centre at (-80, 50), t is 100, the height
        // is 60 and off is 10.
        const float t = (centre.x - from.x) / v.x;
        const float off = from.y + v.y * t - centre.y;
        EXPECT_GE(off, -30.0f - 1e-2f);
        EXPECT_LE(off, 29.0f + 1e-2f);
        ClearObjects();
    }
}

TEST_F(NivvaTest, SpellDealsOneHeavyHitAtFrame410UnlessTheEffectEndsFirst) {
    struct Case {
        int life;  // updates the card's effect lives
        std::vector<int32_t> hitFrames;
    };
    for (const Case& c : {Case{420, {410}}, Case{300, {}}}) {
        lives.SetLife("eff_nivva_spell_00", c.life);
        Nivva* nivva = MakeNivva();
        ASSERT_NE(nivva, nullptr);
        battletest::TestUnit* target = MakeStandIn(false, 0, 1000);
        nivva->SetTarget(target);
        nivva->SetState(&BattleUnit::StateSpellAttack);
        std::vector<int32_t> hits;
        size_t seen = 0;
        float multiplier = 0.0f;
        bool metAtCentres = false;
        const int frames = FramesUntil([&] {
            // The flag is kept once set, since the two need to stand at these places in only one
            // frame of the strike phase.
            if (nivva->spellPhaseIs(&Nivva::SpellStrike))
                metAtCentres = metAtCentres || (nivva->GetPosition() == kovolib::Vec3(140.0f, 0.0f, 0.0f) &&
                                                target->GetPosition() == kovolib::Vec3(-140.0f, 0.0f, 0.0f));
            // The index lives outside the lambda, so each logged call is looked at once, and a hit
            // is dated by the frame counter of the frame in which it appeared.
            for (; seen < target->calls.size(); ++seen) {
                if (target->calls[seen] != "TakeDamage") continue;
                hits.push_back(nivva->GetFrameCounter());
                multiplier = nivva->GetDamageMultiplier();
            }
            return nivva->IsInState(&BattleUnit::StateIdle);
        }, 900);
        ASSERT_GE(frames, 0) << c.life;
        EXPECT_TRUE(metAtCentres);
        EXPECT_EQ(hits, c.hitFrames) << c.life;
        // Without a hit the multiplier was never read and is still 0, so it is checked only when
        // there was one.
        if (!hits.empty()) {
            EXPECT_FLOAT_EQ(multiplier, 5.0f);
        }
        // Once idle again, the card must be back at its first phase with the flag and knockback
        // cleared and the member at home, whether or not the hit landed.
        EXPECT_TRUE(nivva->spellPhaseIs(&Nivva::SpellGather));
        EXPECT_FALSE(nivva->GetSpellFlag());
        EXPECT_EQ(nivva->GetKnockback(), kovolib::Vec3());
        EXPECT_EQ(nivva->GetPosition(), palvo::battle::PartyHome(0));
        ClearObjects();
    }
}

}  // namespace
}  // namespace charatest
