#pragma once
// The fewest moves that bring the skater to rest on a goal of a skating stage, by a breadth-first search over
// the skater's cell and the state of every cracking tile and snow wall. The data tool sets each stage's step
// limits from it; the tests check every stage against it.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "game/data/SkateRules.h"

namespace datatool {

// -1 when no goal can be reached, or none within maxMoves moves or maxStates states. With path, the
// directions (1..4) of one shortest way are written there.
int32_t SolveSkateBoard(const palvo::SkateBoard& start, int32_t maxMoves = 64, size_t maxStates = 400000,
                        std::vector<int32_t>* path = nullptr);

}  // namespace datatool
