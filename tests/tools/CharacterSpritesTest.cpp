// The characters' frame images: the figure only (inside the picture, no ink on its edge), every character a
// figure of its own, and the frames of a motion moving; and the contact sheet that shows them all.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/assets/ArchiveManager.h"
#include "tools/ContactSheet.h"
#include "tools/DrawKit.h"
#include "tools/content/CharacterSprites.h"
#include "tools/content/CharacterTable.h"

namespace {

using datatool::Canvas;
using datatool::CharaPlan;
using datatool::Pose;

int Differing(const Canvas& a, const Canvas& b) {
    if (a.width() != b.width() || a.height() != b.height()) return a.width() * a.height();
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) n += (a.Get(x, y) != 0) != (b.Get(x, y) != 0) || a.Get(x, y) != b.Get(x, y);
    return n;
}

TEST(CharacterSprites, EveryFrameKeepsItsInkInsideThePictureInColoursOfThePalette) {
    for (const CharaPlan& plan : datatool::CharaPlans()) {
        if (!datatool::ShownInField(plan)) continue;
        const size_t colours = datatool::SpriteColours(plan).size();
        for (Pose pose : datatool::SpritePoses(plan)) {
            const Canvas frame = datatool::DrawSpriteIndices(plan, pose);
            const datatool::SpriteSize size = datatool::GetSpriteSize(plan);
            ASSERT_EQ(frame.width(), size.width);
            ASSERT_EQ(frame.height(), size.height);
            const datatool::InkBox ink = datatool::InkBounds(frame, 0);
            ASSERT_FALSE(ink.Empty()) << plan.label << " " << datatool::PoseName(pose);
            // A clear edge all round: nothing is cut off and nothing but the figure is drawn.
            EXPECT_GE(ink.x, 1) << plan.label << " " << datatool::PoseName(pose);
            EXPECT_GE(ink.y, 1) << plan.label << " " << datatool::PoseName(pose);
            EXPECT_LE(ink.x + ink.w, size.width - 1) << plan.label << " " << datatool::PoseName(pose);
            EXPECT_LE(ink.y + ink.h, size.height - 1) << plan.label << " " << datatool::PoseName(pose);
            // The figure fills a good part of its picture's height.
            EXPECT_GE(ink.h * 20, size.height * 9) << plan.label << " " << datatool::PoseName(pose);
            for (int y = 0; y < frame.height(); ++y)
                for (int x = 0; x < frame.width(); ++x) ASSERT_LT(frame.Get(x, y), colours) << plan.label;
        }
    }
}

TEST(CharacterSprites, EveryCharacterIsAFigureOfItsOwnAndItsMotionsMove) {
    std::vector<const CharaPlan*> cast;
    for (const CharaPlan& plan : datatool::CharaPlans())
        if (datatool::ShownInField(plan)) cast.push_back(&plan);
    ASSERT_EQ(cast.size(), 38u);
    std::map<const CharaPlan*, Canvas> idle;
    for (const CharaPlan* plan : cast) {
        idle.emplace(plan, datatool::DrawSpriteIndices(*plan, Pose::Idle0));
        // The two idle frames breathe; a shot and a blow differ from the stance.
        const Canvas& still = idle.at(plan);
        EXPECT_GT(Differing(still, datatool::DrawSpriteIndices(*plan, Pose::Idle1)), 10) << plan->label;
        EXPECT_GT(Differing(still, datatool::DrawSpriteIndices(*plan, Pose::Dash)), 40) << plan->label;
    }
    // Drawn in their own colours, every two characters differ in many pixels.
    for (size_t a = 0; a < cast.size(); ++a)
        for (size_t b = a + 1; b < cast.size(); ++b) {
            const Canvas& one = idle.at(cast[a]);
            const Canvas& two = idle.at(cast[b]);
            const std::vector<uint32_t> ca = datatool::SpriteColours(*cast[a]), cb = datatool::SpriteColours(*cast[b]);
            int differ = 0;
            if (one.width() != two.width() || one.height() != two.height()) continue;
            for (int y = 0; y < one.height(); ++y)
                for (int x = 0; x < one.width(); ++x) differ += ca.at(one.Get(x, y)) != cb.at(two.Get(x, y));
            EXPECT_GT(differ, 150) << cast[a]->label << " and " << cast[b]->label;
        }
}

}  // namespace

namespace {

// The contact sheet is a PNG large enough for a row per character shown (38) with every pose it has, and the
// stages and the interface below them; writing it leaves no archive mounted.
TEST(ContactSheet, HoldsTheWholeCastAndTheStagesInOnePicture) {
    const std::vector<uint8_t> png = datatool::DrawContactSheet();
    // The signature, then the header chunk with the width and height (big-endian); the game's decoder refuses
    // pictures this tall, which the sheet is not meant for.
    ASSERT_GT(png.size(), 24u);
    EXPECT_EQ(std::string(png.begin() + 1, png.begin() + 4), "PNG");
    EXPECT_EQ(std::string(png.begin() + 12, png.begin() + 16), "IHDR");
    const auto word = [&](size_t at) { return png[at] << 24 | png[at + 1] << 16 | png[at + 2] << 8 | png[at + 3]; };
    EXPECT_GE(word(16), 12 * 120);
    EXPECT_GE(word(20), 38 * 132 + 6 * 256);
    int32_t size = 0;
    EXPECT_EQ(kovolib::ArchiveManager::Instance().GetFile("data/game/interface/score.bmp", &size), nullptr);
}

}  // namespace
