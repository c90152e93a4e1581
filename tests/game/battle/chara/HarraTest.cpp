// Harra in the sandbox: the row it draws and the fall-back of its buff, the boomerang's out-hover-back timeline
// with one sickle at a time, the sweep's path through the party's places, the sickle's repeated hits and its ends,
// and the buff's cast.
#include <map>
#include <set>
#include <vector>

#include "engine/base/Bezier.h"
#include "engine/base/Random.h"
#include "game/battle/BattleKeys.h"
#include "game/battle/chara/Harra.h"
#include "game/battle/chara/HarraShot1Bullet.h"
#include "game/battle/chara/HarraShot2Bullet.h"
#include "game/battle/interface/AbnormalStatusMassage.h"
#include "tests/game/battle/chara/CharaTestSupport.h"

namespace charatest {
namespace {

using palvo::battle::BattleUnit;
using palvo::battle::Harra;
using palvo::battle::HarraShot1Bullet;
using palvo::battle::HarraShot2Bullet;

// Index into a unit's status array. The tests below write 0 there for no buff and find 3 after a
// cast, the number GetStatusTurns gives.
constexpr palvo::STATUS_ID kMagicUp = palvo::status::MAGIC_UP;

class HarraTest : public CharaTest {
protected:
    // The base set-up goes first, since the units are made in the sandbox it prepares. A failed
    // assertion here keeps the test body from running, so the tests can use harra without checking
    // it.
    void SetUp() override {
        CharaTest::SetUp();
        harra = MakeFoe<Harra>(FoeRecord(palvo::chara::HARRA));
        ASSERT_NE(harra, nullptr);
        for (int32_t slot = 0; slot < 4; ++slot) party[slot] = MakeStandIn(true, slot);
        Frame();  // every unit drawn once: frame centres and hit centres in place
    }
    // Starts the row the generator is scripted to give (Harra draws the row first, then the slot: 0).
    void StartRow(uint32_t row) {
        // Each pair is a divisor and the remainder wanted from that draw: a row out of 5, then a
        // slot out of 4. The order of the pairs must match the order of the draws.
        SeedForDraws({{5, row}, {4, 0}});
        ASSERT_TRUE(harra->StartAttack(false, nullptr, 0));
        harra->ChooseTarget(false);
    }
    // GetCenter writes into its argument; this returns the point instead, so that it can stand
    // inside an expression.
    static kovolib::Vec3 Centre(const BattleUnit& unit) {
        kovolib::Vec3 c;
        unit.GetCenter(c);
        return c;
    }

    Harra* harra = nullptr;
    battletest::TestUnit* party[4] = {};
};

TEST_F(HarraTest, ThrowRowsTargetTheParty) {
    struct Case {
        uint32_t row;
        bool wholeParty;
        float multiplier;
    };
    // Rows 0 and 1 aim at one member at 0.4, rows 2 and 3 strike the whole party at 0.6. A
    // whole-party row still draws a target, and slot 2 is scripted so that a slot left at 0 would
    // show.
    for (const Case& c : {Case{0, false, 0.4f}, Case{1, false, 0.4f}, Case{2, true, 0.6f}, Case{3, true, 0.6f}}) {
        SeedForDraws({{5, c.row}, {4, 2}});
        EXPECT_EQ(harra->ChooseTarget(false), 2) << c.row;
        EXPECT_EQ(harra->GetTarget(), party[2]);
        EXPECT_EQ(harra->IsWholePartyAttack(), c.wholeParty);
        EXPECT_FLOAT_EQ(harra->GetDamageMultiplier(), c.multiplier);
        EXPECT_EQ(harra->GetLaunchFlag(), 0);
        EXPECT_EQ(harra->GetMotion(), 7);
    }
}

TEST_F(HarraTest, BuffPicksAnEnemyWithoutMagicUpElseThrows) {
    // Harra is the only enemy: the first draw of its slot (0) makes it its own target.
    SeedForDraws({{5, 4}, {4, 3}, {4, 0}});
    EXPECT_EQ(harra->ChooseTarget(false), 0);
    EXPECT_EQ(harra->GetTarget(), harra);
    EXPECT_EQ(harra->GetMotion(), 8);
    // The buff deals no damage, hence the multiplier of 0; what it carries is the number of turns.
    EXPECT_FLOAT_EQ(harra->GetDamageMultiplier(), 0.0f);
    EXPECT_EQ(harra->GetStatusTurns(), 3);

    // Already buffed: every try fails and the row turns into one of the throws, at a member.
    harra->GetStatusRecord().status[kMagicUp] = 2;
    // Collects which kinds of throw the fall-back has given. Two entries mean that both the single
    // throw and the sweep came up, and the loop stops there.
    std::set<bool> sweeps;
    for (uint32_t seed = 1; seed < 1000 && sweeps.size() < 2; ++seed) {
        // A generator of its own looks ahead at the seed's first draw without using up a number of
        // the game's. Seeding the game with the same seed then makes ChooseTarget start from that
        // same draw, so row 4 is certain.
        kovolib::Mt19937 g;
        g.Seed(seed);
        if (g.Next() % 5 != 4) continue;  // only the seeds that draw the buff row
        kovolib::SeedAllRandom(seed);
        const int32_t slot = harra->ChooseTarget(false);
        ASSERT_TRUE(slot >= 0 && slot < 3) << slot;
        EXPECT_EQ(harra->GetTarget(), party[slot]);
        EXPECT_EQ(harra->GetMotion(), 7);
        sweeps.insert(harra->IsWholePartyAttack());
    }
    EXPECT_EQ(sweeps.size(), 2u);
}

TEST_F(HarraTest, TargetOnlyCallStartsNoRow) {
    // Only a slot is scripted, because a target-only call draws no row. Motion 0 and multiplier 1
    // show that no attack's values have been written.
    SeedForDraws({{4, 1}});
    EXPECT_EQ(harra->ChooseTarget(true), 1);
    EXPECT_EQ(harra->GetTarget(), party[1]);
    EXPECT_EQ(harra->GetMotion(), 0);
    EXPECT_FLOAT_EQ(harra->GetDamageMultiplier(), 1.0f);
}

TEST_F(HarraTest, BoomerangGoesOutHoversSixtyFramesAndComesBack) {
    StartRow(0);
    // The aim is the centre of the member in slot 0, the slot StartRow scripts.
    const kovolib::Vec3 aim = Centre(*party[0]);
    std::set<uint64_t> made;
    int hover = 0, back = 0, outFrames = 0;
    kovolib::Vec3 hoverAt, last;
    float lastSpeed = 0.0f;
    bool hoverMoved = false, sped = true;
    const int frames = FramesUntil([&] {
        for (HarraShot1Bullet* s : AliveList<HarraShot1Bullet>()) {
            // The serial tells one throw from another even if the same object is used again, so
            // the size of this set is the number of sickles thrown.
            made.insert(s->GetEntrySerial());
            last = s->GetPosition();
            const float speed = s->GetVelocity().Length();
            if (s->IsOut()) {
                ++outFrames;
                // On the way out each frame's speed must be 1.01 times the one before, so 10 is
                // followed by 10.1. The first frame has nothing to compare with and is skipped
                // while lastSpeed is 0.
                if (lastSpeed > 0.0f && std::abs(speed - lastSpeed * 1.01f) > 1e-3f) sped = false;
                lastSpeed = speed;
            } else if (s->IsHovering()) {
                // The first hovering frame fixes the reference point; the later ones must match it
                // exactly.
                if (hover++ == 0) hoverAt = s->GetPosition();
                hoverMoved = hoverMoved || !(s->GetPosition() == hoverAt);
            } else {
                ++back;
            }
        }
        return harra->IsInState(&BattleUnit::StateIdle);
    }, 1200);
    ASSERT_GE(frames, 0);
    EXPECT_EQ(made.size(), 1u);  // the loop's later fire events find the sickle out
    EXPECT_GT(outFrames, 5);
    EXPECT_TRUE(sped);
    // The distances are squared: 400 means that the sickle stops within 20 of the aim.
    EXPECT_LE(hoverAt.DistanceSquaredTo(aim), 400.0f);
    EXPECT_EQ(hover, 60);
    EXPECT_FALSE(hoverMoved);
    EXPECT_GT(back, 5);
    // By now the sickle is gone, so its last recorded position is used: it must have come within
    // 40 of Harra's centre before it was caught.
    EXPECT_LE(last.DistanceSquaredTo(Centre(*harra)), 40.0f * 40.0f);
    EXPECT_EQ(Alive<HarraShot1Bullet>(), 0);
}

TEST_F(HarraTest, SweepRidesThePartyPlacesInOrderForOneHundredTwentyFrames) {
    StartRow(2);
    std::map<int32_t, kovolib::Vec3> byAge;  // where the sickle stood after that many updates
    std::set<uint64_t> made;
    const int frames = FramesUntil([&] {
        for (HarraShot2Bullet* s : AliveList<HarraShot2Bullet>()) {
            made.insert(s->GetEntrySerial());
            byAge[s->GetAge()] = s->GetPosition();
        }
        return harra->IsInState(&BattleUnit::StateIdle);
    }, 1200);
    ASSERT_GE(frames, 0);
    EXPECT_EQ(made.size(), 1u);
    // Later lines read byAge with operator[], which would quietly add a zero vector for a missing
    // age, so the entry is checked first here and in the loop.
    ASSERT_TRUE(byAge.count(HarraShot2Bullet::kPathFrames));
    EXPECT_LE(byAge.rbegin()->first, HarraShot2Bullet::kPathFrames + 2);  // caught as the path runs out
    // The control points: the throw's origin (where the path ends), members 0, 1 (+200 z), 3 (+300 x), 2 (-200 z),
    // the origin again.
    const kovolib::Vec3 o = byAge[HarraShot2Bullet::kPathFrames];
    const std::vector<kovolib::Vec3> points = {o, Centre(*party[0]), Centre(*party[1]) + kovolib::Vec3(0, 0, 200),
                                               Centre(*party[3]) + kovolib::Vec3(300, 0, 0),
                                               Centre(*party[2]) + kovolib::Vec3(0, 0, -200), o};
    // Steps of 17 spread the samples over the path without testing each frame: ages 1, 18, 35 and
    // so on up to 103. Age 18 belongs to the curve parameter 18 / 120 = 0.15.
    for (int32_t k = 1; k < HarraShot2Bullet::kPathFrames; k += 17) {
        ASSERT_TRUE(byAge.count(k)) << k;
        // The expected point comes from the engine's own curve code, so what is tested is the
        // choice and order of the control points and the timing, not the curve formula.
        const kovolib::Vec3 want = kovolib::BezierCurve::Evaluate(points, static_cast<float>(k) / 120.0f).front();
        EXPECT_LE(byAge[k].DistanceSquaredTo(want), 1e-2f) << k;
    }
    EXPECT_EQ(Alive<HarraShot2Bullet>(), 0);
}

TEST_F(HarraTest, SickleHitsAgainEveryTenFrames) {
    auto* shot = Make<HarraShot1Bullet>(harra);
    ASSERT_NE(shot, nullptr);
    // OnHit is called directly, so no real collision is needed and the pause can be counted from a
    // known frame.
    shot->OnHit(harra);  // not a party unit: nothing
    EXPECT_EQ(shot->GetCollisionState() & palvo::battle::kCollisionPaused, 0u);
    shot->OnHit(party[0]);
    EXPECT_NE(shot->GetCollisionState() & palvo::battle::kCollisionPaused, 0u);
    EXPECT_FALSE(shot->GetFlags() & kovolib::kFlagDead);  // not spent
    // Both sides of the limit are checked: after nine frames the collision is still paused, and
    // the tenth opens it again.
    Frames(9);
    EXPECT_NE(shot->GetCollisionState() & palvo::battle::kCollisionPaused, 0u);
    Frame();
    EXPECT_EQ(shot->GetCollisionState() & palvo::battle::kCollisionPaused, 0u);
}

TEST_F(HarraTest, SickleLegEndsPastItsPointOrOutOfTime) {
    struct Case {
        const char* what;
        kovolib::Vec3 velocity;
        int hoversAfter;
    };
    const Case cases[] = {
        {"steps over the window", {60.0f, 0.0f, 0.0f}, 2},
        {"within 20", {10.0f, 0.0f, 0.0f}, 8},
        {"never gets there", {0.0f, 0.0f, 0.0f}, HarraShot1Bullet::kLegFrames},
    };
    // The target is at x = 100 and the speed grows by 1 % a frame. At 60 the first step stops
    // about 40 short and the second lands just over 20 beyond, so passing the point must end the
    // leg. At 10 the seventh step is about 28 short and the eighth about 17, inside the window. At
    // 0 only the time limit ends it.
    for (const Case& c : cases) {
        auto* shot = Make<HarraShot1Bullet>(harra);
        ASSERT_NE(shot, nullptr);
        shot->SetPosition({0.0f, 0.0f, 0.0f});
        shot->SetTarget({100.0f, 0.0f, 0.0f});
        shot->SetVelocity(c.velocity);
        EXPECT_EQ(FramesUntil([&] { return shot->IsHovering(); }, 400), c.hoversAfter) << c.what;
        shot->Kill();
        // Kill only marks the sickle; this frame lets it be cleared away before the next case
        // makes its own.
        Frame();
    }
}

TEST_F(HarraTest, SickleGoesWithItsThrower) {
    auto* shot = Make<HarraShot1Bullet>(harra);
    ASSERT_NE(shot, nullptr);
    harra->Kill();
    Frames(2);
    // The number alive is asked for instead of the shot itself, whose pointer must not be used
    // once it is gone.
    EXPECT_EQ(Alive<HarraShot1Bullet>(), 0);
}

TEST_F(HarraTest, BuffCastsOnceAndCloses) {
    // The second cast finds no effect to play: it still closes.
    for (const bool effectMade : {true, false}) {
        // The first cast leaves the buff on Harra, and a buffed Harra would turn the row into a
        // throw, so the status is cleared before each pass.
        harra->GetStatusRecord().status[kMagicUp] = 0;
        harra->ResetAttacks();
        lives.refuse = !effectMade;
        // Labels of the first cast may still be on screen in the second. Their serials are noted
        // here, so that only new ones are counted below.
        std::set<uint64_t> labelsBefore;
        for (auto* label : AliveList<palvo::battle::AbnormalStatusMassage>())
            labelsBefore.insert(label->GetEntrySerial());
        SeedForDraws({{5, 4}, {4, 0}});
        ASSERT_TRUE(harra->StartAttack(false, nullptr, 0));
        harra->ChooseTarget(false);
        // Read just before the frames run, so the difference counts only effects made by this
        // cast: one normally, none while creation is refused.
        const int before = lives.Made("eff_strup_st_00");
        const int frames = FramesUntil([&] { return harra->IsInState(&BattleUnit::StateIdle); }, 600);
        // Switched back before the checks, so that the refusal covers nothing but the cast.
        lives.refuse = false;
        // At least 110 frames also rules out the negative result of a cast that never closed. The
        // buff and its single label must be there with or without the effect.
        EXPECT_GE(frames, 110) << effectMade;
        EXPECT_EQ(harra->GetStatusRecord().status[kMagicUp], 3) << effectMade;
        EXPECT_EQ(lives.Made("eff_strup_st_00") - before, effectMade ? 1 : 0);
        int labels = 0;
        for (auto* label : AliveList<palvo::battle::AbnormalStatusMassage>()) {
            if (labelsBefore.count(label->GetEntrySerial())) continue;
            ++labels;
            EXPECT_EQ(label->GetPicture(), palvo::battle::AbnormalStatusMassage::kGoodStatus);
        }
        EXPECT_EQ(labels, 1) << effectMade;
    }
}

}  // namespace
}  // namespace charatest
