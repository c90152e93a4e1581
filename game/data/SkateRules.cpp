/*
 * Runs the skating puzzle on a grid of cells. A board is filled from a stage; each move slides the
 * skater cell by cell until the arrival rule stops it, and the goal test reads the cell reached.
 */
#include "game/data/SkateRules.h"

namespace palvo {

void SkateWeakenCrack(int32_t& kind, int32_t& durability) {
    if (kind != skate_kind::kCrack) return;
    // With durability 3 the third call makes the wall; a count already at 0 or below turns at
    // once.
    if (--durability <= 0) {
        durability = 0;
        kind = skate_kind::kWall;
    }
}

void SkateMeltSnow(int32_t& kind, int32_t& durability) {
    if (kind != skate_kind::kSnowWall) return;
    if (--durability <= 0) {
        durability = 0;
        kind = skate_kind::kIce;
    }
}

SkateBoard::SkateBoard(int32_t width, int32_t height)
    : width_(width), height_(height), cells_(static_cast<size_t>(width) * static_cast<size_t>(height)) {}

SkateBoard::SkateBoard(const SkateStage& stage) : SkateBoard(stage.width, stage.height) {
    // Records outside the grid are skipped, and a later record for the same cell replaces an
    // earlier one.
    for (const SkateStageCell& record : stage.cells)
        if (SkateCell* cell = At(record.column, record.row)) *cell = SkateCell{record.kind, record.param};
    stage.FindStart(&column_, &row_);
}

SkateCell* SkateBoard::At(int32_t column, int32_t row) {
    if (column < 0 || row < 0 || column >= width_ || row >= height_) return nullptr;
    // Cells lie row by row: with width 10, column 3 of row 2 is index 23.
    return &cells_[static_cast<size_t>(row) * static_cast<size_t>(width_) + static_cast<size_t>(column)];
}

const SkateCell* SkateBoard::At(int32_t column, int32_t row) const {
    return const_cast<SkateBoard*>(this)->At(column, row);
}

bool SkateBoard::Move(int32_t direction) {
    if (direction < 1 || direction > 4) return false;
    const SkateStep step = kSkateDirections[direction];
    const SkateCell* first = At(column_ + step.column, row_ + step.row);
    // Refusing here, before the position changes, leaves the skater in place when the move returns
    // false.
    if (!first || !SkateEnterable(first->kind)) return false;
    // Every arrival either stops or moves one cell on, and a slide can pass a cell only while it stays
    // enterable, so the walk ends; the bound only guards against a rule change making it endless.
    for (size_t guard = 0; guard <= cells_.size() * 8; ++guard) {
        column_ += step.column;
        row_ += step.row;
        SkateCell* here = At(column_, row_);
        if (!SkateArriveGoesOn(*here, At(column_ + step.column, row_ + step.row))) break;
    }
    return true;
}

bool SkateBoard::AtGoal() const {
    const SkateCell* here = At(column_, row_);
    return here && here->kind == skate_kind::kGoal;
}

}  // namespace palvo
