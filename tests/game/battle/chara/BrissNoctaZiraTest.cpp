// Briss, Nocta and Zira in the sandbox: who hides from the party's attacks and what still hits them, Briss's laser
// and rings, Nocta's arms and spray, and Zira's choice of whom to buff, its buffs and its ring.
#include <cmath>

#include "game/battle/BattleKeys.h"
#include "game/battle/chara/Briss.h"
#include "game/battle/chara/BrissShot2Bullet.h"
#include "game/battle/chara/CharaMath.h"
#include "game/battle/chara/Nocta.h"
#include "game/battle/chara/NoctaShot1Bullet.h"
#include "game/battle/chara/NoctaShot2Bullet.h"
#include "game/battle/chara/Zira.h"
#include "game/battle/chara/ZiraShot1Bullet.h"
#include "game/battle/interface/AbnormalStatusMassage.h"
#include "game/data/StatusId.h"
#include "game/object/GameObjectKeys.h"
#include "tests/game/battle/chara/NamedFoeTest.h"

namespace charatest {

// A party member's shot, for the hits on a hidden Briss.
class PartyShot final : public palvo::BulletBase {
public:
    PartyShot() : BulletBase(palvo::kKindPlayerBullet, palvo::kUpdateKeyPlayerBullet, palvo::kDrawKeyPlayerBullet) {}
    static void LoadResources() {}
    static void ReleaseResources() {}
};

namespace {

using namespace palvo::battle;
namespace st = palvo::status;

using BrissTest = NamedFoeTest<Briss, palvo::chara::BRISS>;
using NoctaTest = NamedFoeTest<Nocta, palvo::chara::NOCTA>;
using ZiraTest = NamedFoeTest<Zira, palvo::chara::ZIRA>;

// ---- hiding ----

class HidingTest : public CharaTest {};

TEST_F(HidingTest, WhoHidesAndWhatStillHitsIt) {
    enum class Who { Briss, Nocta, Zira };
    kovolib::ObjectManager::Instance().Reserve<PartyShot>(4);
    for (Who who : {Who::Briss, Who::Nocta, Who::Zira}) {
        for (bool brissThere : {false, true}) {
            if (who == Who::Briss && !brissThere) continue;  // Briss is always among the enemies with itself
            for (bool spell : {false, true}) {
                for (bool shotHit : {false, true}) {
                    ClearObjects();
                    const char* name = who == Who::Briss ? "Briss" : who == Who::Nocta ? "Nocta" : "Zira";
                    SCOPED_TRACE(testing::Message() << name << " briss " << brissThere << " spell " << spell
                                                    << " shot " << shotHit);
                    Enemy* foe = nullptr;
                    if (who == Who::Briss) foe = MakeFoe<Briss>(FoeRecord(palvo::chara::BRISS, 500));
                    if (who == Who::Nocta) foe = MakeFoe<Nocta>(FoeRecord(palvo::chara::NOCTA, 500));
                    if (who == Who::Zira) foe = MakeFoe<Zira>(FoeRecord(palvo::chara::ZIRA, 500));
                    ASSERT_NE(foe, nullptr);
                    board.SetEnemy(1, nullptr);
                    if (brissThere && who != Who::Briss) {
                        ASSERT_NE(MakeFoe<Briss>(FoeRecord(palvo::chara::BRISS), 1), nullptr);
                    }
                    BattleUnit* member = MakeStandIn(true, 0);
                    board.SetState(spell ? BattleBoard::State::SpellRunning : BattleBoard::State::AttackWindow);

                    foe->BeginDefend();
                    const bool hides = who == Who::Briss ? !spell : brissThere;
                    const bool outOfTests = who != Who::Briss && brissThere;
                    EXPECT_EQ(foe->GetBodyFade() <= 1.0f, hides);
                    EXPECT_EQ((foe->GetCollisionState() & kCollisionPaused) != 0, outOfTests);
                    Frames(3);  // the fade is under way

                    // Out of the hit tests nothing reaches it; a hidden Briss takes only a member's shot.
                    const int32_t hp = foe->GetStatusRecord().hp;
                    if (!outOfTests) {
                        if (shotHit) {
                            PartyShot* shot = Make<PartyShot>(member);
                            ASSERT_NE(shot, nullptr);
                            foe->OnHit(shot);
                        } else {
                            foe->OnHit(member);
                        }
                    }
                    const bool hurt = !outOfTests && (who != Who::Briss || !hides || shotHit);
                    EXPECT_EQ(foe->GetStatusRecord().hp < hp, hurt);
                    if (who == Who::Briss && hides && shotHit) {
                        EXPECT_GE(foe->GetBodyFade(), 2.0f);  // revealed
                    }

                    // After the attack every one of them shows again and can be hit.
                    foe->CheckAlive();
                    EXPECT_EQ(foe->GetCollisionState() & kCollisionPaused, 0u);
                    if (hides) {
                        EXPECT_GE(foe->GetBodyFade(), 2.0f);
                    }
                }
            }
        }
    }
}

// ---- Briss ----

TEST_F(BrissTest, LaserWarnsFirstThenHoldsItsBeamNinetyFrames) {
    StartRow(0);
    EXPECT_FLOAT_EQ(foe->GetDamageMultiplier(), 0.3f);
    ASSERT_GE(FramesUntil([&] { return foe->laser() != nullptr; }, 100), 0);
    EXPECT_EQ(lives.Made("eff_vessa_laser"), 1);  // the warning came before the beam
    EXPECT_TRUE(foe->warningEffect());
    EXPECT_EQ(foe->attackCounter(), 2);  // 1 when made, counted in the same update
    // The timer passes 90 in the 89th update after the one that made the beam.
    EXPECT_EQ(FramesUntil([&] { return foe->laserFinished(); }, 200), 89);
    EXPECT_GE(FramesUntil([&] { return foe->IsInState(&BattleUnit::StateIdle); }, 100), 0);
    EXPECT_EQ(lives.Made("eff_vessa_laser"), 1);
}

TEST_F(BrissTest, LaserWithoutItsWarningEffectStillEnds) {
    lives.refuse = true;
    StartRow(1);
    EXPECT_GE(FramesUntil([&] { return foe->IsInState(&BattleUnit::StateIdle); }, 300), 0);
    EXPECT_FALSE(foe->warningEffect());
    lives.refuse = false;
}

TEST_F(BrissTest, FourRingsOfThirtySevenSpinningShots) {
    StartRow(3);
    EXPECT_FLOAT_EQ(foe->GetDamageMultiplier(), 0.2f);
    EXPECT_FALSE(foe->IsWholePartyAttack());
    ASSERT_NE(foe->GetTarget(), nullptr);
    foe->GetTarget()->SetPosition(foe->GetTarget()->GetPosition() + kovolib::Vec3(0.0f, 0.0f, 150.0f));
    int made = 0;
    EXPECT_GE(RunAttack<BrissShot2Bullet>([&](const BrissShot2Bullet& s) {
        ++made;
        const float flat = std::hypot(s.GetVelocity().x, s.GetVelocity().y);
        EXPECT_GE(flat, 6.0f - 1e-3f);
        EXPECT_LE(flat, 7.0f + 1e-3f);
        // Toward the target's depth at 6.5 times the depth share of the way from the ring's origin to it.
        const BattleUnit* target = foe->GetTarget();
        ASSERT_NE(target, nullptr);
        const kovolib::Vec3 origin = s.GetPosition() - s.GetVelocity() * static_cast<float>(s.GetAge());
        const kovolib::Vec3 d = (target->GetPosition() - origin).Normalized();
        EXPECT_GT(d.z, 0.1f);
        EXPECT_NEAR(s.GetVelocity().z, 6.5f * d.z, 1e-3f);
    }), 0);
    EXPECT_EQ(made, 4 * Briss::kRingShots);
    EXPECT_EQ(foe->shotsLeft(), 0);
}

// ---- Nocta ----

TEST_F(NoctaTest, SpiralArmsAndSprayVolleys) {
    StartRow(0);
    EXPECT_FLOAT_EQ(foe->GetDamageMultiplier(), 0.5f);
    int arms = 0;
    EXPECT_GE(RunAttack<NoctaShot1Bullet>([&](const NoctaShot1Bullet& s) {
        ++arms;
        EXPECT_EQ(s.GetSpeed(), 4.0f);
    }), 0);
    EXPECT_EQ(arms, Nocta::kArmShots);

    StartRow(3);
    EXPECT_TRUE(foe->IsWholePartyAttack());
    EXPECT_EQ(foe->GetMotion(), 8);
    std::vector<float> firstAngles;
    int spray = 0;
    const int frames = RunAttack<NoctaShot2Bullet>([&](const NoctaShot2Bullet& s) {
        if (spray++ % Nocta::kSprayShots == 0) {
            const kovolib::Vec3& v = s.GetVelocity();
            firstAngles.push_back(kovolib::Vec2(v.x, v.y).Angle() * kRadToDeg);
        }
    });
    EXPECT_GE(frames, 0);
    EXPECT_EQ(spray, 18 * Nocta::kSprayShots);
    ASSERT_EQ(firstAngles.size(), 18u);
    // One volley a frame (the frame carries its event throughout), each 20 degrees back from the last.
    for (size_t i = 1; i < firstAngles.size(); ++i)
        EXPECT_NEAR(std::fmod(firstAngles[i - 1] - firstAngles[i] + 360.0f, 360.0f), 20.0f, 0.1f) << i;
    EXPECT_EQ(foe->shotsLeft(), 0);
}

// ---- Zira ----

class ZiraChoiceTest : public ZiraTest {
protected:
    void SetUp() override {
        ZiraTest::SetUp();
        ally = MakeStandIn(false, 1);
        ASSERT_NE(ally, nullptr);
    }
    battletest::TestUnit* ally = nullptr;
};

TEST_F(ZiraChoiceTest, BuffsAnEnemyWithoutItItselfIncludedElseFallsBackToTheRing) {
    // Slots 2 and 3 are empty; the draws skip them.
    SeedForDraws({{5, 0}, {4, 2}, {4, 3}, {4, 1}});
    EXPECT_EQ(foe->ChooseTarget(false), 1);
    EXPECT_EQ(foe->GetTarget(), ally);
    EXPECT_EQ(foe->buffStatus(), st::MENTAL_UP);
    EXPECT_FLOAT_EQ(foe->GetDamageMultiplier(), 0.0f);

    SeedForDraws({{5, 2}, {4, 0}});
    EXPECT_EQ(foe->ChooseTarget(false), 0);
    EXPECT_EQ(foe->GetTarget(), foe);  // itself
    EXPECT_EQ(foe->buffStatus(), st::MAGIC_UP);

    // The ally already has the buff: never chosen while its counter runs.
    ally->GetStatusRecord().status[st::MAGIC_UP] = 2;
    SeedForDraws({{5, 3}, {4, 1}, {4, 0}});
    EXPECT_EQ(foe->ChooseTarget(false), 0);

    // Everyone has it: ten tries fail and the ring goes at a party member instead.
    foe->GetStatusRecord().status[st::MAGIC_UP] = 3;
    SeedForDraws({{5, 2}});
    const int32_t slot = foe->ChooseTarget(false);
    ASSERT_GE(slot, 0);
    ASSERT_LT(slot, 3);  // slot 3 goes to slot 0
    EXPECT_EQ(foe->GetTarget(), party[slot]);
    EXPECT_FLOAT_EQ(foe->GetDamageMultiplier(), 0.6f);
    EXPECT_TRUE(foe->IsWholePartyAttack());
    EXPECT_EQ(foe->statusBits(), 0u);

    // A target-only call takes a party member and starts nothing.
    foe->AttackBegin1();
    SeedForDraws({{4, 3}});
    EXPECT_EQ(foe->ChooseTarget(true), 0);  // slot 3 goes to slot 0 as for any enemy
    EXPECT_EQ(foe->buffStatus(), st::MENTAL_UP);
}

TEST_F(ZiraChoiceTest, BuffLandsOnceWithItsEffectAndEndsEvenWithoutIt) {
    for (bool effects : {true, false}) {
        SCOPED_TRACE(effects ? "with the effect" : "without it");
        ally->GetStatusRecord().status[st::MENTAL_UP] = 0;
        lives.refuse = !effects;
        SeedForDraws({{5, 0}, {4, 1}});
        ASSERT_TRUE(foe->StartAttack(false, nullptr, 0));
        foe->ResetAttacks();
        foe->ChooseTarget(false);
        const int made = lives.Made("eff_dffup_st_00");
        const int frames = FramesUntil([&] { return foe->IsInState(&BattleUnit::StateIdle); }, 400);
        lives.refuse = false;
        EXPECT_GE(frames, 110);
        EXPECT_LT(frames, 110 + 40);
        EXPECT_EQ(ally->GetStatusRecord().status[st::MENTAL_UP], 3);
        EXPECT_EQ(lives.Made("eff_dffup_st_00") - made, effects ? 1 : 0);
        EXPECT_GE(Alive<AbnormalStatusMassage>(), 1);
    }
}

TEST_F(ZiraTest, RingOfThirtySevenFlatShots) {
    StartRow(Zira::kRingRow, true);
    int made = 0;
    EXPECT_GE(RunAttack<ZiraShot1Bullet>([&](const ZiraShot1Bullet& s) {
        ++made;
        EXPECT_EQ(s.GetVelocity().y, 0.0f);
        EXPECT_NEAR(s.GetVelocity().Length(), 5.0f, 1e-3f);
    }), 0);
    EXPECT_EQ(made, 37);
}

}  // namespace
}  // namespace charatest
