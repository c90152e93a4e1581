/*
 * Turns the bytes of a skating stage into a SkateStage and back, and finds its start cell. Reading
 * goes from the header to the grid size, the cells and then the totals that need all cells; the
 * first check that fails ends it with a reason. Everything is gathered in a local stage, which
 * replaces the caller's only after the last check. Writing puts out the same words in the same
 * order and checks nothing.
 */
#include "game/data/SkateStageFile.h"

#include "engine/base/SystemLog.h"
#include "platform/ByteIO.h"

namespace palvo {
namespace {

// Kind 5 is the gap in the range: a cell record of that kind is refused.
bool HasTile(int32_t kind) { return (kind >= 0 && kind <= skate_kind::kGoal) || kind == 6 || kind == 7; }
bool Blocks(int32_t kind) { return kind == skate_kind::kWall || kind == skate_kind::kSnowWall; }

}  // namespace

void SkateStage::FindStart(int32_t* column, int32_t* row) const {
    *column = -1;
    *row = -1;
    // The scan goes by a record's place in the file, not by the column and row it names. It runs
    // on after a hit, so the last of several starts would win; a stage that was read has exactly
    // one.
    for (int32_t r = 0; r < height; ++r)
        for (int32_t c = 0; c < width; ++c)
            if (At(c, r).kind == skate_kind::kStart) {
                *column = c;
                *row = r;
            }
}

bool ReadSkateStage(const uint8_t* bytes, size_t size, SkateStage* out, std::string* error) {
    using kovolib::FailWithReason;
    // The header is six words and, from offset 24, eight pool words, 56 bytes in all; the loads
    // below rely on this test.
    if (size < SkateStage::kHeaderSize)
        return FailWithReason(error, "the header needs %zu bytes, the file has %zu", SkateStage::kHeaderSize, size);
    SkateStage stage;
    stage.head = platform::LoadS32(bytes);
    stage.width = platform::LoadS32(bytes + 4);
    stage.height = platform::LoadS32(bytes + 8);
    stage.rankBLimit = platform::LoadS32(bytes + 12);
    stage.rankALimit = platform::LoadS32(bytes + 16);
    stage.prizeItem = platform::LoadS32(bytes + 20);
    for (int32_t k = 0; k < skate_kind::kCount; ++k)
        stage.poolSizes[static_cast<size_t>(k)] = platform::LoadS32(bytes + 24 + 4 * static_cast<size_t>(k));

    const int32_t w = stage.width, h = stage.height;
    // The sides are bounded before they are multiplied: 30 x 30 gives at most 900 cells, so the
    // size sums below cannot overflow and no negative side reaches the cast.
    if (w < SkateStage::kMinSide || w > SkateStage::kMaxSide || h < SkateStage::kMinSide || h > SkateStage::kMaxSide)
        return FailWithReason(error, "a grid of %d x %d is outside %d..%d", w, h, SkateStage::kMinSide,
                              SkateStage::kMaxSide);
    const size_t count = static_cast<size_t>(w) * static_cast<size_t>(h);
    // A 3 x 3 stage needs 56 + 9 * 16 = 200 bytes; bytes after the last cell are ignored.
    if (size < SkateStage::kHeaderSize + count * SkateStage::kCellSize)
        return FailWithReason(error, "%zu cells do not fit a file of %zu bytes", count, size);

    std::vector<uint8_t> seen(count, 0);
    std::array<int32_t, skate_kind::kCount> kindCounts{};
    int32_t starts = 0;
    stage.cells.resize(count);
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* p = bytes + SkateStage::kHeaderSize + i * SkateStage::kCellSize;
        SkateStageCell& cell = stage.cells[i];
        cell.kind = platform::LoadS32(p);
        cell.param = platform::LoadS32(p + 4);
        cell.column = platform::LoadS32(p + 8);
        cell.row = platform::LoadS32(p + 12);
        // Must come before kindCounts is indexed by the kind.
        if (!HasTile(cell.kind)) return FailWithReason(error, "cell %zu has kind %d, which has no tile", i, cell.kind);
        if ((cell.kind == skate_kind::kCrack || cell.kind == skate_kind::kSnowWall) &&
            (cell.param < 0 || cell.param > SkateStage::kMaxDurability))
            return FailWithReason(error, "cell %zu has durability %d outside 0..%d", i, cell.param,
                                  SkateStage::kMaxDurability);
        if (cell.column < 0 || cell.column >= w || cell.row < 0 || cell.row >= h)
            return FailWithReason(error, "cell %zu names (%d, %d) outside the grid", i, cell.column, cell.row);
        // As many records as cells, each inside the grid and none twice, must fill the grid, so no
        // search for missing cells is needed.
        uint8_t& taken = seen[static_cast<size_t>(cell.row) * static_cast<size_t>(w) + static_cast<size_t>(cell.column)];
        if (taken) return FailWithReason(error, "cell (%d, %d) is stored twice", cell.column, cell.row);
        taken = 1;
        // The border is judged by the position the record names. In a 3 x 3 grid only (1, 1) lies
        // inside it, so that cell has to be the start.
        const bool border = cell.column == 0 || cell.row == 0 || cell.column == w - 1 || cell.row == h - 1;
        if (border && !Blocks(cell.kind))
            return FailWithReason(error, "border cell (%d, %d) has kind %d: the grid is open", cell.column,
                                  cell.row, cell.kind);
        ++kindCounts[static_cast<size_t>(cell.kind)];
        if (cell.kind == skate_kind::kStart) ++starts;
    }
    if (starts != 1) return FailWithReason(error, "%d start cells; a stage has one", starts);
    for (int32_t k = 0; k < skate_kind::kCount; ++k) {
        const int32_t pool = stage.poolSizes[static_cast<size_t>(k)];
        if (k == skate_kind::kUnused) continue;
        // A negative pool fails here too, since no count is below 0.
        if (pool < kindCounts[static_cast<size_t>(k)] || pool > SkateStage::kMaxPool)
            return FailWithReason(error, "pool %d of kind %d cannot hold its %d cells", pool, k,
                                  kindCounts[static_cast<size_t>(k)]);
    }
    *out = std::move(stage);
    return true;
}

// The cell count is not stored, so width x height must equal cells.size() for the result to be
// readable.
std::vector<uint8_t> WriteSkateStage(const SkateStage& stage) {
    platform::ByteWriter w;
    w.S32(stage.head);
    w.S32(stage.width);
    w.S32(stage.height);
    w.S32(stage.rankBLimit);
    w.S32(stage.rankALimit);
    w.S32(stage.prizeItem);
    for (int32_t pool : stage.poolSizes) w.S32(pool);
    for (const SkateStageCell& cell : stage.cells) {
        w.S32(cell.kind);
        w.S32(cell.param);
        w.S32(cell.column);
        w.S32(cell.row);
    }
    return std::move(w.bytes());
}

}  // namespace palvo
