#pragma once
// A skating stage (.stg), little-endian signed 32-bit words: a word not read, width W, height H, the rank-B
// and rank-A step limits, the prize item id (negative: none), the tile pool sizes of kinds 0 to 7 (the word of
// kind 5 is kept but not used), then H x W cell records of four words {kind, parameter, column, row}, rows
// outer. The parameter is the durability of a cracking tile (kind 6) or a snow wall (kind 7).
//
// The reader checks everything the stage controller relies on, so a stage that reads is playable without
// further checks: the size against the header, the grid size, the kinds (0..4, 6, 7), durabilities 0..5, every
// cell of the grid stored exactly once, a border of walls and snow walls, exactly one start, pool sizes that
// hold the cells of each kind.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace palvo {

namespace skate_kind {
constexpr int32_t kIce = 0;
constexpr int32_t kWall = 1;
constexpr int32_t kLand = 2;
constexpr int32_t kStart = 3;
constexpr int32_t kGoal = 4;
constexpr int32_t kUnused = 5;  // has a pool word but no tile
constexpr int32_t kCrack = 6;
constexpr int32_t kSnowWall = 7;
constexpr int32_t kCount = 8;
}  // namespace skate_kind

struct SkateStageCell {
    int32_t kind = 0;
    int32_t param = 0;  // durability of kinds 6 and 7
    int32_t column = 0;
    int32_t row = 0;
};

struct SkateStage {
    static constexpr size_t kHeaderSize = 56;
    static constexpr size_t kCellSize = 16;
    static constexpr int32_t kMinSide = 3;
    static constexpr int32_t kMaxSide = 30;     // a 30 x 30 grid of tiles still fits the object table
    static constexpr int32_t kMaxDurability = 5;
    static constexpr int32_t kMaxPool = 1024;   // the largest pool a class can have

    int32_t head = 0;  // written, never read
    int32_t width = 0;
    int32_t height = 0;
    int32_t rankBLimit = 0;
    int32_t rankALimit = 0;
    int32_t prizeItem = -1;
    std::array<int32_t, skate_kind::kCount> poolSizes{};
    std::vector<SkateStageCell> cells;  // height x width, rows outer

    // The record in the file's place (column c of row r); no check.
    const SkateStageCell& At(int32_t column, int32_t row) const {
        return cells[static_cast<size_t>(row) * static_cast<size_t>(width) + static_cast<size_t>(column)];
    }
    // Where the start record stands in the file (the skater's cell); (-1, -1) without one.
    void FindStart(int32_t* column, int32_t* row) const;
};

// False, with the reason and out untouched, for a stage that breaks any of the rules above.
bool ReadSkateStage(const uint8_t* bytes, size_t size, SkateStage* out, std::string* error);
// The pool words are written as given; the cells in their order.
std::vector<uint8_t> WriteSkateStage(const SkateStage& stage);

}  // namespace palvo
