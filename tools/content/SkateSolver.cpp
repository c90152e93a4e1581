#include "tools/content/SkateSolver.h"

#include <algorithm>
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

int32_t SolveSkateBoard(const palvo::SkateBoard& start, int32_t maxMoves, size_t maxStates,
                        std::vector<int32_t>* path) {
    if (path) path->clear();
    if (start.AtGoal()) return 0;
    // Every state reached, by the state it came from and the direction taken, to read the way back; only the
    // current layer keeps its boards.
    struct Step {
        size_t from;
        int32_t direction;
    };
    std::vector<Step> steps{{0, 0}};
    std::set<std::string> seen{Key(start)};
    std::vector<std::pair<size_t, palvo::SkateBoard>> layer{{0, start}};
    for (int32_t moves = 1; moves <= maxMoves && !layer.empty(); ++moves) {
        std::vector<std::pair<size_t, palvo::SkateBoard>> next;
        for (const auto& [index, board] : layer) {
            for (int32_t direction = 1; direction <= 4; ++direction) {
                palvo::SkateBoard moved = board;
                if (!moved.Move(direction)) continue;
                if (moved.AtGoal()) {
                    if (path) {
                        path->push_back(direction);
                        for (size_t at = index; at != 0; at = steps[at].from) path->push_back(steps[at].direction);
                        std::reverse(path->begin(), path->end());
                    }
                    return moves;
                }
                if (!seen.insert(Key(moved)).second) continue;
                if (seen.size() > maxStates) return -1;
                steps.push_back({index, direction});
                next.emplace_back(steps.size() - 1, std::move(moved));
            }
        }
        layer = std::move(next);
    }
    return -1;
}

}  // namespace datatool
