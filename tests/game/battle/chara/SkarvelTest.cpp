// Skarvel in the sandbox: its four orbiting bits, the shots of each burst (39 radial, 14 at the party), a burst
// that ignores a restart, the end of an attack, the empty card that ends at once, and the bits dying with it.
#include <cmath>
#include <set>

#include "game/battle/chara/Skarvel.h"
#include "game/battle/chara/SkarvelBit.h"
#include "game/battle/enemy/EnemyGeneralBullet.h"
#include "tests/game/battle/chara/CharaTestSupport.h"
#include "tests/game/battle/chara/ExtraMotionFiles.h"

namespace charatest {
namespace {

using palvo::battle::BattleUnit;
using palvo::battle::Enemy;
using palvo::battle::EnemyGeneralBullet;
using palvo::battle::Skarvel;
using palvo::battle::SkarvelBit;

// SHOT01: a wind-up of 12, a firing frame of 30 with a fire event at tick 2, closing frames.
MotionPlan SkarvelMotions() {
    MotionPlan p;
    p[0] = {{10, 0}, {10, 0}};
    p[7] = {{12, 0}, {30, 3, {Event(3, 0, 2)}}, {10, 6}};
    p[10] = {{10, 0}, {20, 6}};
    return p;
}

class SkarvelTest : public CharaTest {
protected:
    void SetUp() override {
        CharaTest::SetUp();
        ASSERT_TRUE(files.Mount({{palvo::chara::SKARVEL, SkarvelMotions()}}));
        skarvel = MakeFoe<Skarvel>(FoeRecord(palvo::chara::SKARVEL, 2000, 2));
        ASSERT_NE(skarvel, nullptr);
        for (int32_t slot = 0; slot < 4; ++slot) party[slot] = MakeStandIn(true, slot);
        board.SetTargetedMember(0);
        skarvel->SetTarget(party[0]);
    }
    // Shots made by each bit (by the bit nearest each new shot's start) until Skarvel is idle.
    std::vector<int> ShotsPerBitUntilIdle() {
        std::set<uint64_t> seen;
        std::vector<int> perBit(4, 0);
        FramesUntil([&] {
            for (EnemyGeneralBullet* s : AliveList<EnemyGeneralBullet>()) {
                if (!seen.insert(s->GetEntrySerial()).second) continue;
                int best = 0;
                for (int i = 1; i < 4; ++i)
                    if (s->GetPosition().Distance(bitAt[i]) < s->GetPosition().Distance(bitAt[best])) best = i;
                ++perBit[best];
            }
            for (int i = 0; i < 4; ++i)
                if (skarvel->bit(i)) bitAt[i] = skarvel->bit(i)->GetPosition();
            return skarvel->IsInState(&BattleUnit::StateIdle);
        }, 1000);
        return perBit;
    }

    ExtraMotionFiles files;
    Skarvel* skarvel = nullptr;
    battletest::TestUnit* party[4] = {};
    kovolib::Vec3 bitAt[4];
};

TEST_F(SkarvelTest, FourBitsCircleAQuarterTurnApart) {
    for (int i = 0; i < 4; ++i) {
        ASSERT_NE(skarvel->bit(i), nullptr);
        EXPECT_NEAR(skarvel->bit(i)->GetAngle(), i * 1.5707964f, 1e-6f);
    }
    Frame();
    kovolib::Vec3 c;
    skarvel->GetCenter(c);
    for (int i = 0; i < 4; ++i) {
        const kovolib::Vec3 d = skarvel->bit(i)->GetPosition() - c;
        EXPECT_NEAR(std::hypot(d.x, d.y), 50.0f, 0.01f);
        EXPECT_FLOAT_EQ(d.z, -10.0f);
    }
    Frames(179);  // one turn in 180 frames
    EXPECT_NEAR(std::remainder(skarvel->bit(0)->GetAngle(), 6.2831855f), 0.0f, 0.01f);
}

TEST_F(SkarvelTest, BurstsFireThirtyNineOrFourteenShotsPerBit) {
    struct Case {
        uint32_t row;
        int perBit;
        bool wholeParty;
    };
    for (const Case& c : {Case{0, 39, false}, Case{2, 39, false}, Case{3, 14, true}, Case{4, 14, true}}) {
        SeedForDraws({{4, 0}, {5, c.row}});
        skarvel->ResetAttacks();
        ASSERT_TRUE(skarvel->StartAttack(false, nullptr, 0));
        skarvel->ChooseTarget(false);
        EXPECT_EQ(skarvel->IsWholePartyAttack(), c.wholeParty);
        for (int i = 0; i < 4; ++i) bitAt[i] = skarvel->bit(i)->GetPosition();
        EXPECT_EQ(ShotsPerBitUntilIdle(), std::vector<int>(4, c.perBit)) << c.row;
        for (int i = 0; i < 4; ++i) EXPECT_TRUE(skarvel->bit(i)->IsIdle());
        kovolib::ObjectManager::Instance().KillByKind(palvo::kKindEnemyBullet);
        Frames(2);
    }
}

TEST_F(SkarvelTest, ABurstIgnoresARestart) {
    SkarvelBit* bit = skarvel->bit(2);
    EXPECT_TRUE(bit->StartRadialBurst(party[0]));
    Frames(50);
    EXPECT_FALSE(bit->StartRadialBurst(party[1]));
    EXPECT_FALSE(bit->StartPartyBurst(party[1]));
    EXPECT_EQ(bit->GetAge(), 50);
    Frames(70);
    EXPECT_TRUE(bit->IsIdle());
    EXPECT_TRUE(bit->StartPartyBurst(party[1]));
}

TEST_F(SkarvelTest, PartyBurstAimsAtTheSlotsAndTheTarget) {
    party[0]->SetPosition({300.0f, 0.0f, 200.0f});  // far from the point of slot 0
    kovolib::Vec3 from[4];
    for (int i = 0; i < 4; ++i) skarvel->bit(i)->StartPartyBurst(party[0]);
    Frames(5);
    for (int i = 0; i < 4; ++i) from[i] = skarvel->bit(i)->GetPosition();
    Frame();  // age 6: one shot each, from where the bit stood
    const kovolib::Vec3 aims[4] = {{80, 0, 0}, {150, 0, 80}, {150, 0, -80}, {300, 0, 200}};
    const std::vector<EnemyGeneralBullet*> shots = AliveList<EnemyGeneralBullet>();
    ASSERT_EQ(shots.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        const EnemyGeneralBullet* shot = shots[0];
        for (const EnemyGeneralBullet* s : shots)
            if (s->GetPosition().Distance(from[i]) < shot->GetPosition().Distance(from[i])) shot = s;
        const kovolib::Vec3 v = shot->GetVelocity();
        EXPECT_NEAR(v.Length(), 6.0f, 0.01f) << i;
        // Along the floor it heads at the aim; its height is only scattered upward.
        const kovolib::Vec3 d = aims[i] - from[i];
        EXPECT_NEAR(std::atan2(v.z, v.x), std::atan2(d.z, d.x), 0.01f) << i;
        EXPECT_GE(v.y, d.y / std::hypot(d.x, d.z) * std::hypot(v.x, v.z) - 0.01f) << i;
    }
}

TEST_F(SkarvelTest, EmptyCardsEndAtOnce) {
    for (void (Enemy::*step)() : {&Enemy::SpellStep1, &Enemy::SpellStep2, &Enemy::SpellStep3}) {
        skarvel->SetState(&BattleUnit::StateSpellAttack);
        (skarvel->*step)();
        EXPECT_TRUE(skarvel->IsInState(&BattleUnit::StateIdle));
        EXPECT_EQ(skarvel->GetCaught(), 1000);
    }
}

TEST_F(SkarvelTest, BitsDieWithSkarvel) {
    EXPECT_EQ(Alive<SkarvelBit>(), 4);
    skarvel->Kill();
    EXPECT_EQ(Alive<SkarvelBit>(), 0);
    Frames(2);
    EXPECT_EQ(Alive<SkarvelBit>(), 0);
}

}  // namespace
}  // namespace charatest
