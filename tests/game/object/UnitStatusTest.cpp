// Status ailments on a unit: the rules of applying, curing and clearing, the pinch, the tint cycle and its
// colours, the aura that matches, and the use items acting on a unit. The auras and item effects run on the
// effect player with the fake particle runtime.
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "game/data/EffectId.h"
#include "game/data/UseItem.h"
#include "game/object/EffectLauncher.h"
#include "game/object/GameObjectKeys.h"
#include "game/object/StatusTint.h"
#include "game/object/Unit.h"
#include "tests/effects/WrapperFixture.h"

using namespace palvo;
using namespace palvo::status;

namespace {

// Exercises a unit's status rules by writing counters straight into its status record, calling one
// or more unit methods and reading back the record, the pinch flag, the tint or the listed
// effects. The plain tests build a fresh bare unit for each case and need no effect player. The
// UnitEffects tests share a fixture that starts the player with a file for each effect id, so
// auras and item effects can be followed by name and position. Order matters in both: the counters
// are set first, then the tint is restarted, then the tint is cycled or the pinch and aura are
// updated.
class TestUnit : public Unit {
public:
    TestUnit() : Unit(kKindPlayerUnit, kUpdateKeyPlayerUnit, kDrawKeyPlayerUnit) {}
    void Init() override {}
    // Does nothing, so the tint, pinch and aura advance only when a test calls their methods; one
    // call to CycleStatusTint stands for one frame.
    void Update() override {}
};

// Each row sets up counters, makes one application and checks both the returned flag and the
// counters left behind. A refused application must leave everything as it was: POISON for 6 turns
// against a permanent REGENE returns false, with POISON still 0 and REGENE still -1.
TEST(UnitStatus, ApplyStatusFollowsGuardsPermanenceLengthAndOpposites) {
    struct Case {
        const char* what;
        STATUS_ID id;
        int32_t turns;
        // A counter holds the turns left; 0 means the status is not active and -1 that it is
        // permanent.
        std::vector<std::pair<STATUS_ID, int32_t>> before;  // counters set first
        // One bit for each status id; a set bit refuses that status.
        uint32_t guard;
        bool applied;
        std::vector<std::pair<STATUS_ID, int32_t>> after;  // counters checked afterwards
    } cases[] = {
        {"shorter than what runs", POISON, 3, {{POISON, 5}}, 0, false, {{POISON, 5}}},
        {"as long as what runs", POISON, 5, {{POISON, 5}}, 0, false, {{POISON, 5}}},
        {"longer, timed opposite cleared", POISON, 6, {{POISON, 5}, {REGENE, 2}}, 0, true, {{POISON, 6}, {REGENE, 0}}},
        {"permanent opposite blocks", POISON, 6, {{REGENE, -1}}, 0, false, {{POISON, 0}, {REGENE, -1}}},
        {"REGENE always clears POISON", REGENE, 3, {{POISON, -1}}, 0, true, {{REGENE, 3}, {POISON, 0}}},
        {"CURSE against permanent BLESS", CURSE, 4, {{BLESS, -1}}, 0, false, {{CURSE, 0}, {BLESS, -1}}},
        {"BLESS clears timed CURSE", BLESS, 3, {{CURSE, 2}}, 0, true, {{BLESS, 3}, {CURSE, 0}}},
        {"BURN clears even permanent FROST", BURN, 2, {{FROST, -1}}, 0, true, {{BURN, 2}, {FROST, 0}}},
        {"a raised stat clears the lowered one", POWER_UP, 2, {{POWER_DOWN, -1}}, 0, true, {{POWER_DOWN, 0}}},
        {"a lowered stat yields to a permanent raise", INT_DOWN, 2, {{INT_UP, -1}}, 0, false, {{INT_DOWN, 0}}},
        {"no opposite", SLUMBER, 2, {{DRUNK, 3}}, 0, true, {{SLUMBER, 2}, {DRUNK, 3}}},
        {"guarded", CHAIN, 5, {}, 1u << CHAIN, false, {{CHAIN, 0}}},
        {"permanent", DRUNK, 9, {{DRUNK, -1}}, 0, false, {{DRUNK, -1}}},
        {"not a status", 18, 3, {}, 0, false, {}},
        {"not a status either", -1, 3, {}, 0, false, {}},
    };
    for (const Case& c : cases) {
        TestUnit unit;
        // Written directly rather than through ApplyStatus, whose rules about opposites would not
        // let every starting state here come about, such as POISON and REGENE together.
        for (auto [id, n] : c.before) unit.GetStatusRecord().status[id] = n;
        unit.GetStatusRecord().guardMask = c.guard;
        EXPECT_EQ(unit.ApplyStatus(c.id, c.turns), c.applied) << c.what;
        for (auto [id, n] : c.after) EXPECT_EQ(unit.GetStatusRecord().status[id], n) << c.what << " status " << id;
    }
}

// Curing one status and clearing all of them follow the same rule: a positive counter drops to 0,
// while -1 stays.
TEST(UnitStatus, CuringAndClearingLeavePermanentStatuses) {
    TestUnit unit;
    // Points into the unit's own record, so the checks below see what the calls change.
    int32_t* s = unit.GetStatusRecord().status;
    s[POISON] = 3;
    s[BLESS] = -1;
    s[FROST] = 2;
    unit.CureStatus(POISON);
    unit.CureStatus(BLESS);
    unit.CureStatus(40);  // nothing
    EXPECT_EQ(s[POISON], 0);
    EXPECT_EQ(s[BLESS], -1);
    unit.ClearTimedStatuses();
    EXPECT_EQ(s[FROST], 0);
    EXPECT_EQ(s[BLESS], -1);
}

// The limit is inclusive: with 100 as the maximum, 20 is a pinch and 21 is not. A unit whose
// maximum is 0 is not in a pinch, even though its 0 hp would meet the limit.
TEST(UnitStatus, PinchByStatusOrByAFifthOfHp) {
    struct Case {
        int32_t hp, maxHp;
        STATUS_ID active;  // -1 none
        bool pinch;
    } cases[] = {
        {20, 100, -1, true},      {21, 100, -1, false}, {21, 100, CURSE, true}, {21, 100, INT_DOWN, true},
        {21, 100, POWER_UP, false}, {0, 0, -1, false},   {0, 100, -1, true},    {50, 100, REGENE, false},
    };
    for (const Case& c : cases) {
        TestUnit unit;
        unit.GetStatusRecord().hp = c.hp;
        unit.GetStatusRecord().maxHp = c.maxHp;
        // A permanent status counts as active, so -1 is enough to cause a pinch where the status
        // is one of the pinch statuses.
        if (c.active >= 0) unit.GetStatusRecord().status[c.active] = -1;
        unit.UpdatePinch();
        EXPECT_EQ(unit.IsPinch(), c.pinch) << c.hp << "/" << c.maxHp << " status " << c.active;
    }
    // The pinch statuses are exactly those whose tint subtracts.
    for (STATUS_ID s = 0; s < kStatusCount; ++s)
        EXPECT_EQ((kPinchMask >> s & 1u) != 0, !GetStatusTint(s).add) << s;
}

TEST(UnitStatus, TheTintShowsEachActiveStatusForAHundredAndTwentyFrames) {
    TestUnit unit;
    unit.GetStatusRecord().status[POISON] = 3;
    unit.GetStatusRecord().status[BURN] = 2;
    // The restart makes the next CycleStatusTint call change over at once, so the first call below
    // shows a status with the timer at 1.
    unit.ResetTint();
    std::vector<int32_t> shown;
    // Three whole cycles of 120 frames and the first frame of a fourth, which samples the shown
    // status at frames 1, 121, 241 and 361.
    for (int frame = 1; frame <= 361; ++frame) {
        unit.CycleStatusTint();
        if (frame % 120 == 1) shown.push_back(unit.GetTintStatus());
        // The timer runs from 1 to 120 and goes back to 1 without passing through 0: frame 120
        // gives 120, frame 121 gives 1. The value 0 is kept for a stopped tint.
        EXPECT_EQ(unit.GetTintTimer(), (frame - 1) % 120 + 1);
    }
    EXPECT_EQ(shown, (std::vector<int32_t>{BURN, POISON, BURN, POISON})) << "BURN first after a restart";

    // The only status left is shown again at each change-over; once none is active the tint ends there.
    unit.CureStatus(POISON);
    // The timer stands at 1 here, so 119 calls take it to 120 and the last one changes over. A
    // status cured in mid-cycle is therefore replaced only at the change-over.
    for (int frame = 0; frame < 120; ++frame) unit.CycleStatusTint();
    EXPECT_EQ(unit.GetTintStatus(), BURN);
    for (int frame = 0; frame < 120; ++frame) unit.CycleStatusTint();
    EXPECT_EQ(unit.GetTintStatus(), BURN);
    unit.CureStatus(BURN);
    // One call short of the change-over: the timer has reached 120 and the tint still runs, though
    // no status is active any more. The next call finds none to show and sets the timer to 0,
    // leaving the last shown status in place.
    for (int frame = 0; frame < 119; ++frame) unit.CycleStatusTint();
    EXPECT_NE(unit.GetTintTimer(), 0);
    unit.CycleStatusTint();
    EXPECT_EQ(unit.GetTintTimer(), 0);
    EXPECT_EQ(unit.GetTintStatus(), BURN);
    unit.CycleStatusTint();
    EXPECT_EQ(unit.GetTintTimer(), 0) << "a stopped tint stays stopped";
}

// The pulse is a sine advancing 3 degrees a frame, and each channel is the pulse held to the row's
// value. At frame 1 all three channels are 13, below every channel of the row; at frame 30 the
// pulse is 255, so the row's 200, 100 and 200 come through.
TEST(UnitStatus, TheTintColourSwellsToItsRowAndIsGoneByFrameSixty) {
    TestUnit unit;
    EXPECT_EQ(unit.GetTintColor(1.0f), 0u) << "no tint";
    unit.GetStatusRecord().status[POISON] = 1;
    unit.ResetTint();
    std::vector<uint32_t> colours;
    for (int frame = 1; frame <= 120; ++frame) {
        unit.CycleStatusTint();
        // The alpha of 0.5 becomes 0x7F, as 127.5 is cut to 127. The colour of a frame is stored
        // at index frame - 1.
        colours.push_back(unit.GetTintColor(0.5f));
    }
    // POISON subtracts (200, 100, 200): pulse trunc(255 sin 3t degrees) at t = 1 is 13.
    EXPECT_EQ(colours[0], 0x7F0D0D0Du);
    EXPECT_EQ(colours[29], 0x7FC864C8u) << "full strength at frame 30: the row itself";
    EXPECT_EQ(colours[59] & 0xFFFFFFu, 0u);
    // Past 180 degrees the sine is negative and must count as no colour, so the second half of the
    // cycle shows the plain picture.
    for (int frame = 61; frame <= 120; ++frame) EXPECT_EQ(colours[frame - 1] & 0xFFFFFFu, 0u) << frame;
}

// At the pulse's peak (frame 30 of the cycle) each ailment shown alone tints with its own row, added or
// subtracted.
TEST(UnitStatus, EachAilmentTintsWithItsRowAtThePeak) {
    struct Row {
        STATUS_ID id;
        bool add;
        uint32_t rgb;
    } rows[] = {
        {POISON, false, 0xC864C8},   {REGENE, true, 0x009600},    {DRUNK, true, 0x640000},
        {SLUMBER, false, 0x0000C8},  {DALL, false, 0x0000C8},     {CHAIN, false, 0x0000C8},
        {BLESS, true, 0x646464},     {CURSE, false, 0x646464},    {BURN, false, 0x646464},
        {FROST, false, 0x646464},    {MAGIC_UP, true, 0x646464},  {MENTAL_UP, true, 0x646464},
        {POWER_UP, true, 0x646464},  {INT_UP, true, 0x646464},    {MAGIC_DOWN, false, 0x646464},
        {MENTAL_DOWN, false, 0x646464}, {POWER_DOWN, false, 0x646464}, {INT_DOWN, false, 0x646464},
    };
    // Catches a status added to or dropped from the rows; it does not notice one listed twice.
    ASSERT_EQ(std::size(rows), 18u);
    for (const Row& row : rows) {
        TestUnit unit;
        unit.GetStatusRecord().status[row.id] = 3;
        unit.ResetTint();
        // Thirty calls reach 90 degrees, where the pulse of 255 exceeds the largest channel in the
        // rows, 0xC8, so each row comes out unchanged.
        for (int frame = 1; frame <= 30; ++frame) unit.CycleStatusTint();
        ASSERT_EQ(unit.GetTintStatus(), row.id);
        EXPECT_EQ(unit.GetTintColor(0.5f), 0x7F000000u | row.rgb) << "status " << row.id;
        EXPECT_EQ(GetStatusTint(row.id).add, row.add) << "status " << row.id;
    }
}

// Every pair of opposites, against a timed opposite (2 turns) and a permanent one (-1): the timed one is always
// cleared; a permanent one is cleared too, or blocks the whole application where the pair says so.
TEST(UnitStatus, EachOppositePairClearsOrIsBlockedAsItsRuleSays) {
    struct Pair {
        STATUS_ID applied, opposite;
        bool permanentBlocks;
    } pairs[] = {
        {POISON, REGENE, true},        {REGENE, POISON, false},        {BLESS, CURSE, true},
        {CURSE, BLESS, true},          {BURN, FROST, false},           {FROST, BURN, false},
        {MAGIC_UP, MAGIC_DOWN, false}, {MENTAL_UP, MENTAL_DOWN, false}, {POWER_UP, POWER_DOWN, false},
        {INT_UP, INT_DOWN, false},     {MAGIC_DOWN, MAGIC_UP, true},   {MENTAL_DOWN, MENTAL_UP, true},
        {POWER_DOWN, POWER_UP, true},  {INT_DOWN, INT_UP, true},
    };
    for (const Pair& pair : pairs) {
        for (const int32_t opposite : {2, -1}) {
            TestUnit unit;
            unit.GetStatusRecord().status[pair.opposite] = opposite;
            // A block needs both a permanent opposite and a pair that respects it. CURSE against
            // BLESS at -1 stays at 0 and leaves -1; BURN against FROST at -1 goes to 4 and leaves
            // 0.
            const bool blocked = opposite == -1 && pair.permanentBlocks;
            EXPECT_EQ(unit.ApplyStatus(pair.applied, 4), !blocked) << pair.applied << " against " << opposite;
            EXPECT_EQ(unit.GetStatusRecord().status[pair.applied], blocked ? 0 : 4) << pair.applied;
            EXPECT_EQ(unit.GetStatusRecord().status[pair.opposite], blocked ? -1 : 0) << pair.applied;
        }
    }
    // DRUNK, SLUMBER, DALL and CHAIN clear nothing.
    for (const STATUS_ID lone : {DRUNK, SLUMBER, DALL, CHAIN}) {
        TestUnit unit;
        // Every other status is running, opposites included, so that any one wrongly cleared shows
        // up as something other than 2.
        for (STATUS_ID s = 0; s < 18; ++s) unit.GetStatusRecord().status[s] = s == lone ? 0 : 2;
        EXPECT_TRUE(unit.ApplyStatus(lone, 4));
        for (STATUS_ID s = 0; s < 18; ++s) {
            if (s != lone) {
                EXPECT_EQ(unit.GetStatusRecord().status[s], 2) << lone << " cleared " << s;
            }
        }
    }
}

// ---- with the effect player ----

class UnitEffects : public wrappertest::PlayerTest {
protected:
    void SetUp() override {
        wrappertest::Files files;
        // Gives every effect id a file under its own name, so whichever effect a unit or an item
        // asks for can be loaded.
        for (EFFECT_ID id = 0; id < kEffectIdCount; ++id)
            files.push_back({wrappertest::EffectEntry(GetEffectName(id)), wrappertest::EffectFile()});
        Start(std::move(files));
        // The launcher is a single shared instance, so meshes loaded elsewhere could still be
        // there; the item test relies on their absence.
        EffectLauncher::Instance().ReleaseMeshes();
        // Motion 0's first frame stands its centre 30 above the feet: the good aura is raised by it.
        motion_.frameCount = 1;
        frame_.centreY = 30;
        unit.SetMotionTable(&motion_, 1, &frame_);
        unit.SetPosition(10, 20, 30);
    }
    // The unit is a member and is destroyed only after TearDown has returned, so its auras are
    // stopped here, ahead of the base fixture's own teardown.
    void TearDown() override {
        unit.StopAura(unit.GetGoodAura());
        unit.StopAura(unit.GetBadAura());
        PlayerTest::TearDown();
    }
    // The names of the listed effects, in creation order.
    std::vector<std::string> Listed() const {
        std::vector<std::string> names;
        for (const kovolib::BMEffect* e : wrappertest::player().effects()) {
            std::string name;
            // Cutting each character to one byte is lossless only for ASCII, which the names
            // compared in these tests are.
            for (char16_t c : e->GetName()) name.push_back(static_cast<char>(c));
            names.push_back(name);
        }
        return names;
    }

    // Declared before the unit, which is given the addresses of both, so that they are destroyed
    // after it.
    MotionRecord motion_;
    MotionFrame frame_;
    TestUnit unit;
};

TEST_F(UnitEffects, TheAuraFollowsTintAndPinchAndSurvivesItsGroupBeingDestroyed) {
    unit.GetStatusRecord().hp = unit.GetStatusRecord().maxHp = 100;
    unit.GetStatusRecord().status[POWER_UP] = 2;
    // An active status is not enough: the aura waits for a running tint, which only the restart
    // below begins.
    unit.UpdateAura();
    EXPECT_TRUE(Listed().empty()) << "no tint, no aura";

    unit.ResetTint();
    unit.UpdatePinch();
    unit.UpdateAura();
    ASSERT_EQ(Listed(), std::vector<std::string>{"eff_good_st_00"});
    // The height is the unit's 20 plus the frame's centre of 30. The bad aura further down stays
    // at the feet, at 20.
    EXPECT_EQ(wrappertest::Fake(unit.GetGoodAura().Get())->root, kovolib::MatrixTranslation(10, 50, 30));
    unit.SetPosition(15, 20, 30);
    unit.UpdateAura();
    EXPECT_EQ(Listed().size(), 1u) << "the running aura moves";
    EXPECT_EQ(wrappertest::Fake(unit.GetGoodAura().Get())->root, kovolib::MatrixTranslation(15, 50, 30));

    // A pinch shows the bad aura even when the only status is a raised stat.
    unit.GetStatusRecord().hp = 10;
    // The pinch is worked out before the aura, which chooses between good and bad by it; 10 of 100
    // hp is under a fifth.
    unit.UpdatePinch();
    unit.UpdateAura();
    EXPECT_EQ(Listed(), std::vector<std::string>{"eff_bad_st_00"});
    EXPECT_EQ(wrappertest::Fake(unit.GetBadAura().Get())->root, kovolib::MatrixTranslation(15, 20, 30));
    EXPECT_FALSE(unit.GetGoodAura());

    // Removed with its group under the unit: the handle reads empty and the next update starts a new one.
    wrappertest::player().DestroyGroup(kLauncherEffectGroup);
    EXPECT_FALSE(unit.GetBadAura());
    unit.UpdateAura();
    EXPECT_EQ(Listed(), std::vector<std::string>{"eff_bad_st_00"});

    // Let go, the aura runs out by itself; killed, the unit removes its auras at once.
    kovolib::BMEffect* fading = unit.GetBadAura().Get();
    unit.ReleaseEffectHandle(unit.GetBadAura());
    EXPECT_EQ(wrappertest::Fake(fading)->endCalls, 1);
    EXPECT_EQ(Listed().size(), 1u);
    // With its handle given up, the unit starts another bad aura beside the fading one, hence two
    // in the list.
    unit.UpdateAura();
    EXPECT_EQ(Listed().size(), 2u);
    unit.Kill();
    EXPECT_EQ(Listed().size(), 1u) << "only the one let go is left";
}

TEST_F(UnitEffects, UseItemsActOnTheUnitsRecordAndPlayTheirEffects) {
    // Records the numbers that items report for a unit and checks that they name the right target.
    struct Numbers : UseItemDisplay {
        void ShowMenuNumber(int32_t, const kovolib::Vec3&) override {}
        void ShowUnitNumber(int32_t value, UseItemTarget& target) override {
            shown.push_back(value);
            EXPECT_EQ(&target, static_cast<UseItemTarget*>(unit));
        }
        Unit* unit = nullptr;
        std::vector<int32_t> shown;
    } numbers;
    numbers.unit = &unit;
    // Registers the address of a local, so it has to be taken back before the test returns.
    SetUseItemDisplay(&numbers);
    StatusRecord& r = unit.GetStatusRecord();
    r.hp = 40;
    r.maxHp = 100;
    r.lives = 1;
    r.maxLives = 3;

    RecoveryItem potion;
    potion.SetRate(0.3f);
    // Each use restores 0.3 of the maximum: 40 goes to 70, then to 100.
    potion.UseOnUnit(&unit);
    potion.UseOnUnit(&unit);
    EXPECT_EQ(r.hp, 100);
    ExtendItem extend;
    extend.SetLives(5);
    // 1 life plus 5 is held to the maximum of 3, and the number shown is the real gain of 2, not
    // the 5 offered.
    extend.UseOnUnit(&unit);
    EXPECT_EQ(r.lives, 3);
    EXPECT_EQ(numbers.shown, (std::vector<int32_t>{30, 30, 2}));
    // Without the launcher's meshes the heal meshes are refused, with a log line.
    EXPECT_NE(wrappertest::Log().find("EffectLauncher::PlayHealMesh Error::mesh 0 is not loaded"), std::string::npos);

    r.status[POISON] = 4;
    r.status[BLESS] = -1;
    MedicalItem medicine;
    medicine.SetCureMask(1u << POISON | 1u << BLESS | 0xFFFC0000u);  // bits above the statuses are passed over
    medicine.UseOnUnit(&unit);
    EXPECT_EQ(r.status[POISON], 0);
    EXPECT_EQ(r.status[BLESS], -1);

    // A give item: every status of the mask in order, one effect chosen by the first, then a restarted tint.
    GiveItem charm;
    charm.SetStatusMask(1u << POWER_UP | 1u << MENTAL_UP | 1u << 20);
    charm.SetTurns(3);
    r.status[MENTAL_UP] = 5;
    // MENTAL_UP is refused, as 3 turns are fewer than the 5 running, yet it still chooses the
    // effect: the choice follows the mask, not what was applied.
    charm.UseOnUnit(&unit);
    EXPECT_EQ(r.status[POWER_UP], 3);
    EXPECT_EQ(r.status[MENTAL_UP], 5) << "already longer";
    EXPECT_EQ(Listed(), std::vector<std::string>{"eff_dffup_st_00"}) << "MENTAL_UP comes first in id order";
    // The restart leaves the timer at the end of a cycle, which is why the next CycleStatusTint
    // call changes over immediately.
    EXPECT_EQ(unit.GetTintTimer(), kTintCycleFrames);

    struct GiveCase {
        uint32_t mask;
        const char* effect;  // null: none
    } gives[] = {{1u << MAGIC_DOWN | 1u << MENTAL_DOWN, "eff_strdown_st_00"},
                 {1u << MENTAL_DOWN, "eff_dffdown_st_00"},
                 {1u << INT_UP, "eff_strup_st_00"},
                 {1u << REGENE | 1u << POWER_UP, nullptr}};
    for (const GiveCase& g : gives) {
        // Empties the list so that it holds only what this use plays. The last row expects
        // nothing: REGENE comes first and has no effect here, and POWER_UP is not tried in its
        // place.
        wrappertest::player().DestroyAll();
        charm.SetStatusMask(g.mask);
        charm.UseOnUnit(&unit);
        EXPECT_EQ(Listed(), g.effect ? std::vector<std::string>{g.effect} : std::vector<std::string>{}) << g.mask;
    }
    // A use without a unit has to be passed over.
    charm.UseOnUnit(nullptr);
    SetUseItemDisplay(nullptr);
}

TEST_F(UnitEffects, PlayEffectRefusesIdsOutsideTheTableAndPlaysTwiceIndependently) {
    EffectLauncher& launcher = EffectLauncher::Instance();
    EXPECT_FALSE(launcher.PlayEffect(27, {}));
    EXPECT_FALSE(launcher.PlayEffect(-1, {}));
    EXPECT_TRUE(Listed().empty());
    // The same id at the same point must give two separate effects, each with its own handle.
    const kovolib::BMEffectHandle a = launcher.PlayEffect(20, {1, 2, 3}), b = launcher.PlayEffect(20, {1, 2, 3});
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_EQ(a.Get()->GetGroup(), kLauncherEffectGroup);
    EXPECT_EQ(wrappertest::Fake(b.Get())->root, kovolib::MatrixTranslation(1, 2, 3));
    wrappertest::player().DestroyGroup(kLauncherEffectGroup);
    // The handles outlive their effects and read as finished once the group is destroyed.
    EXPECT_TRUE(a.IsFinished() && b.IsFinished());
}

}  // namespace
