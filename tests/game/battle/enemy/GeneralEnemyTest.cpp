// The general enemy's attack kinds: the handlers each code chooses (unknown codes end their attack at once),
// what each begin sets, the shots each family fires from the firing frame of its motion, the homing pairs of
// family 110, and the support kinds that raise the enemies' or lower the members' stats once per attack.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "effects/EffectPlayer.h"
#include "engine/scene/ObjectFactory.h"
#include "game/battle/enemy/DummyEnemy.h"
#include "game/battle/enemy/EnemyGeneralBullet.h"
#include "game/battle/enemy/GeneralEnemy.h"
#include "game/battle/interface/AbnormalStatusMassage.h"
#include "tests/game/battle/enemy/EnemyTestSupport.h"

namespace palvo::battle {
namespace {

using enemytest::EnemyRecord;
using enemytest::MotionSet;
using enemytest::TestEnemy;
using enemytest::TestMember;
using Params = GeneralEnemyAttackParams;
using namespace palvo::status;

// Fixture for the general enemy alone: it builds enemies whose attack code the test picks, puts
// one party member on the board to be aimed at, and finds shots by walking their pool, so a test
// can check what was fired without any collision or damage.
class GeneralEnemyTest : public enemytest::EnemyTest {
protected:
    void SetUp() override {
        // The base set-up has to come first: it reserves the pools and installs the board that
        // MakeMember fills. Without the member an attack that aims would have no target in the
        // party.
        EnemyTest::SetUp();
        member = MakeMember(0);
        ASSERT_NE(member, nullptr);
    }
    // A general enemy whose five rows all carry the code, with the test motions.
    GeneralEnemy* MakeGeneral(int32_t code, int32_t slot = 0, const MotionSet& set = enemytest::TestMotions()) {
        StatusRecord r = EnemyRecord(chara::FAIRY);
        // With the same code in every row it does not matter which row an attack uses, so the
        // expected shots and frame counts stay fixed.
        for (int32_t row = 0; row < Enemy::kAttackRows; ++row) r.SetEnemyWord(kEnemyWordAttackKind + row, code);
        GeneralEnemy* enemy = MakeEnemy<GeneralEnemy>(r, slot);
        // The table goes in after MakeEnemy has given the enemy its record, so the attack runs on
        // the test motions, whose frame lengths the expected counts are worked out from.
        if (enemy) enemy->SetMotionTable(set.motions, kBattleMotionCount, set.frames.data());
        return enemy;
    }
    // Starts an attack as the controller does and runs it back to idle; the frames it took (-1: never).
    int RunAttack(GeneralEnemy* enemy, int* shots = nullptr) {
        // The order is the controller's: the attack is started first, then a target is chosen, and
        // only then do frames run. The result counts updates from 1, so an enemy found idle after
        // the first Frame() would give 1.
        EXPECT_TRUE(enemy->StartAttack(true, nullptr, 0));
        enemy->ChooseTarget(false);
        for (int frame = 1; frame <= 400; ++frame) {
            Frame();
            // Asked for on each frame, even when the caller wants no total, so that shots of this
            // attack are not left over to be counted in a later one. The count is taken before the
            // idle check, so shots of the last frame are included.
            const int made = NewShots();
            if (shots) *shots += made;
            if (enemy->IsInState(&BattleUnit::StateIdle)) return frame;
        }
        return -1;
    }
    // Walks every slot of the pool, in slot order and not in order of creation. A slot counts when
    // it holds an object with a nonzero entry serial that is not flagged dead; a killed shot can
    // still sit in its slot until a frame has passed.
    static std::vector<EnemyGeneralBullet*> LiveShots() {
        std::vector<EnemyGeneralBullet*> shots;
        const auto& pool = kovolib::ObjectFactory<EnemyGeneralBullet>::Instance();
        for (uint32_t i = 0; i < pool.capacity(); ++i) {
            EnemyGeneralBullet* s = pool.ObjectAt(i);
            if (s && s->GetEntrySerial() != 0 && (s->GetFlags() & kovolib::kFlagDead) == 0) shots.push_back(s);
        }
        return shots;
    }

    // The shots not seen before, in the order they were made.
    std::vector<EnemyGeneralBullet*> FreshShots() {
        // Keeps what it has returned in seen_, by entry serial and not by pointer, because a pool
        // slot can later hold a different shot. Call it after each frame: a shot that is made and
        // gone between two calls is missed.
        std::vector<EnemyGeneralBullet*> fresh;
        for (EnemyGeneralBullet* s : LiveShots())
            if (seen_.insert(s->GetEntrySerial()).second) fresh.push_back(s);
        // Slot order says nothing about firing order, so the shots are sorted by serial, which
        // grows with each creation. The fan test relies on this to match shot k with angle k.
        std::sort(fresh.begin(), fresh.end(),
                  [](const auto* a, const auto* b) { return a->GetEntrySerial() < b->GetEntrySerial(); });
        return fresh;
    }

    TestMember* member = nullptr;
    // Serials already handed out by FreshShots. It is not cleared between the cases of a test, so
    // shots of an earlier enemy cannot turn up in a later case's volley.
    std::set<uint64_t> seen_;
};

// A code below 1000 splits into a family (code / 10), which gives begin and update, and a variant
// (code % 10). So 114 shares its variant handler with 4 but not its begin with 0.
TEST_F(GeneralEnemyTest, CodesChooseTheirHandlersAndUnknownCodesGetNoneButAVariant) {
    Params::Handler zero[Params::kSlots], four[Params::kSlots], row[Params::kSlots];
    ASSERT_TRUE(Params::HandlersFor(0, zero));
    ASSERT_TRUE(Params::HandlersFor(4, four));
    EXPECT_EQ(zero[Params::kBegin], four[Params::kBegin]) << "codes 0 to 4 are family 0";
    EXPECT_EQ(zero[Params::kUpdate], four[Params::kUpdate]);
    EXPECT_NE(zero[Params::kVariant], four[Params::kVariant]);
    ASSERT_TRUE(Params::HandlersFor(114, row));
    EXPECT_NE(row[Params::kBegin], zero[Params::kBegin]);
    EXPECT_EQ(row[Params::kVariant], four[Params::kVariant]);

    struct Case {
        int32_t code;
        bool known, begin, variant, update;
    };
    // The one array row serves every case, and 45 comes right after the fully filled 1031, so
    // unknown codes must overwrite the slots with null. Code 120 has no family 12 but a valid last
    // digit 0, so its variant alone is set; 45 and 7 fail on the digit, 1002 and 1040 lie outside
    // the support kinds.
    const Case cases[] = {
        {1000, true, true, true, true},    {1031, true, true, true, true},   {45, false, false, false, false},
        {120, false, false, true, false},  {7, false, false, false, false},   {-1, false, false, false, false},
        {999, false, false, false, false}, {1002, false, false, false, false}, {1040, false, false, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Params::HandlersFor(c.code, row), c.known) << c.code;
        EXPECT_EQ(row[Params::kBegin] != nullptr, c.begin) << c.code;
        EXPECT_EQ(row[Params::kVariant] != nullptr, c.variant) << c.code;
        EXPECT_EQ(row[Params::kUpdate] != nullptr, c.update) << c.code;
    }
}

TEST_F(GeneralEnemyTest, ARowOfAnUnknownCodeIsLoggedOnceAndEndsItsAttackAtOnce) {
    StatusRecord r = EnemyRecord(chara::FAIRY);
    // Rows 0, 2 and 4 carry unknown codes and rows 1 and 3 known ones, so the three log entries
    // expected below are one for each bad row.
    const int32_t codes[] = {45, 0, 120, 1000, 7};
    for (int32_t row = 0; row < Enemy::kAttackRows; ++row) r.SetEnemyWord(kEnemyWordAttackKind + row, codes[row]);
    GeneralEnemy* enemy = MakeEnemy<GeneralEnemy>(r);
    ASSERT_NE(enemy, nullptr);
    size_t logged = 0;
    for (size_t at = Log().find("Enemy Attack Kind Err"); at != std::string::npos;
         at = Log().find("Enemy Attack Kind Err", at + 1))
        ++logged;
    EXPECT_EQ(logged, 3u) << Log();
    EXPECT_NE(Log().find("code 120"), std::string::npos);
    // HandlersFor leaves the update slot null for these codes; the enemy puts EndAtOnce there
    // instead, so that an attack on such a row still finishes and the turn can go on.
    for (int32_t row : {0, 2, 4})
        EXPECT_EQ(enemy->handler(row, Params::kUpdate), &Params::EndAtOnce) << "row " << row;
    EXPECT_EQ(enemy->handler(2, Params::kBegin), nullptr);
    EXPECT_NE(enemy->handler(2, Params::kVariant), nullptr);

    enemy->StartAttack(true, nullptr, 0);
    // The numbered steps count from 1, so AttackBegin3 and AttackUpdate3 run row 2 with code 120.
    // They are called directly to fix the row. The begin handler is null there, so this step must
    // cope with a missing one.
    enemy->AttackBegin3();
    enemy->AttackUpdate3();
    EXPECT_TRUE(enemy->IsInState(&BattleUnit::StateAttackFinished));
    EXPECT_EQ(enemy->GetMotion(), kMotionIdle);
    Frame();
    EXPECT_TRUE(enemy->IsInState(&BattleUnit::StateIdle));
}

TEST_F(GeneralEnemyTest, EachBeginSetsItsCounterMultiplierPartyStatusesAndColour) {
    struct Case {
        int32_t code;
        int32_t counter;
        float multiplier;
        bool wholeParty;
        uint32_t bits;
        int32_t turns;
        float colour[4];
        EFFECT_ID effect;
    };
    // The tens choose counter, multiplier and whole-party flag, the last digit status, turns and
    // colour: 33 takes 78 and 0.58 from family 30, and DALL for 5 turns in blue from variant 3.
    // For the support codes the last digit also chooses the effect. A counter of -1 means it is
    // not compared.
    const Case cases[] = {
        {0, 15, 0.18f, false, 0, 0, {1, 1, 1, 1}, 27},
        {11, 20, 0.2f, true, 1u << POISON, 5, {0, 1, 0, 1}, 27},
        {22, 3, 0.2f, false, 1u << CHAIN, 5, {1, 1, 0, 1}, 27},
        {33, 78, 0.58f, false, 1u << DALL, 5, {0, 0, 1, 1}, 27},
        {44, 6, 0.12f, true, 1u << CURSE, 5, {2, 2, 2, 0}, 27},
        {50, 1, 0.7f, false, 0, 0, {1, 1, 1, 1}, 27},
        {60, 84, 0.35f, true, 0, 0, {1, 1, 1, 1}, 27},
        {70, 6, 0.5f, true, 0, 0, {1, 1, 1, 1}, 27},
        {80, 3, 0.07f, false, 0, 0, {1, 1, 1, 1}, 27},
        {90, 5, 0.08f, true, 0, 0, {1, 1, 1, 1}, 27},
        {100, 1, 0.3f, true, 0, 0, {1, 1, 1, 1}, 27},
        {110, 40, 0.05f, false, 0, 0, {1, 1, 1, 1}, 27},
        {1000, -1, 0.0f, false, 1u << MAGIC_UP, 3, {1, 1, 1, 1}, 22},
        {1001, -1, 0.0f, false, 1u << MENTAL_UP, 3, {1, 1, 1, 1}, 24},
        {1010, -1, 0.0f, true, 1u << MAGIC_UP, 3, {1, 1, 1, 1}, 22},
        {1011, -1, 0.0f, true, 1u << MENTAL_UP, 3, {1, 1, 1, 1}, 24},
        {1020, -1, 0.0f, false, 1u << MAGIC_DOWN | 1u << POWER_DOWN, 3, {1, 1, 1, 1}, 23},
        {1021, -1, 0.0f, false, 1u << MENTAL_DOWN, 3, {1, 1, 1, 1}, 25},
        {1030, -1, 0.0f, true, 0x14000u, 3, {1, 1, 1, 1}, 23},
        {1031, -1, 0.0f, true, 1u << MENTAL_DOWN, 3, {1, 1, 1, 1}, 25},
    };
    // A single enemy goes through all cases, so each begin must also undo the one before: 22
    // follows the whole-party 11 and has to clear the flag, and 50 has to drop the CURSE bits and
    // turns of 44.
    GeneralEnemy* enemy = MakeGeneral(0);
    ASSERT_NE(enemy, nullptr);
    EXPECT_FLOAT_EQ(enemy->GetDamageMultiplier(), 1.0f);
    EXPECT_EQ(enemy->params().shotColor[3], 0.0f) << "cleared until an attack begins";
    for (const Case& c : cases) {
        StatusRecord r = enemy->GetStatusRecord();
        r.SetEnemyWord(kEnemyWordAttackKind, c.code);
        // Giving the record again makes the enemy choose its handlers anew; changing the word in
        // the record alone would leave those of the previous code in place.
        enemy->SetData(r, CharacterData());
        enemy->AttackBegin1();
        if (c.counter >= 0) {
            EXPECT_EQ(enemy->attackCounter(), c.counter) << c.code;
        }
        EXPECT_FLOAT_EQ(enemy->GetDamageMultiplier(), c.multiplier) << c.code;
        EXPECT_EQ(enemy->IsWholePartyAttack(), c.wholeParty) << c.code;
        EXPECT_EQ(enemy->statusBits(), c.bits) << c.code;
        EXPECT_EQ(enemy->GetStatusTurns(), c.turns) << c.code;
        EXPECT_EQ(enemy->GetLaunchFlag(), 0) << c.code;
        for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(enemy->params().shotColor[i], c.colour[i]) << c.code;
        EXPECT_EQ(enemy->params().effectId, c.effect) << c.code;
    }
}

TEST_F(GeneralEnemyTest, EachFamilyFiresItsShotsAndEndsWhenSpentOrWhenTheMotionEnds) {
    // The firing frame shows from update 12 to 141; a family that is spent skips to the closing frames, which
    // end the attack 10 updates later, and the enemy is idle one update after that.
    struct Case {
        int32_t code;
        int shots;
        int frames;
    };
    // Code 0 fits fifteen shots four updates apart: the last at 12 + 14 x 4 = 68, then 10 closing
    // updates and one to idle make 79. Code 100 is spent at once: 12 + 10 + 1 = 23. Code 50 does
    // not skip ahead and plays the whole motion: 12 + 130 + 10 + 1 = 153. Where a firing makes
    // several shots the total is a multiple of the counter, as 6 x 8 = 48 for 70.
    const Case cases[] = {
        {0, 15, 79},   {10, 20, 61}, {20, 15, 51}, {30, 78, 100}, {40, 30, 81}, {50, 7, 153},
        {60, 84, 106}, {70, 48, 51}, {80, 36, 51}, {90, 60, 71},  {100, 9, 23}, {110, 80, 140},
    };
    for (const Case& c : cases) {
        GeneralEnemy* enemy = MakeGeneral(c.code);
        ASSERT_NE(enemy, nullptr) << c.code;
        int shots = 0;
        EXPECT_EQ(RunAttack(enemy, &shots), c.frames) << "family " << c.code;
        EXPECT_EQ(shots, c.shots) << "family " << c.code;
        enemy->Kill();
        // Enemy and shots are killed together, and the frame after lets them leave the scene, so
        // the next case starts with slot 0 and the pools free again.
        kovolib::ObjectManager::Instance().KillByKind(kKindEnemyBullet);
        Frame();
    }
}

// The families that do not aim send their shots along fixed fans in the ground plane: 60 one shot at
// (count - 6) x 10 degrees, 70 eight at 10 count + 45 k, 100 nine at 10 k - 40; 50 seven shots 5 degrees apart
// around the member's direction. The first two firings of each, with their counters from 84, 6, 1 and 1.
TEST_F(GeneralEnemyTest, TheFansOfTheFamiliesGoOutAtTheirAngles) {
    struct Case {
        int32_t code;
        int firing;          // 1 or 2
        float speed;
        std::vector<float> angles;  // degrees in the ground plane, shot by shot; for 50 from the first shot
        bool relative;
    };
    const Case cases[] = {
        {60, 1, 10.0f, {780.0f}, false},
        {60, 2, 10.0f, {770.0f}, false},
        {70, 1, 10.0f, {60.0f, 105.0f, 150.0f, 195.0f, 240.0f, 285.0f, 330.0f, 375.0f}, false},
        {70, 2, 10.0f, {50.0f, 95.0f, 140.0f, 185.0f, 230.0f, 275.0f, 320.0f, 365.0f}, false},
        {100, 1, 8.0f, {-40.0f, -30.0f, -20.0f, -10.0f, 0.0f, 10.0f, 20.0f, 30.0f, 40.0f}, false},
        {50, 1, 8.0f, {0.0f, 5.0f, 10.0f, 15.0f, 20.0f, 25.0f, 30.0f}, true},
    };
    // Brings a difference of angles into (-180, 180], since atan2 gives no full turns while the
    // table does. For 60 the shot reads 60 degrees against 780: the difference -720 becomes 0.
    // fmod keeps the sign, so -350 stays negative until 360 is added, giving 10.
    const auto wrapped = [](float degrees) {
        float d = std::fmod(degrees, 360.0f);
        if (d > 180.0f) d -= 360.0f;
        if (d <= -180.0f) d += 360.0f;
        return d;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "family " << c.code << " firing " << c.firing);
        GeneralEnemy* enemy = MakeGeneral(c.code);
        ASSERT_NE(enemy, nullptr);
        enemy->StartAttack(true, nullptr, 0);
        enemy->ChooseTarget(false);
        std::vector<EnemyGeneralBullet*> volley;
        // Frames without new shots are skipped, and volley is replaced at each firing, so it ends
        // up holding the shots of firing number c.firing only. The limit of 100 frames ends the
        // loop if the family never fires.
        for (int firing = 0, frame = 0; firing < c.firing && frame < 100; ++frame) {
            Frame();
            std::vector<EnemyGeneralBullet*> made = FreshShots();
            if (made.empty()) continue;
            ++firing;
            volley = made;
        }
        // Must stay an assertion that stops the test: with no shots volley is empty, and volley[0]
        // below would read past its end.
        ASSERT_EQ(volley.size(), c.angles.size());
        const kovolib::Vec3 first = volley[0]->GetVelocity();
        // Family 50 fans out from the direction of the member, which depends on where the two
        // stand, so its angles are measured from its own first shot; the other families are
        // compared with absolute angles.
        const float base = c.relative ? std::atan2(first.z, first.x) * 180.0f / 3.14159265f : 0.0f;
        for (size_t k = 0; k < volley.size(); ++k) {
            const kovolib::Vec3 v = volley[k]->GetVelocity();
            EXPECT_NEAR(v.Length(), c.speed, 1e-3f) << k;
            EXPECT_NEAR(v.y, 0.0f, 1e-4f) << k;
            const float angle = std::atan2(v.z, v.x) * 180.0f / 3.14159265f;
            EXPECT_NEAR(wrapped(angle - base - c.angles[k]), 0.0f, 0.01f) << k;
        }
        enemy->Kill();
        kovolib::ObjectManager::Instance().KillByKind(kKindEnemyBullet);
        Frame();
    }
}

// Family 30 turns its spray in the vertical plane: its first shot at (78 - 3) x 10 = 750 degrees, then 10 less
// each frame.
TEST_F(GeneralEnemyTest, Family30SpraysFrom750DegreesDownwardsTenAFrame) {
    GeneralEnemy* enemy = MakeGeneral(30);
    ASSERT_NE(enemy, nullptr);
    enemy->StartAttack(true, nullptr, 0);
    enemy->ChooseTarget(false);
    std::vector<float> slopes;
    for (int frame = 0; frame < 100 && slopes.size() < 3; ++frame) {
        Frame();
        // Only the ratio y / x is kept, which is the tangent of the angle in the vertical plane
        // and does not depend on the speed of the shot.
        for (EnemyGeneralBullet* s : FreshShots()) slopes.push_back(s->GetVelocity().y / s->GetVelocity().x);
    }
    ASSERT_EQ(slopes.size(), 3u);
    // The tangent repeats every 180 degrees, so the angles can be used unreduced: 750 is two turns
    // and 30 degrees, a slope of about 0.577, and 740 and 730 give about 0.364 and 0.176.
    const float degrees[] = {750.0f, 740.0f, 730.0f};
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(slopes[k], std::tan(degrees[k] * 3.14159265f / 180.0f), 1e-3f) << k;
}

TEST_F(GeneralEnemyTest, TwoFiringEventsOnAFrameFireTwiceAsOftenAndSpendTheCounterTwiceAsFast) {
    GeneralEnemy* enemy = MakeGeneral(0, 0, enemytest::TwoEventMotions());
    ASSERT_NE(enemy, nullptr);
    int shots = 0;
    // Each firing spends two of the counter's 15, so seven leave 1 and the eighth uses it up. That
    // one comes at 12 + 7 x 4 = 40, and 10 closing updates and one to idle make 51.
    EXPECT_EQ(RunAttack(enemy, &shots), 51);
    // Eight firings: the last one's second event still fires from the list read for that frame.
    EXPECT_EQ(shots, 16);
}

TEST_F(GeneralEnemyTest, ShotsGoOutWithTheKindSpeedAndTintOfTheirFamily) {
    GeneralEnemy* enemy = MakeGeneral(24);  // family 20 with CURSE's tint
    ASSERT_NE(enemy, nullptr);
    enemy->StartAttack(true, nullptr, 0);
    enemy->ChooseTarget(false);
    // Stops on the first frame that has shots, so the volley is a single firing of five; family 20
    // makes 15 in all from a counter of 3. Thirty frames are enough, as the wind-up takes 12.
    for (int i = 0; i < 30 && LiveShots().empty(); ++i) Frame();
    const std::vector<EnemyGeneralBullet*> volley = LiveShots();
    ASSERT_EQ(volley.size(), 5u);
    std::vector<float> speeds;
    for (const EnemyGeneralBullet* s : volley) {
        EXPECT_EQ(s->GetBulletKind(), 1);
        EXPECT_EQ(s->GetOwner(), enemy);
        speeds.push_back(s->GetVelocity().Length());
        // The tint is read from the fake effect behind the shot, and the last colour set is the
        // one that counts. Variant 4 gives {2, 2, 2, 0}, so red 2 and alpha 0 tell it from the
        // plain {1, 1, 1, 1}.
        const auto* fake = wrappertest::Fake(s->effect());
        ASSERT_NE(fake, nullptr);
        ASSERT_FALSE(fake->colors.empty());
        EXPECT_FLOAT_EQ(fake->colors.back().r, 2.0f);
        EXPECT_FLOAT_EQ(fake->colors.back().a, 0.0f);
    }
    // The pool gives the five shots in slot order, so the speeds are sorted before they are
    // compared with 4, 5, 6, 7 and 8.
    std::sort(speeds.begin(), speeds.end());
    for (int k = 0; k < 5; ++k) EXPECT_NEAR(speeds[k], 4.0f + k, 1e-4f);
}

TEST_F(GeneralEnemyTest, Family110SendsEveryFourthPairHomingWithDelaysFromTenToThirty) {
    GeneralEnemy* enemy = MakeGeneral(110);
    ASSERT_NE(enemy, nullptr);
    // Keyed by serial, so the delays come out in the order the shots were made, whatever slots
    // they used.
    std::map<uint64_t, int32_t> delays;  // per homing shot, its delay as given
    enemy->StartAttack(true, nullptr, 0);
    enemy->ChooseTarget(false);
    for (int frame = 0; frame < 200 && !enemy->IsInState(&BattleUnit::StateIdle); ++frame) {
        Frame();
        // A shot's delay runs down as its age goes up, so their sum is the delay it was given,
        // whichever frame it is first seen on. Shots with no delay left to run are not homing ones
        // and are passed over.
        for (EnemyGeneralBullet* s : LiveShots())
            if (s->aimDelay() > 0 && !delays.count(s->GetEntrySerial()))
                delays[s->GetEntrySerial()] = s->aimDelay() + s->GetAge();
    }
    std::vector<int32_t> given;
    for (const auto& [serial, delay] : delays) given.push_back(delay);
    // The counter of 40 gives 40 pairs, and every fourth makes ten homing pairs. The values are 4,
    // 8, 12 and so on up to 40, held between 10 and 30: 4 and 8 become 10, and 32, 36 and 40
    // become 30. Each is entered twice below, once for each shot of the pair.
    const std::vector<int32_t> pairs = {10, 10, 12, 16, 20, 24, 28, 30, 30, 30};
    std::vector<int32_t> expected;
    for (int32_t d : pairs) expected.insert(expected.end(), {d, d});
    EXPECT_EQ(given, expected);
}

TEST_F(GeneralEnemyTest, ARaisingSupportReachesEveryFilledEnemySlotOnceWithGoodLabels) {
    GeneralEnemy* enemy = MakeGeneral(1010);
    TestEnemy* other = MakeEnemy<TestEnemy>(EnemyRecord(chara::FAIRY2), 1);
    StatusRecord empty = EnemyRecord(chara::ENEMY_NONE);
    // No attacks per turn and the ENEMY_NONE id make this the record of an unfilled slot, though a
    // unit does stand there; the support has to look at that and not just at whether the pointer
    // is null.
    empty.attacksPerTurn = 0;
    DummyEnemy* placeholder = MakeEnemy<DummyEnemy>(empty, 2);
    ASSERT_TRUE(enemy && other && placeholder);

    EXPECT_TRUE(enemy->StartAttack(true, nullptr, 0));
    enemy->ChooseTarget(false);
    EXPECT_TRUE(enemy->IsWholePartyAttack());
    Frames(12);  // the firing frame shows
    EXPECT_EQ(enemy->GetStatusRecord().status[MAGIC_UP], 3);
    EXPECT_EQ(other->GetStatusRecord().status[MAGIC_UP], 3);
    EXPECT_EQ(placeholder->GetStatusRecord().status[MAGIC_UP], 0) << "an empty slot is passed over";
    // One label for the caster itself and one for the other enemy, none for the placeholder.
    EXPECT_EQ(kovolib::ObjectFactory<AbnormalStatusMassage>::Instance().liveCount(), 2u);
    const auto& labels = kovolib::ObjectFactory<AbnormalStatusMassage>::Instance();
    for (uint32_t i = 0; i < labels.capacity(); ++i)
        if (const AbnormalStatusMassage* l = labels.ObjectAt(i); l && l->GetEntrySerial() != 0) {
            EXPECT_EQ(l->GetPicture(), AbnormalStatusMassage::kGoodStatus);
        }

    // The status is wiped while the firing frame is still showing. Were the support applied on
    // every update, it would be back at 3 after the next 20 frames.
    other->GetStatusRecord().status[MAGIC_UP] = 0;
    Frames(20);
    EXPECT_EQ(other->GetStatusRecord().status[MAGIC_UP], 0) << "once per attack";
    // 12 + 20 frames have already run. The closing frames start at 110, last 10 updates, and idle
    // follows one later: 121.
    int frames = 32;
    for (; frames < 400 && !enemy->IsInState(&BattleUnit::StateIdle); ++frames) Frame();
    EXPECT_EQ(frames, 121) << "to its closing frames from frame 110";
}

TEST_F(GeneralEnemyTest, ALoweringSupportSkipsAResistantMemberAndAFailedEffectDoesNotSendItAgain) {
    GeneralEnemy* enemy = MakeGeneral(1020);
    ASSERT_NE(enemy, nullptr);
    // Code 1020 lowers two stats, and the guard covers only one of them, so the test shows that
    // resistance is checked status by status and does not cancel the whole support.
    member->GetStatusRecord().guardMask = 1u << MAGIC_DOWN;
    // With every effect refused, the support cannot use a living effect as its sign that it has
    // already been sent; it must remember that by itself, or the status cleared below would come
    // back.
    factory.refuse = true;  // no effect can be made
    enemy->StartAttack(true, nullptr, 0);
    EXPECT_EQ(enemy->ChooseTarget(false), 0);
    Frames(12);
    EXPECT_EQ(member->GetStatusRecord().status[MAGIC_DOWN], 0) << "guarded";
    EXPECT_EQ(member->GetStatusRecord().status[POWER_DOWN], 3);
    EXPECT_EQ(kovolib::ObjectFactory<AbnormalStatusMassage>::Instance().liveCount(), 1u);
    member->GetStatusRecord().status[POWER_DOWN] = 0;
    Frames(10);
    EXPECT_EQ(member->GetStatusRecord().status[POWER_DOWN], 0);
    int frames = 22;
    for (; frames < 400 && !enemy->IsInState(&BattleUnit::StateIdle); ++frames) Frame();
    EXPECT_EQ(frames, 121) << "the closing frames come without the effect too";
}

TEST_F(GeneralEnemyTest, AnIdOutsideTheKindCacheKeepsItsMotionsAndIsLogged) {
    // The two ids just outside the cache at either end: the valid ones run from kFirstKindId up
    // to, but not including, kFirstKindId + kKindCount.
    for (CHARA_ID id : {GeneralEnemy::kFirstKindId - 1, GeneralEnemy::kFirstKindId + GeneralEnemy::kKindCount}) {
        GeneralEnemy* enemy = MakeGeneral(0);
        ASSERT_NE(enemy, nullptr);
        // The id is changed in the record after the enemy is built, so only the explicit
        // LoadKindData call below meets it.
        enemy->GetStatusRecord().charaId = id;
        enemy->SetMotion(kMotionIdle);
        const MotionRecord* before = &enemy->GetMotionRecord();
        enemy->LoadKindData();
        // The addresses are compared, not the contents: the same record at the same place means
        // that the motion table was not replaced.
        EXPECT_EQ(&enemy->GetMotionRecord(), before) << id;
        EXPECT_NE(Log().find("CHARA_ID " + std::to_string(id) + " has no kind"), std::string::npos) << Log();
        enemy->Kill();
        Frame();
    }
}

}  // namespace
}  // namespace palvo::battle
