#include "tools/content/SkateSolver.h"

#include <set>
#include <string>
#include <vector>

namespace datatool {
namespace {

// The skater's cell and the kind and durability of every cell: the cells that never change are the same in
// every state, so the key stays exact.
std::string Key(const palvo::SkateBoard& board) {
    std::string key;
    key.reserve(8 + board.cells().size() * 2);
    key.push_back(static_cast<char>(board.column()));
    key.push_back(static_cast<char>(board.row()));
    for (const palvo::SkateCell& cell : board.cells()) {
        key.push_back(static_cast<char>(cell.kind));
        key.push_back(static_cast<char>(cell.durability));
    }
    return key;
}

}  // namespace

int32_t SolveSkateBoard(const palvo::SkateBoard& start, int32_t maxMoves, size_t maxStates) {
    if (start.AtGoal()) return 0;
    std::set<std::string> seen{Key(start)};
    std::vector<palvo::SkateBoard> frontier{start};
    for (int32_t moves = 1; moves <= maxMoves && !frontier.empty(); ++moves) {
        std::vector<palvo::SkateBoard> next;
        for (const palvo::SkateBoard& board : frontier) {
            for (int32_t direction = 1; direction <= 4; ++direction) {
                palvo::SkateBoard moved = board;
                if (!moved.Move(direction)) continue;
                if (moved.AtGoal()) return moves;
                if (!seen.insert(Key(moved)).second) continue;
                if (seen.size() > maxStates) return -1;
                next.push_back(std::move(moved));
            }
        }
        frontier = std::move(next);
    }
    return -1;
}

}  // namespace datatool
