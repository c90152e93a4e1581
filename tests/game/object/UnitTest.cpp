// The unit core without drawing: motion stepping and its codes, skipping to frame bands, motions without frames,
// the placement of the sprite and its centre, and the hit rectangles, each mirrored when the unit faces right.
#include <gtest/gtest.h>

#include <vector>

#include "game/object/GameObjectKeys.h"
#include "game/object/Unit.h"

using namespace palvo;

namespace {

class TestUnit : public Unit {
public:
    TestUnit() : Unit(kKindEnemy, kUpdateKeyEnemy, kDrawKeyEnemy) {}
    void Init() override {}
    void Update() override {}
};

// A class's motions built in code: each motion a list of (duration, kind) frames.
struct Motions {
    std::vector<MotionRecord> records;
    std::vector<MotionFrame> frames;

    void Add(std::initializer_list<std::pair<int32_t, int32_t>> list, float halfWidth = 50, float halfHeight = 40) {
        MotionRecord m;
        m.model = static_cast<kovolib::MDL_ID>(records.size() + 1);
        m.firstFrame = static_cast<int32_t>(frames.size());
        m.frameCount = static_cast<int32_t>(list.size());
        m.halfWidth = halfWidth;
        m.halfHeight = halfHeight;
        for (auto [duration, kind] : list) {
            MotionFrame f;
            f.duration = duration;
            f.kind = kind;
            f.image = static_cast<kovolib::TEX_ID>(frames.size() + 2);
            frames.push_back(f);
        }
        records.push_back(m);
    }
    void Bind(Unit& unit) const {
        unit.SetMotionTable(records.data(), static_cast<int32_t>(records.size()), frames.data());
    }
};

std::vector<int32_t> Steps(Unit& unit, bool loop, int n) {
    std::vector<int32_t> out;
    for (int i = 0; i < n; ++i) out.push_back(unit.StepMotion(loop));
    return out;
}

TEST(UnitMotion, StepMotionReportsBandsFramesLeftAndTheEnd) {
    Motions m;
    m.Add({{2, 0}, {2, 3}, {2, 6}});        // 0: the three bands
    m.Add({{1, 0}, {1, 3}, {1, 4}, {1, 5}});  // 1: a loop from 3 to 5
    m.Add({{1, 0}, {1, 5}});                 // 2: a lone kind 5 repeats
    m.Add({{0, 0}, {0, 2}});                 // 3: duration 0 counts as 1
    m.Add({{3, 9}, {3, -1}});                // 4: kinds outside 0..8 show as the middle band
    TestUnit unit;
    m.Bind(unit);

    // Without loop the motion parks on its last frame, reporting its band and the end alternately.
    EXPECT_EQ(Steps(unit, false, 10), (std::vector<int32_t>{-1, 0, -2, 3, -3, 8, -3, 8, -3, 8}));
    EXPECT_EQ(unit.GetFrameIndex(), 2);
    unit.SetMotion(0);  // the same motion: nothing restarts
    EXPECT_EQ(unit.GetFrameIndex(), 2);
    EXPECT_EQ(Steps(unit, true, 2), (std::vector<int32_t>{-3, 8}));
    EXPECT_EQ(unit.GetFrameIndex(), 0) << "with loop the end wraps to frame 0";

    unit.SetMotion(1);
    EXPECT_EQ(unit.GetFrameIndex(), 0);
    EXPECT_EQ(unit.GetFrameTimer(), 0);
    EXPECT_EQ(Steps(unit, true, 6), (std::vector<int32_t>{0, 3, 4, 5, 3, 4}));
    EXPECT_EQ(unit.GetFrameIndex(), 3) << "the kind-5 frame went back to the kind-3 frame (index 1)";
    EXPECT_EQ(Steps(unit, false, 1), (std::vector<int32_t>{8})) << "without loop a kind-5 frame runs on";

    unit.SetMotion(2);
    EXPECT_EQ(Steps(unit, true, 4), (std::vector<int32_t>{0, 5, 5, 5}));
    EXPECT_EQ(unit.GetFrameIndex(), 1);

    unit.SetMotion(3);
    EXPECT_EQ(Steps(unit, true, 3), (std::vector<int32_t>{0, 8, 0}));

    unit.SetMotion(4);
    EXPECT_EQ(Steps(unit, true, 3), (std::vector<int32_t>{-2, -2, 9}));
}

TEST(UnitMotion, StepMotionSimpleWrapsBlindToKinds) {
    Motions m;
    m.Add({{1, 5}});
    m.Add({{2, 0}, {1, 6}});
    TestUnit unit;
    m.Bind(unit);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(unit.StepMotionSimple()) << "one frame of duration 1 wraps every call";
    unit.SetMotion(1);
    std::vector<bool> wraps;
    for (int i = 0; i < 6; ++i) wraps.push_back(unit.StepMotionSimple());
    EXPECT_EQ(wraps, (std::vector<bool>{false, false, true, false, false, true}));
}

TEST(UnitMotion, SkipsFindTheFirstFrameOfABandOrStay) {
    Motions m;
    m.Add({{4, 0}, {4, 1}, {4, 4}, {4, 3}, {4, 7}});
    m.Add({{4, 0}, {4, 2}});
    TestUnit unit;
    m.Bind(unit);
    unit.StepMotion(false);
    unit.SkipToFrameKindAbove2();
    EXPECT_EQ(unit.GetFrameIndex(), 2);
    EXPECT_EQ(unit.GetFrameTimer(), 0);
    unit.SkipToActiveFrame();
    EXPECT_EQ(unit.GetFrameIndex(), 4);
    unit.SetMotion(1);
    unit.StepMotion(false);
    unit.StepMotion(false);
    unit.StepMotion(false);
    unit.StepMotion(false);
    unit.StepMotion(false);
    unit.SkipToActiveFrame();
    EXPECT_EQ(unit.GetFrameIndex(), 1) << "no frame qualifies: the frame stays";
    EXPECT_EQ(unit.GetFrameTimer(), 0);
}

// A motion whose section the file lacks has no frames: nothing is read past the frame array, its frame is an
// empty one, and a unit waiting for the motion's end is not kept waiting.
TEST(UnitMotion, AMotionWithoutFramesEndsAtOnce) {
    Motions m;
    m.Add({{5, 0}});
    m.Add({});
    TestUnit unit;
    m.Bind(unit);
    unit.SetMotion(1);
    EXPECT_EQ(unit.StepMotion(false), kStepMotionEnd);
    EXPECT_EQ(unit.StepMotion(true), kStepMotionEnd);
    EXPECT_TRUE(unit.StepMotionSimple());
    unit.SkipToActiveFrame();
    EXPECT_EQ(unit.GetFrameIndex(), 0);
    EXPECT_EQ(unit.GetBodyRectCount(), 0);
    EXPECT_EQ(unit.GetFrameEventCount(), 0);
    EXPECT_EQ(unit.GetFrameTexId(), 0);
    unit.SetMotion(7);  // past the table
    EXPECT_EQ(unit.StepMotion(true), kStepMotionEnd);
    EXPECT_EQ(unit.GetMotionModelId(), 0);

    TestUnit bare;  // no table at all
    EXPECT_EQ(bare.StepMotion(false), kStepMotionEnd);
    EXPECT_FALSE(bare.BodyHitsRect({-10, 10, 10, -10}, nullptr));
}

class UnitGeometry : public ::testing::Test {
protected:
    void SetUp() override {
        // One motion of half size 50 x 40; one frame: draw offset (6, 4), centre (30, 20) from the sprite's
        // top-left, a body rectangle and an attack rectangle.
        m.Add({{10, 0}});
        MotionFrame& f = m.frames[0];
        f.offsetX = 6;
        f.offsetY = 4;
        f.centreX = 30;
        f.centreY = 20;
        f.bodyRects.push_back({10, 0, 40, 60});
        f.attackRects.push_back({-20, 10, 15, 30});
        m.Bind(unit);
        unit.SetPosition(100, 200, 7);
        unit.SetHitCentre({300, 400});
    }
    Motions m;
    TestUnit unit;
};

TEST_F(UnitGeometry, FacingRightMirrorsOffsetsCentresAndRectanglesAboutTheSpriteCentre) {
    kovolib::Vec3 c;
    unit.UpdateDrawPosition();
    EXPECT_EQ(unit.GetDrawPosition(), kovolib::Vec3(94, 196, 7));
    EXPECT_EQ(unit.GetCenter(c), kovolib::Vec3(100 - 50 + 30 - 6, 200 + 80 - 20 - 4, 7));
    unit.SetFacingLeft(false);
    unit.UpdateDrawPosition();
    EXPECT_EQ(unit.GetDrawPosition(), kovolib::Vec3(106, 196, 7));
    EXPECT_EQ(unit.GetCenter(c), kovolib::Vec3(100 + 50 - 30 + 6, 256, 7)) << "y never mirrors";

    // The box (250..350 across, 360..440 up) and the body rectangle placed from its bottom edge: facing left
    // from its left edge (260..290), facing right from its right edge (310..340); 360..420 up either way.
    struct Probe {
        kovolib::Rect r;
        bool left, right;
    } probes[] = {
        {{255, 380, 265, 370}, true, false},
        {{335, 380, 345, 370}, false, true},
        {{295, 380, 305, 370}, false, false},  // between the two placements
        {{280, 430, 285, 425}, false, false},  // above the body, inside the box
    };
    for (const Probe& p : probes) {
        unit.SetFacingLeft(true);
        EXPECT_EQ(unit.BodyHitsRect(p.r, nullptr), p.left) << p.r.left();
        unit.SetFacingLeft(false);
        EXPECT_EQ(unit.BodyHitsRect(p.r, nullptr), p.right) << p.r.left();
    }

    // Attack rectangles against a rectangle are placed from the sprite at the position: left edge 50, right
    // edge 150, top 280, y measured downward: facing left 30..65 across, facing right 135..170; 250..270 up.
    unit.SetFacingLeft(true);
    EXPECT_TRUE(unit.AttackHitsRect({40, 265, 45, 255}));
    EXPECT_FALSE(unit.AttackHitsRect({140, 265, 145, 255}));
    unit.SetFacingLeft(false);
    EXPECT_TRUE(unit.AttackHitsRect({160, 265, 165, 255}));
    EXPECT_FALSE(unit.AttackHitsRect({40, 265, 45, 255}));
    EXPECT_FALSE(unit.AttackHitsRect({160, 285, 165, 275})) << "above the rectangle's top";
}

TEST_F(UnitGeometry, EdgesThatOnlyTouchDoNotOverlapAndPushOutIsGiven) {
    // The body facing left spans 260..290 across and 360..420 up.
    EXPECT_FALSE(unit.BodyHitsRect({290, 400, 300, 380}, nullptr));
    EXPECT_TRUE(unit.BodyHitsRect({289.5f, 400, 300, 380}, nullptr));
    EXPECT_FALSE(unit.BodyHitsRect({270, 430, 280, 420}, nullptr)) << "touching the top";

    TestUnit other;
    m.Bind(other);
    other.SetHitCentre({400, 400});  // its box starts where this one ends: they touch
    EXPECT_FALSE(unit.BoxHitsUnit(&other, nullptr));
    other.SetHitCentre({399, 400});
    kovolib::Vec2 push;
    EXPECT_TRUE(unit.BoxHitsUnit(&other, &push));
    EXPECT_EQ(push.x, -1.0f);
}

TEST_F(UnitGeometry, AUnitNotDrawnYetCollidesFromNoSideButCanStillBeStruck) {
    TestUnit other;
    m.Bind(other);
    other.SetHitCentre({1000, 1000});
    unit.SetHitCentre({1000, 1000});
    EXPECT_FALSE(unit.BodyHitsUnit(&other, nullptr));
    EXPECT_FALSE(unit.BoxHitsUnit(&other, nullptr));

    // The other unit has been drawn. Its box reaches over this one's, and so it body-collides and strikes with
    // its attack rectangle, though this unit neither body- nor box-collides from its side.
    other.SetHitCentre({980, 950});
    EXPECT_FALSE(unit.BodyHitsUnit(&other, nullptr));
    EXPECT_FALSE(unit.BoxHitsUnit(&other, nullptr));
    EXPECT_TRUE(other.BodyHitsUnit(&unit, nullptr));
    EXPECT_TRUE(other.BoxHitsUnit(&unit, nullptr));
    other.SetHitCentre({1010, 990});
    EXPECT_TRUE(other.AttackHitsUnit(&unit)) << "attack tests know no limit";
    other.SetHitCentre({1200, 990});
    EXPECT_FALSE(other.AttackHitsUnit(&unit)) << "boxes apart";
}

}  // namespace
