// Drusa in the sandbox: the attack table by level, the converging ring (volleys, stop and hold), the fairy bits
// (look and lifetime), the guard beside Briss, the card's snake chains (timeline, steering, following, unlinking)
// and its end.
#include <cmath>
#include <map>
#include <set>
#include <tuple>

#include "game/battle/chara/Drusa.h"
#include "game/battle/chara/DrusaBit.h"
#include "game/battle/chara/DrusaShot01Bullet.h"
#include "game/battle/chara/DrusaShot02Bullet.h"
#include "game/battle/chara/DrusaShot04Bullet.h"
#include "game/battle/enemy/EnemyGeneralBullet.h"
#include "tests/game/battle/chara/CharaTestSupport.h"
#include "tests/game/battle/chara/ExtraMotionFiles.h"

namespace charatest {
namespace {

using palvo::battle::BattleUnit;
using palvo::battle::Drusa;
using palvo::battle::DrusaBit;
using palvo::battle::DrusaShot01Bullet;
using palvo::battle::DrusaShot02Bullet;
using palvo::battle::DrusaShot04Bullet;
using palvo::battle::Enemy;
using palvo::battle::EnemyGeneralBullet;

// SHOT01 (the rings) 72 frames; SHOT02 (the fans) a fire event at tick 2; SHOT03 (the bits) fire events of subs
// 0 and 5 at tick 2.
MotionPlan DrusaMotions() {
    MotionPlan p;
    p[0] = {{10, 0}, {10, 0}};
    p[7] = {{12, 0}, {50, 4}, {10, 6}};
    p[8] = {{12, 0}, {20, 3, {Event(3, 0, 2)}}, {10, 6}};
    p[9] = {{12, 0}, {20, 3, {Event(3, 0, 2), Event(3, 5, 2)}}, {10, 6}};
    p[10] = {{10, 0}, {20, 6}};
    return p;
}

class DrusaTest : public CharaTest {
protected:
    void SetUp() override {
        CharaTest::SetUp();
        ASSERT_TRUE(files.Mount({{palvo::chara::DRUSA, DrusaMotions()}}));
        drusa = MakeFoe<Drusa>(FoeRecord(palvo::chara::DRUSA, 2000, 1));
        ASSERT_NE(drusa, nullptr);
        for (int32_t slot = 0; slot < 4; ++slot) party[slot] = MakeStandIn(true, slot);
        board.SetTargetedMember(0);
        drusa->SetTarget(party[0]);
    }
    // Drusa rebuilt at the level, then the row started (target slot 0).
    void StartRow(int32_t level, uint32_t row) {
        palvo::StatusRecord r = FoeRecord(palvo::chara::DRUSA, 2000, 1);
        r.level = level;
        drusa->SetData(r, palvo::CharacterData());
        SeedForDraws({{4, 0}, {5, row}});
        drusa->ResetAttacks();
        ASSERT_TRUE(drusa->StartAttack(false, nullptr, 0));
        drusa->ChooseTarget(false);
    }
    template <class Shot>
    int CountMadeUntilIdle(int limit = 1000) {
        std::set<uint64_t> seen;
        const int frames = FramesUntil([&] {
            for (Shot* s : AliveList<Shot>()) seen.insert(s->GetEntrySerial());
            return drusa->IsInState(&BattleUnit::StateIdle);
        }, limit);
        EXPECT_GE(frames, 0);
        return static_cast<int>(seen.size());
    }
    void BeginCard() {
        drusa->setPauseForTest(0);
        drusa->SetState(&BattleUnit::StateSpellAttack);
        drusa->OnSpellPhase(1);
    }
    // A chain made by hand: a head at the point with the heading, and segments behind it.
    DrusaShot04Bullet* Head(float heading, const kovolib::Vec3& at) {
        auto* head = Make<DrusaShot04Bullet>(drusa);
        head->SetPosition(at);
        const float a = heading * 0.017453292f;
        head->SetVelocity(3.4f * std::cos(a), 3.4f * std::sin(a), 0.0f);
        head->SetUpHead(heading, party[0]);
        return head;
    }
    DrusaShot04Bullet* Behind(DrusaShot04Bullet* leader) {
        auto* s = Make<DrusaShot04Bullet>(drusa);
        s->SetPosition(leader->GetPosition());
        s->SetVelocity(leader->GetVelocity());
        s->SetUpFollower(leader, party[0]);
        return s;
    }

    ExtraMotionFiles files;
    Drusa* drusa = nullptr;
    battletest::TestUnit* party[4] = {};
};

TEST_F(DrusaTest, LevelChoosesTheTable) {
    struct Case {
        int32_t level;
        uint32_t row;
        int32_t motion;
        float multiplier;
        bool wholeParty;
    };
    const Case cases[] = {
        {10, 0, 7, 0.05f, false}, {10, 2, 7, 0.05f, false}, {10, 3, 8, 0.5f, true},  {10, 4, 8, 0.5f, true},
        {11, 0, 9, 0.1f, false},  {11, 1, 9, 0.1f, false},  {11, 2, 7, 0.1f, true},   {11, 3, 7, 0.1f, true},
        {11, 4, 8, 0.5f, true},
    };
    for (const Case& c : cases) {
        StartRow(c.level, c.row);
        EXPECT_EQ(drusa->GetMotion(), c.motion) << c.level << " row " << c.row;
        EXPECT_FLOAT_EQ(drusa->GetDamageMultiplier(), c.multiplier) << c.level << " row " << c.row;
        EXPECT_EQ(drusa->IsWholePartyAttack(), c.wholeParty) << c.level << " row " << c.row;
        drusa->FinishAction();
    }
}

TEST_F(DrusaTest, RingsGatherAtTheirCornersHoldAndStrike) {
    struct Case {
        int32_t level;
        uint32_t row;
        int shots;  // eleven volleys
        float cornerStep;
    };
    for (const Case& c : {Case{10, 0, 44, 90.0f}, Case{11, 2, 66, 60.0f}}) {
        StartRow(c.level, c.row);
        kovolib::Vec3 centre;
        drusa->GetCenter(centre);
        std::set<uint64_t> seen;
        int held = 0, struckAfter = -1;
        std::map<uint64_t, int> holdStart;
        int frame = 0;
        const int frames = FramesUntil([&] {
            ++frame;
            for (DrusaShot01Bullet* s : AliveList<DrusaShot01Bullet>()) {
                seen.insert(s->GetEntrySerial());
                if (s->IsHolding() && !holdStart.count(s->GetEntrySerial())) {
                    holdStart[s->GetEntrySerial()] = frame;
                    ++held;
                    // Exactly on a corner of the circle of 50 around the centre.
                    const kovolib::Vec3 d = s->GetPosition() - centre;
                    EXPECT_EQ(s->GetPosition(), s->GetStopPoint());
                    EXPECT_NEAR(std::hypot(d.x, d.y), 50.0f, 0.01f);
                    const float deg = std::atan2(d.y, d.x) * 57.295776f - 45.0f;
                    EXPECT_NEAR(std::remainder(deg, c.cornerStep), 0.0f, 0.01f);
                }
                if (s->IsStriking() && struckAfter < 0) struckAfter = frame - holdStart[s->GetEntrySerial()];
            }
            return drusa->IsInState(&BattleUnit::StateIdle);
        }, 400);
        ASSERT_GE(frames, 0);
        EXPECT_EQ(static_cast<int>(seen.size()), c.shots) << c.level;
        EXPECT_EQ(held, c.shots) << c.level;
        EXPECT_EQ(struckAfter, 45) << c.level;
        kovolib::ObjectManager::Instance().KillByKind(palvo::kKindEnemyBullet);
        Frames(2);
    }
}

TEST_F(DrusaTest, FansFireNinePerSpeedAlongTheFloor) {
    for (const auto& [level, row, shots] : {std::tuple{10, 3u, 18}, std::tuple{11, 4u, 27}}) {
        StartRow(level, row);
        EXPECT_EQ(CountMadeUntilIdle<EnemyGeneralBullet>(), shots);
        for (EnemyGeneralBullet* s : AliveList<EnemyGeneralBullet>()) {
            EXPECT_EQ(s->GetVelocity().y, 0.0f);
            EXPECT_GT(s->GetVelocity().x, 0.0f);
        }
        kovolib::ObjectManager::Instance().KillByKind(palvo::kKindEnemyBullet);
        Frames(2);
    }
}

TEST_F(DrusaTest, BitsFlyOutFireAndLeaveAfterOneHundredFrames) {
    StartRow(11, 0);
    const int madeAt = FramesUntil([] { return Alive<DrusaBit>() > 0; }, 100);
    ASSERT_GE(madeAt, 0);
    std::vector<DrusaBit*> bits = AliveList<DrusaBit>();
    ASSERT_EQ(bits.size(), 2u);
    // Sub 0 the green one up and left, sub 5 (any other) the red one up and right.
    for (DrusaBit* bit : bits) {
        EXPECT_GT(bit->GetVelocity().y, 0.0f);
        EXPECT_EQ(bit->GetVelocity().x > 0.0f, bit->GetIndex() == 1);
    }
    EXPECT_NE(bits[0]->GetIndex(), bits[1]->GetIndex());
    std::set<uint64_t> shots;
    const int lived = FramesUntil([&] {
        for (EnemyGeneralBullet* s : AliveList<EnemyGeneralBullet>()) shots.insert(s->GetEntrySerial());
        return Alive<DrusaBit>() == 0;
    }, 200);
    EXPECT_EQ(lived, 99);  // 10 flying and 90 firing updates, the first in the frame the bit is made
    EXPECT_EQ(shots.size(), 2u * 19u);  // fire ages 3..57
}

TEST_F(DrusaTest, HidesAsItGuardsOnlyBesideBriss) {
    battletest::TestUnit* other = MakeStandIn(false, 1);
    for (bool briss : {false, true}) {
        other->GetStatusRecord().charaId = briss ? palvo::chara::BRISS : palvo::chara::FAIRY;
        drusa->Reveal();
        drusa->BeginDefend();
        EXPECT_EQ((drusa->GetCollisionState() & palvo::battle::kCollisionPaused) != 0, briss);
        drusa->Hide();
        drusa->CheckAlive();
        EXPECT_EQ((drusa->GetCollisionState() & palvo::battle::kCollisionPaused) == 0, briss);
    }
}

TEST_F(DrusaTest, CardGrowsPairsOfMirroredChains) {
    BeginCard();
    EXPECT_EQ(FramesUntil([] { return Alive<DrusaShot04Bullet>() > 0; }, 100), 60);
    std::vector<DrusaShot04Bullet*> heads = AliveList<DrusaShot04Bullet>();
    ASSERT_EQ(heads.size(), 2u);
    EXPECT_FLOAT_EQ(heads[0]->GetHeading(), -heads[1]->GetHeading());
    for (const DrusaShot04Bullet* h : heads) {
        // Launched along its heading and already at its cruising speed of 4 after its first update; three times
        // the size, hit radius 13.
        EXPECT_NEAR(h->GetVelocity().Length(), 4.0f, 1e-3f);
        EXPECT_NEAR(std::atan2(h->GetVelocity().y, h->GetVelocity().x) * 57.295776f,
                    std::remainder(h->GetHeading(), 360.0f), 1e-2f);
        EXPECT_FLOAT_EQ(h->GetScale().x, 3.0f);
        EXPECT_FLOAT_EQ(h->GetHitRadius(), 13.0f);
    }
    // A segment pair every 6 frames until the counter (which the sprays share) passes 8, then 30 of rest.
    int pairs = 0;
    std::set<uint64_t> seen;
    for (DrusaShot04Bullet* h : heads) seen.insert(h->GetEntrySerial());
    for (int i = 0; i < 80 && drusa->chainTailA(); ++i) {
        Frame();
        for (DrusaShot04Bullet* s : AliveList<DrusaShot04Bullet>())
            if (seen.insert(s->GetEntrySerial()).second) ++pairs;
    }
    EXPECT_EQ(drusa->chainTailA(), nullptr);
    EXPECT_EQ(drusa->chainTimer(), 30);
    EXPECT_EQ(pairs % 2, 0);
    EXPECT_GE(pairs / 2, 1);
    EXPECT_LE(pairs / 2, 8);
    // Each chain links head to tail.
    for (DrusaShot04Bullet* h : heads) {
        int length = 0;
        for (const DrusaShot04Bullet* s = h; s; s = s->GetFollower()) ++length;
        EXPECT_EQ(length, pairs / 2 + 1);
    }
}

TEST_F(DrusaTest, CardEndsAfterNineHundredFramesKeepingItsStep) {
    BeginCard();
    const int frames = FramesUntil([&] { return drusa->IsInState(&BattleUnit::StateIdle); }, 1000);
    EXPECT_GE(frames, 899);
    EXPECT_LE(frames, 900);
    EXPECT_EQ(drusa->GetCaught(), 1000);
    EXPECT_TRUE(drusa->spellStepIs(&Enemy::SpellStep3));
    // Its shots near the hit point (the origin here) vanish in the next frame; a cleared segment takes its tail.
    Frame();
    for (DrusaShot02Bullet* shot : AliveList<DrusaShot02Bullet>()) EXPECT_GT(shot->GetPosition().Length(), 1000.0f);
    for (DrusaShot04Bullet* shot : AliveList<DrusaShot04Bullet>()) EXPECT_GT(shot->GetPosition().Length(), 1000.0f);
}

TEST_F(DrusaTest, HeadsSteerThenCurlAndSpeedUp) {
    // The target stands above the head's line: it turns left by 10 every 6 frames while under 60 frames old.
    party[0]->SetPosition({-200.0f, 300.0f, 0.0f});
    DrusaShot04Bullet* head = Head(0.0f, {-250.0f, 0.0f, 0.0f});
    std::vector<float> headings;
    for (int i = 0; i < 72; ++i) {
        Frame();
        if (head->GetAge() % 6 == 1) headings.push_back(head->GetHeading());
    }
    ASSERT_GE(headings.size(), 12u);
    EXPECT_FLOAT_EQ(headings[0], 10.0f);
    EXPECT_FLOAT_EQ(head->GetTurnStep(), headings[9] - headings[8]);
    // From age 60 on: the last step again, and one unit faster each time.
    EXPECT_FLOAT_EQ(headings[10] - headings[9], head->GetTurnStep());
    EXPECT_GT(head->GetVelocity().Length(), DrusaShot04Bullet::kCruise + 1.0f);
}

TEST_F(DrusaTest, FollowersTakeTheLeadersVelocityOfTheFrameBefore) {
    party[0]->SetPosition({-200.0f, 300.0f, 0.0f});
    DrusaShot04Bullet* head = Head(0.0f, {-250.0f, 0.0f, 0.0f});
    DrusaShot04Bullet* next = Behind(head);
    Frame();  // age 1: the head turns, the follower copies the head's velocity as it was before the turn
    EXPECT_EQ(next->GetVelocity(), head->GetSavedVelocity());
    EXPECT_NE(next->GetVelocity(), head->GetVelocity());
    Frames(5);
    EXPECT_NE(next->GetVelocity(), head->GetVelocity());
    Frame();  // age 7
    EXPECT_EQ(next->GetVelocity(), head->GetSavedVelocity());
}

TEST_F(DrusaTest, KillingASegmentTakesItsTailAHitOnlyItself) {
    DrusaShot04Bullet* head = Head(0.0f, {-250.0f, 0.0f, 0.0f});
    DrusaShot04Bullet* middle = Behind(head);
    DrusaShot04Bullet* tail = Behind(middle);
    middle->OnHit(party[0]);  // the base hit: this segment vanishes at its next update
    Frames(2);
    EXPECT_EQ(Alive<DrusaShot04Bullet>(), 2);
    EXPECT_EQ(head->GetFollower(), nullptr);
    const kovolib::Vec3 v = tail->GetVelocity();
    Frames(6);
    EXPECT_EQ(tail->GetVelocity(), v);  // no leader: it flies straight on
    // A link to a segment that has gone reaches nothing of the shot its slot is handed out for next.
    DrusaShot04Bullet* second = Behind(head);
    second->OnHit(party[0]);
    Frames(2);
    DrusaShot04Bullet* reused = Make<DrusaShot04Bullet>(drusa);
    ASSERT_NE(reused, nullptr);
    head->Kill();
    EXPECT_EQ(reused->GetFlags() & kovolib::kFlagDead, 0u);
    // Killing a head takes its whole chain.
    DrusaShot04Bullet* chain = Head(0.0f, {-250.0f, 0.0f, 0.0f});
    DrusaShot04Bullet* link = Behind(Behind(chain));
    chain->Kill();
    EXPECT_NE(link->GetFlags() & kovolib::kFlagDead, 0u);
}

}  // namespace
// A ring attack whose motion ends inside the firing span (state timers 30 to 60, every third) still fires on the
// frame the motion wraps, and no more after it: its volleys are the multiples of 3 from 30 up to that frame's
// timer. Motions of 44, 45 and 46 frames put the wrap on each remainder.
class DrusaWrapTest : public CharaTest {};

TEST_F(DrusaWrapTest, TheRingFiresOnTheFrameItsMotionWraps) {
    for (int length : {44, 45, 46}) {
        SCOPED_TRACE(length);
        MotionPlan plan = DrusaMotions();
        plan[7] = {{12, 0}, {length - 22, 4}, {10, 6}};
        ExtraMotionFiles files;
        ASSERT_TRUE(files.Mount({{palvo::chara::DRUSA, plan}}));
        palvo::StatusRecord r = FoeRecord(palvo::chara::DRUSA, 2000, 1);
        r.level = 10;
        Drusa* drusa = MakeFoe<Drusa>(r);
        ASSERT_NE(drusa, nullptr);
        BattleUnit* member = MakeStandIn(true, 0);
        board.SetTargetedMember(0);
        drusa->SetTarget(member);
        SeedForDraws({{4, 0}, {5, 0}});
        drusa->ResetAttacks();
        ASSERT_TRUE(drusa->StartAttack(false, nullptr, 0));
        drusa->ChooseTarget(false);
        std::set<uint64_t> seen;
        std::set<int32_t> volleys;  // state timers of the frames that fired
        int32_t wrappedAt = -1;
        const int frames = FramesUntil([&] {
            for (DrusaShot01Bullet* s : AliveList<DrusaShot01Bullet>())
                if (seen.insert(s->GetEntrySerial()).second) volleys.insert(drusa->GetFrameCounter());
            if (wrappedAt < 0 && drusa->GetMotion() == 0) wrappedAt = drusa->GetFrameCounter();
            return drusa->IsInState(&BattleUnit::StateIdle);
        }, 400);
        ASSERT_GE(frames, 0);
        ASSERT_GE(wrappedAt, 30);
        ASSERT_LE(wrappedAt, 60);
        std::set<int32_t> expected;
        for (int32_t t = 30; t <= wrappedAt; t += 3) expected.insert(t);
        EXPECT_EQ(volleys, expected) << "wrapped at " << wrappedAt;
        EXPECT_EQ(static_cast<int>(seen.size()), 4 * static_cast<int>(expected.size()));
        ClearObjects();
    }
}

}  // namespace charatest
