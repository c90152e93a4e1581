#pragma once
// The rules of the ice grid, apart from anything drawn: which cells a skater may enter, what entering a
// cracking tile and bumping into a snow wall do, and when a slide goes on. The stage's tile objects and the
// skater follow them frame by frame; SkateBoard plays whole moves on plain cells (the data tool's solver and
// the tests).
#include <cstdint>
#include <vector>

#include "game/data/SkateStageFile.h"

namespace palvo {

// Direction index 0 none, 1 up, 2 down, 3 right, 4 left: the cell offset (column, row); rows grow downwards.
struct SkateStep {
    int32_t column;
    int32_t row;
};
constexpr SkateStep kSkateDirections[5] = {{0, 0}, {0, -1}, {0, 1}, {1, 0}, {-1, 0}};

// Ice, land, start, goal, a cracking tile and the kind without a tile may be entered; walls and snow walls
// (and anything else) block. A missing cell blocks too (the caller passes the kind only when there is one).
inline bool SkateEnterable(int32_t kind) { return kind == skate_kind::kIce || (kind >= 2 && kind <= 6); }

// A cracking tile weakens by one on every entry and becomes a wall at 0; a snow wall melts by one on every bump
// and becomes ice at 0. Both change only a tile of their own kind.
void SkateWeakenCrack(int32_t& kind, int32_t& durability);
void SkateMeltSnow(int32_t& kind, int32_t& durability);

// The skater has just come to rest on here (the cell of its arrival): here is entered; a land cell ends the
// slide; otherwise the slide goes on when next exists and may be entered, and next (when it exists) is bumped
// either way. Tile is a plain SkateCell or a stage tile object: GetKind, Entered, Bumped.
template <class Tile>
bool SkateArriveGoesOn(Tile& here, Tile* next) {
    here.Entered();
    if (here.GetKind() == skate_kind::kLand) return false;
    const bool goesOn = next && SkateEnterable(next->GetKind());
    if (next) next->Bumped();
    return goesOn;
}

struct SkateCell {
    int32_t kind = skate_kind::kWall;
    int32_t durability = 0;

    int32_t GetKind() const { return kind; }
    void Entered() { SkateWeakenCrack(kind, durability); }
    void Bumped() { SkateMeltSnow(kind, durability); }
    bool operator==(const SkateCell&) const = default;
};

// A grid of plain cells with the skater's cell.
class SkateBoard {
public:
    SkateBoard() = default;
    // The stage's cells under their stored cell; the skater on the start record's place.
    explicit SkateBoard(const SkateStage& stage);
    SkateBoard(int32_t width, int32_t height);

    // Null outside the grid.
    SkateCell* At(int32_t column, int32_t row);
    const SkateCell* At(int32_t column, int32_t row) const;
    void PlaceSkater(int32_t column, int32_t row) {
        column_ = column;
        row_ = row;
    }

    // One move in direction 1..4: false (nothing changed, no step) when the neighbouring cell blocks; else
    // the skater slides until the rules stop it, and true.
    bool Move(int32_t direction);
    // The skater rests on a goal.
    bool AtGoal() const;

    int32_t width() const { return width_; }
    int32_t height() const { return height_; }
    int32_t column() const { return column_; }
    int32_t row() const { return row_; }
    const std::vector<SkateCell>& cells() const { return cells_; }

private:
    int32_t width_ = 0;
    int32_t height_ = 0;
    std::vector<SkateCell> cells_;
    int32_t column_ = 0;
    int32_t row_ = 0;
};

}  // namespace palvo
