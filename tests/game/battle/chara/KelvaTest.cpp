// Kelva in the sandbox: the target and the row her turn draws, the three attacks' volleys and the end of her
// spiral shots.
#include <map>
#include <set>
#include <vector>

#include "game/battle/chara/CharaFrames.h"
#include "game/battle/chara/Kelva.h"
#include "game/battle/chara/KelvaShot1Bullet.h"
#include "game/battle/enemy/EnemyGeneralBullet.h"
#include "tests/game/battle/chara/CharaTestSupport.h"

namespace charatest {
namespace {

using palvo::battle::BattleUnit;
using palvo::battle::EnemyGeneralBullet;
using palvo::battle::Kelva;
using palvo::battle::KelvaShot1Bullet;

class KelvaTest : public CharaTest {
protected:
    void SetUp() override {
        CharaTest::SetUp();
        kelva = MakeFoe<Kelva>(FoeRecord(palvo::chara::KELVA));
        ASSERT_NE(kelva, nullptr);
        for (int32_t slot = 0; slot < 4; ++slot) party[slot] = MakeStandIn(true, slot);
    }
    // Starts the row whose draw the generator is scripted to give (the target draw gives slot 0).
    void StartRow(uint32_t row) {
        SeedForDraws({{4, 0}, {5, row}});
        ASSERT_TRUE(kelva->StartAttack(false, nullptr, 0));
        kelva->ChooseTarget(false);
    }
    // Runs the attack to its end; each shot of the class is seen once, with what it was made with.
    template <class Shot, class Note>
    int RunAttack(Note note) {
        std::set<uint64_t> seen;
        const int frames = FramesUntil([&] {
            for (Shot* shot : AliveList<Shot>())
                if (seen.insert(shot->GetEntrySerial()).second) note(*shot);
            return kelva->IsInState(&BattleUnit::StateIdle);
        }, 600);
        EXPECT_GE(frames, 0);
        return static_cast<int>(seen.size());
    }

    Kelva* kelva = nullptr;
    battletest::TestUnit* party[4] = {};
};

TEST_F(KelvaTest, TurnDrawsATargetPastEmptySlotsAndARow) {
    party[1]->GetStatusRecord().attacksPerTurn = 0;  // an empty slot
    struct Case {
        uint32_t slotDraw, rowDraw;
        int32_t slot;
        int32_t shots;
        bool wholeParty;
        float multiplier;
        uint32_t status;
    };
    const Case cases[] = {
        {0, 0, 0, 3, false, 0.3f, 0},    {1, 1, 2, 3, false, 0.3f, 0},  // slot 1 is empty: the next one
        {2, 2, 2, 8, true, 0.2f, 0},     {3, 3, 0, 8, true, 0.2f, 0},   // 3 while slot 0 is filled: 0
        {2, 4, 2, 10, false, 0.2f, 128},
    };
    for (const Case& c : cases) {
        SeedForDraws({{4, c.slotDraw}, {5, c.rowDraw}});
        EXPECT_EQ(kelva->ChooseTarget(false), c.slot) << c.slotDraw << "/" << c.rowDraw;
        EXPECT_EQ(kelva->GetTarget(), party[c.slot]);
        EXPECT_EQ(kelva->shotsLeft(), c.shots);
        EXPECT_EQ(kelva->IsWholePartyAttack(), c.wholeParty);
        EXPECT_FLOAT_EQ(kelva->GetDamageMultiplier(), c.multiplier);
        EXPECT_EQ(kelva->statusBits(), c.status);
        EXPECT_EQ(kelva->GetStatusTurns(), c.status ? 3 : 0);
        EXPECT_EQ(kelva->GetLaunchFlag(), 0);
        EXPECT_EQ(kelva->GetMotion(), 7);
    }
}

TEST_F(KelvaTest, SpiralRingsHaveNineteenShotsAndTheMiddleOneTurnsBack) {
    StartRow(0);
    std::map<uint64_t, float> turns;  // the sign of each shot's turn, by creation
    const int made = RunAttack<KelvaShot1Bullet>(
        [&](const KelvaShot1Bullet& s) { turns[s.GetEntrySerial()] = s.GetTurnSpeed() > 0.0f ? 1.0f : -1.0f; });
    ASSERT_EQ(made, 3 * 19);
    // Rings of 19 in the order they were fired: the second turns back (-10), the first and third forward (+10).
    std::vector<float> rings;
    int i = 0;
    for (const auto& [serial, turn] : turns) {
        if (i % 19 == 0) rings.push_back(turn);
        EXPECT_EQ(turn, rings.back()) << "shot " << i << " turns with its ring";
        ++i;
    }
    EXPECT_EQ(rings, (std::vector<float>{1.0f, -1.0f, 1.0f}));
    EXPECT_EQ(kelva->shotsLeft(), 0);
}

TEST_F(KelvaTest, FanFiresExactlyNineVolleysOfFive) {
    StartRow(2);
    // The motion loops on past the last volley only until the cut; a tenth fire event would find the fan spent.
    const int made = RunAttack<EnemyGeneralBullet>([](const EnemyGeneralBullet& s) {
        EXPECT_EQ(s.GetVelocity().y, 0.0f);
    });
    EXPECT_EQ(made, 9 * 5);
    EXPECT_EQ(kelva->shotsLeft(), -1);
}

TEST_F(KelvaTest, AimedStreamFiresTenAndCanCurse) {
    StartRow(4);
    const int made = RunAttack<EnemyGeneralBullet>([](const EnemyGeneralBullet& s) {
        EXPECT_NEAR(s.GetVelocity().Length(), 10.0f, 1e-3f);
    });
    EXPECT_EQ(made, 10);
    EXPECT_EQ(kelva->statusBits(), 128u);
}

TEST_F(KelvaTest, SpiralShotsEndOffScreenOutOfDepthOrOld) {
    struct Case {
        const char* what;
        kovolib::Vec3 centre;
        float depthDrift;
        float speed;
        bool hasEffect;
        int minFrames, maxFrames;
    };
    const Case cases[] = {
        {"lives 120 frames", {-100.0f, 50.0f, 0.0f}, 0.0f, 0.0f, true, 120, 120},
        {"drifts out of depth", {-100.0f, 50.0f, 0.0f}, 10.0f, 2.0f, true, 10, 40},
        {"without its effect", {-100.0f, 50.0f, 0.0f}, 0.0f, 0.0f, false, 120, 120},
    };
    for (const Case& c : cases) {
        lives.refuse = !c.hasEffect;
        auto* shot = Make<KelvaShot1Bullet>(kelva);
        lives.refuse = false;
        ASSERT_NE(shot, nullptr);
        EXPECT_EQ(shot->effect() != nullptr, c.hasEffect) << c.what;
        shot->SetTarget(c.centre);
        shot->SetVelocity({0.0f, 0.0f, c.depthDrift});
        shot->SetSpeed(c.speed);
        const int frames = FramesUntil([] { return Alive<KelvaShot1Bullet>() == 0; }, 300);
        EXPECT_GE(frames, c.minFrames) << c.what;
        EXPECT_LE(frames, c.maxFrames) << c.what;
    }
}

TEST(ShotEnd, CommonRuleOfScreenDepthAndAge) {
    struct Case {
        kovolib::Vec2 centre;
        float z;
        int32_t age;
        bool gone;
    };
    const Case cases[] = {
        {{400, 300}, 0, 119, false}, {{400, 300}, 0, 120, true},     {{800, 600}, 500, 1, false},
        {{-100, -100}, -400, 1, false}, {{800.5f, 300}, 0, 1, true}, {{400, -100.5f}, 0, 1, true},
        {{400, 300}, 500.5f, 1, true},  {{400, 300}, -400.5f, 1, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(palvo::battle::IsShotOffField(c.centre, {0.0f, 0.0f, c.z}, c.age), c.gone)
            << c.centre.x << "," << c.centre.y << " z " << c.z << " age " << c.age;
}

}  // namespace
}  // namespace charatest
