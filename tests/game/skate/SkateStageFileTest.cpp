// The stage file: what the writer writes reads back, and every stage the controller could not use is refused
// with a reason.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "game/data/SkateStageFile.h"
#include "tests/game/skate/SkateTestSupport.h"

namespace {

using palvo::SkateStage;

// Cells are stored row by row, so a cell's index is row * 6 + column. The refusal table relies on
// this: 6 is a border wall, 7 the start, 8 plain ice, 13 the crack 'c' and 15 the snow wall '2'.
// Redrawing the art means renumbering those cases.
SkateStage Valid() {
    return skatetest::StageFromArt({"######", "#S.L.#", "#c.2G#", "######"}, 2, 4, 1110);
}

TEST(SkateStageFile, AWrittenStageReadsBackFieldByField) {
    const SkateStage stage = Valid();
    const std::vector<uint8_t> bytes = palvo::WriteSkateStage(stage);
    // 56 header bytes, then 6 x 4 = 24 cells of 16 bytes: 440. Asserted because the offsets below
    // index into the buffer.
    ASSERT_EQ(bytes.size(), 56u + 24u * 16u);
    SkateStage read;
    std::string error;
    ASSERT_TRUE(palvo::ReadSkateStage(bytes.data(), bytes.size(), &read, &error)) << error;
    EXPECT_EQ(read.width, 6);
    EXPECT_EQ(read.height, 4);
    EXPECT_EQ(read.rankALimit, 2);
    EXPECT_EQ(read.rankBLimit, 4);
    EXPECT_EQ(read.prizeItem, 1110);
    EXPECT_EQ(read.poolSizes, stage.poolSizes);
    // Column comes first: (1, 2) is 'c', durability 'c' - 'a' = 2, while the swapped pair would
    // land on ice.
    EXPECT_EQ(read.At(1, 2).kind, palvo::skate_kind::kCrack);
    EXPECT_EQ(read.At(1, 2).param, 2);
    EXPECT_EQ(read.At(3, 2).param, 2);
    int32_t column = 0, row = 0;
    read.FindStart(&column, &row);
    EXPECT_EQ(column, 1);
    EXPECT_EQ(row, 1);
    // The header's words at their offsets: width 4, height 8, B 12, A 16, prize 20, the first cell at 56.
    EXPECT_EQ(bytes[4], 6);
    // Limit B is stored before limit A, the reverse of StageFromArt's arguments.
    EXPECT_EQ(bytes[12], 4);
    EXPECT_EQ(bytes[16], 2);
    // The first cell is the corner wall at column 0, row 0 with param 0, so the 1 can only be its
    // kind.
    EXPECT_EQ(bytes[56], 1);
}

TEST(SkateStageFile, StagesTheControllerCannotUseAreRefused) {
    using Bytes = std::vector<uint8_t>;
    // A case sets one hook and leaves the other null: stage edits run before writing, byte edits
    // after. "cell twice" moves the ice of cell 8 onto the start at (1, 1).
    struct Case {
        const char* name;
        std::function<void(SkateStage&)> stage;
        std::function<void(Bytes&)> bytes;
    } cases[] = {
        {"truncated", nullptr, [](Bytes& b) { b.pop_back(); }},
        {"no header", nullptr, [](Bytes& b) { b.resize(40); }},
        {"kind 5", [](SkateStage& s) { s.cells[8].kind = 5; }, nullptr},
        {"kind 9", [](SkateStage& s) { s.cells[8].kind = 9; }, nullptr},
        {"durability 9", [](SkateStage& s) { s.cells[13].param = 9; }, nullptr},
        {"negative durability", [](SkateStage& s) { s.cells[15].param = -1; }, nullptr},
        {"open border", [](SkateStage& s) { s.cells[6].kind = 0; }, nullptr},
        {"small pool", [](SkateStage& s) { s.poolSizes[1] -= 1; }, nullptr},
        {"huge pool", [](SkateStage& s) { s.poolSizes[0] = 5000; }, nullptr},
        {"no start", [](SkateStage& s) { s.cells[7].kind = 0; }, nullptr},
        {"cell outside", [](SkateStage& s) { s.cells[8].column = 6; }, nullptr},
        {"cell twice", [](SkateStage& s) { s.cells[8].column = 1; }, nullptr},
        {"huge grid", [](SkateStage& s) { s.width = 1000000; }, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SkateStage stage = Valid();
        if (c.stage) c.stage(stage);
        Bytes bytes = palvo::WriteSkateStage(stage);
        if (c.bytes) c.bytes(bytes);
        SkateStage read;
        // A marker width no case uses, to show that a refused read leaves the caller's stage
        // alone.
        read.width = 77;
        std::string error;
        EXPECT_FALSE(palvo::ReadSkateStage(bytes.data(), bytes.size(), &read, &error));
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(read.width, 77);  // untouched
    }
}

}  // namespace
