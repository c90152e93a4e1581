/*
 * Keeps the course's progress in one instance, built on first use, where steps are graded, clears
 * recorded and the stage index advanced.
 */
#include "game/skate/SkateState.h"

namespace palvo::skate {

SkateState& SkateState::Instance() {
    static SkateState instance;
    return instance;
}

void SkateState::StartCourse(int32_t newCourse, uint32_t mask0, uint32_t mask1) {
    stageIndex = 0;
    stageCount = 0;
    rankBLimit = 0;
    steps = 0;
    course = newCourse;
    clearMasks[0] = mask0;
    clearMasks[1] = mask1;
}

// With limits 10 and 15, 10 steps give 0, 11 to 15 give 1 and 16 give 2.
int32_t SkateState::Rank() const {
    if (steps <= rankALimit) return 0;
    if (steps > rankBLimit) return 2;
    return 1;
}

bool SkateState::MarkCleared(int32_t rank, int32_t stage) {
    if (rank < 0 || rank > 1 || stage < 0 || stage > 31) return false;
    const uint32_t bit = 1u << stage;
    // Only the mask of this rank is tested, so a rank 0 clear after a rank 1 clear still counts as
    // new.
    const bool fresh = (clearMasks[rank] & bit) == 0;
    clearMasks[rank] |= bit;
    if (rank == 0) clearMasks[1] |= bit;
    return fresh;
}

bool SkateState::NextStage() {
    ++stageIndex;
    return stageIndex < stageCount;
}

}  // namespace palvo::skate
