// Kalda in the sandbox: its rows, the kunai fans' three volleys of 28, the wedge stream's sweep, the cards' knives
// (where they appear, their spin-up and flight) and swords (aimed, or in turning rings), the card chain and end
// rule with the clearing, and the removal radius.
#include <cmath>
#include <map>
#include <set>
#include <vector>

#include "game/battle/BattleState.h"
#include "game/battle/chara/CharaMath.h"
#include "game/battle/chara/Kalda.h"
#include "game/battle/chara/KaldaShot1Bullet.h"
#include "game/battle/chara/KaldaShot2Bullet.h"
#include "game/battle/chara/SpellCardEnd.h"
#include "game/battle/enemy/EnemyGeneralBullet.h"
#include "tests/game/battle/chara/CharaTestSupport.h"

namespace charatest {
namespace {

using palvo::battle::BattleUnit;
using palvo::battle::Enemy;
using palvo::battle::EnemyGeneralBullet;
using palvo::battle::Kalda;
using palvo::battle::KaldaShot1Bullet;
using palvo::battle::KaldaShot2Bullet;

// The angle of the vector in the plane, in whole degrees 0..359.
int Degrees(float x, float y) {
    const int d = static_cast<int>(std::lround(std::atan2(y, x) * 57.29578f));
    return (d + 360) % 360;
}

class KaldaTest : public CharaTest {
protected:
    void SetUp() override {
        CharaTest::SetUp();
        kalda = MakeFoe<Kalda>(FoeRecord(palvo::chara::KALDA, 2000, 2));
        ASSERT_NE(kalda, nullptr);
        for (int32_t slot = 0; slot < 4; ++slot) party[slot] = MakeStandIn(true, slot);
        board.SetTargetedMember(0);
        kalda->SetTarget(party[0]);
        Frame();
    }
    void StartRow(uint32_t row) {
        SeedForDraws({{4, 0}, {5, row}});
        ASSERT_TRUE(kalda->StartAttack(false, nullptr, 0));
        kalda->ChooseTarget(false);
    }
    void BeginCard() {
        kalda->setPauseForTest(0);
        kalda->SetState(&BattleUnit::StateSpellAttack);
    }
    // Runs until Kalda is idle; each shot of the class seen once, with Kalda's state frame when it was first seen.
    template <class Shot, class Note>
    int RunUntilIdle(Note note, int limit = 1200) {
        std::set<uint64_t> seen;
        const int frames = FramesUntil([&] {
            for (Shot* s : AliveList<Shot>())
                if (seen.insert(s->GetEntrySerial()).second) note(*s, kalda->GetFrameCounter());
            return kalda->IsInState(&BattleUnit::StateIdle);
        }, limit);
        EXPECT_GE(frames, 0);
        return static_cast<int>(seen.size());
    }
    kovolib::Vec3 Centre(const BattleUnit& u) {
        kovolib::Vec3 c;
        return u.GetCenter(c);
    }

    Kalda* kalda = nullptr;
    battletest::TestUnit* party[4] = {};
};

TEST_F(KaldaTest, RowsAreThreeFifthsFansAndTwoFifthsStreamsAtTheWholeParty) {
    for (uint32_t row = 0; row < 5; ++row) {
        SeedForDraws({{4, 0}, {5, row}});
        kalda->ChooseTarget(false);
        const bool stream = row == 0 || row == 4;
        EXPECT_FLOAT_EQ(kalda->GetDamageMultiplier(), stream ? 0.25f : 0.1f) << row;
        EXPECT_TRUE(kalda->IsWholePartyAttack());
        EXPECT_EQ(kalda->GetLaunchFlag(), 0);
        EXPECT_EQ(kalda->statusBits(), 0u);
        EXPECT_EQ(kalda->GetMotion(), 7);
    }
}

TEST_F(KaldaTest, FansFireThreeVolleysOfTwentyEightAtThirtySixtyNinety) {
    StartRow(1);
    std::map<int32_t, std::set<int>> byFrame;
    const int made = RunUntilIdle<EnemyGeneralBullet>([&](const EnemyGeneralBullet& s, int32_t t) {
        EXPECT_EQ(s.GetBulletKind(), 1);
        EXPECT_EQ(s.GetVelocity().y, 0.0f);
        byFrame[t].insert(Degrees(s.GetVelocity().x, s.GetVelocity().z));
    });
    EXPECT_EQ(made, 3 * 28);
    std::set<int> want;
    for (int s = -60; s <= 60; s += 20)
        for (int j = 0; j < 4; ++j) want.insert((s + 3 * j + 360) % 360);
    ASSERT_EQ(byFrame.size(), 3u);
    for (int32_t t : {30, 60, 90}) EXPECT_EQ(byFrame[t], want) << t;
}

TEST_F(KaldaTest, StreamSweepsTwentyWedgesAcrossTheTargetAndBack) {
    StartRow(0);
    const kovolib::Vec3 c = Centre(*kalda), e = Centre(*party[0]);
    const int a0 = Degrees(e.x - c.x, e.y - c.y);
    std::vector<int> offsets;
    std::vector<int32_t> frames;
    const int made = RunUntilIdle<EnemyGeneralBullet>([&](const EnemyGeneralBullet& s, int32_t t) {
        EXPECT_EQ(s.GetBulletKind(), 3);
        offsets.push_back(((Degrees(s.GetVelocity().x, s.GetVelocity().y) - a0 + 540) % 360) - 180);
        frames.push_back(t);
    });
    EXPECT_EQ(made, 20);
    const std::vector<int> want = {-40, -30, -20, -10, 0, 10, 20, 30, 40, 50, 60,
                                   30,  20,  10,  0,   -10, -20, -30, -40, -50};
    EXPECT_EQ(offsets, want);
    ASSERT_EQ(frames.size(), 20u);
    for (size_t i = 0; i < frames.size(); ++i) EXPECT_EQ(frames[i], 30 + 2 * static_cast<int32_t>(i));
}

TEST_F(KaldaTest, CardOneKnivesSpinInWhereTheyAppearThenFly) {
    BeginCard();
    std::vector<KaldaShot2Bullet*> knives;
    FramesUntil([&] {
        knives = AliveList<KaldaShot2Bullet>();
        return knives.size() >= 3;
    }, 60);
    ASSERT_EQ(knives.size(), 3u);  // three at a time
    for (KaldaShot2Bullet* k : knives) {
        const kovolib::Vec3 at = k->GetPosition();
        EXPECT_TRUE(at.x >= -400.0f && at.x <= 0.0f && at.y >= -300.0f && at.y <= 300.0f) << at.x << "," << at.y;
        EXPECT_EQ(at.z, -50.0f);
        EXPECT_GE(k->GetRotation(), 360.0f);  // one extra turn
        EXPECT_LT(k->GetRotation(), 720.0f);
        // Aimed at 4.5 and laid into the screen plane.
        EXPECT_EQ(k->GetVelocity().z, 0.0f);
        EXPECT_LE(k->GetVelocity().Length(), 4.5f + 1e-4f);
        EXPECT_GT(k->GetVelocity().Length(), 4.0f);
    }
    // It may have turned once already in the frame that made it.
    KaldaShot2Bullet* k = knives[0];
    const kovolib::Vec3 at = k->GetPosition();
    const float spin0 = k->GetSpin();
    int spinning = 0;
    while (k->IsSpinning() && spinning < 40) {
        EXPECT_EQ(k->GetPosition(), at);
        Frame();
        ++spinning;
        if (k->IsSpinning()) {
            EXPECT_FLOAT_EQ(k->GetSpin(), spin0 + 30.0f * static_cast<float>(spinning));
        }
    }
    EXPECT_EQ(spinning + static_cast<int>(spin0 / 30.0f), static_cast<int>(k->GetRotation() / 30.0f) + 1);
    EXPECT_FLOAT_EQ(k->GetSpin(), k->GetRotation());
    EXPECT_FLOAT_EQ(k->GetAlpha(), 1.0f);
    EXPECT_EQ(k->GetPosition(), at);  // the frame that ends the spin-up does not move it
    const float speed = k->GetVelocity().Length();
    Frames(2);
    EXPECT_NEAR((k->GetPosition() - at).Length(), speed * (1.01f + 1.01f * 1.01f), 1e-2f);
}

TEST_F(KaldaTest, CardOneSwordsAimWhereTheTargetStoodAtTheLastNinety) {
    BeginCard();
    std::vector<std::pair<int32_t, kovolib::Vec3>> swords;  // first seen: state frame, direction
    const kovolib::Vec3 before = Centre(*party[0]);
    std::set<uint64_t> seen;
    FramesUntil([&] {
        if (kalda->GetFrameCounter() == 95) party[0]->SetPosition(party[0]->GetPosition() + kovolib::Vec3(0, 150, 0));
        for (KaldaShot1Bullet* s : AliveList<KaldaShot1Bullet>())
            if (seen.insert(s->GetEntrySerial()).second) swords.push_back({kalda->GetFrameCounter(), s->GetVelocity()});
        return kalda->GetFrameCounter() >= 150;
    }, 200);
    ASSERT_FALSE(swords.empty());
    EXPECT_EQ(swords.front().first, 90);
    int pairs = 0;
    for (const auto& [t, v] : swords) {
        EXPECT_EQ(t % 3, 0);
        EXPECT_LT(t % 90, 60);
        EXPECT_EQ(v.z, 0.0f);
        ++pairs;
    }
    EXPECT_EQ(pairs, 2 * 20);  // two swords every third frame of 90..149
    EXPECT_EQ(kalda->aimPoint(), before);  // the move at 95 is not seen before 180
}

TEST_F(KaldaTest, CardTwoRingsTurnOppositeWaysAndKnivesLeaveKalda) {
    BeginCard();
    // Card 1 first, to its end: card 2 follows.
    ASSERT_GE(FramesUntil([&] { return kalda->IsInState(&BattleUnit::StateIdle); }, 1000), 0);
    EXPECT_TRUE(kalda->spellStepIs(&Enemy::SpellStep2));
    EXPECT_EQ(kalda->volleyCounter(), 0);
    EXPECT_EQ(kalda->GetCaught(), 1000);
    Frames(2);  // card 1's swords clear
    EXPECT_EQ(Alive<KaldaShot1Bullet>(), 0);
    std::set<uint64_t> seen;
    for (KaldaShot2Bullet* k : AliveList<KaldaShot2Bullet>()) seen.insert(k->GetEntrySerial());
    BeginCard();
    const kovolib::Vec3 c = Centre(*kalda);
    std::map<int32_t, int> byFrame;
    int clockwise = 0, anticlockwise = 0, knives = 0;
    FramesUntil([&] {
        for (KaldaShot1Bullet* s : AliveList<KaldaShot1Bullet>()) {
            if (!seen.insert(s->GetEntrySerial()).second) continue;
            ++byFrame[kalda->GetFrameCounter()];
            // Where it left its ring: one step back along its velocity (it moved once in the frame it was made).
            const kovolib::Vec3 v = s->GetVelocity();
            const kovolib::Vec3 r = s->GetPosition() - v - c;
            EXPECT_NEAR(std::hypot(r.x, r.y), 100.0f, 1e-2f);
            EXPECT_NEAR(r.z, -50.0f, 1e-3f);
            (r.x * v.y - r.y * v.x > 0.0f ? anticlockwise : clockwise) += 1;
        }
        for (KaldaShot2Bullet* k : AliveList<KaldaShot2Bullet>()) {
            if (!seen.insert(k->GetEntrySerial()).second) continue;
            ++knives;
            EXPECT_GE(k->GetRotation(), 720.0f);  // two extra turns
            EXPECT_NEAR((k->GetPosition() - c - kovolib::Vec3(0, 0, -50)).Length(), 0.0f, 1e-3f);
        }
        return kalda->GetFrameCounter() >= 60;
    }, 100);
    ASSERT_EQ(byFrame.size(), 3u);  // 20, 40, 60
    for (const auto& [t, n] : byFrame) EXPECT_EQ(n, 18) << t;
    EXPECT_EQ(clockwise, anticlockwise);
    EXPECT_EQ(knives, 2);  // 30, 60
    EXPECT_EQ(kalda->volleyCounter(), 3);
}

TEST_F(KaldaTest, CardEndsOnTimeOrWithoutTheMemberAndItsShotsClear) {
    struct Case {
        const char* what;
        int emptyAt;
        int endsAt;
    };
    // Card 1 makes no end test before its frame 90.
    const Case cases[] = {{"time", -1, palvo::battle::kSpellCardFrames}, {"member gone", 10, 90}};
    for (const Case& c : cases) {
        party[0]->GetStatusRecord().attacksPerTurn = 1;
        kalda->setSpellStepForTest(&Enemy::SpellStep1);
        BeginCard();
        int frame = 0, endedAt = -1;
        FramesUntil([&] {
            if (frame++ == c.emptyAt) party[0]->GetStatusRecord().attacksPerTurn = 0;
            if (kalda->IsInState(&BattleUnit::StateIdle)) return true;
            endedAt = kalda->GetFrameCounter() + 1;
            return false;
        }, 1000);
        EXPECT_EQ(endedAt, c.endsAt) << c.what;
        EXPECT_EQ(kalda->GetCaught(), 1000);
        // Every sword and flying knife within 1020 of the last hit point (the origin) goes on the next frame.
        Frames(2);
        EXPECT_EQ(Alive<KaldaShot1Bullet>(), 0) << c.what;
        for (KaldaShot2Bullet* k : AliveList<KaldaShot2Bullet>()) EXPECT_TRUE(k->IsSpinning()) << c.what;
    }
}

TEST_F(KaldaTest, ShotsGoOnlyBeyondFiveHundredFromTheOrigin) {
    struct Case {
        kovolib::Vec3 at;
        kovolib::Vec3 velocity;
        int frames;
    };
    // A sword at 490 moving out by 5.05, 5.1, ...: past 500 on its second frame.
    for (const Case& c : {Case{{490, 0, 0}, {5, 0, 0}, 2}, Case{{0, 480, 0}, {0, 5, 0}, 4}}) {
        auto* sword = Make<KaldaShot1Bullet>(kalda);
        ASSERT_NE(sword, nullptr);
        sword->SetPosition(c.at);
        sword->SetVelocity(c.velocity);
        EXPECT_EQ(FramesUntil([&] { return Alive<KaldaShot1Bullet>() == 0; }, 400), c.frames);
    }
    // A knife spun in beyond the radius (card 1 can place one at up to about 502) goes on its first flight frame.
    auto* knife = Make<KaldaShot2Bullet>(kalda);
    ASSERT_NE(knife, nullptr);
    knife->SetPosition({-400.0f, 300.0f, -50.0f});
    knife->SetVelocity({-4.5f, 0.0f, 0.0f});
    knife->SetRotation(30.0f);
    EXPECT_EQ(FramesUntil([&] { return Alive<KaldaShot2Bullet>() == 0; }, 100), 3);
}

}  // namespace
}  // namespace charatest
