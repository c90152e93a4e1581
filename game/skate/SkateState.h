#pragma once
// SkateState: what the skating mini-game keeps across its title and stage scenes. The event that opens the
// mini-game resets it and sets the course and its two clear masks; the stages count steps, rank and mark
// clears; leaving the mini-game writes the masks back into the game flags. A single instance (Instance), main
// thread only; it starts zeroed.
#include <cstdint>

#include "engine/scene/Object.h"

namespace palvo::skate {

class SkateObject;
class SkateCamera;

class SkateState {
public:
    static SkateState& Instance();

    // Course, stage index, stage count, rank-B limit and steps back to 0; then the course and its two clear
    // masks (rank 0; rank 0 or 1).
    void StartCourse(int32_t course, uint32_t mask0, uint32_t mask1);

    // 0 within the rank-A limit, 2 over the rank-B limit, else 1.
    int32_t Rank() const;
    // Rank 0 or 1: sets bit stage in mask rank (rank 0 also in mask 1); true when the bit was new in mask rank.
    // Rank 2 (or a stage outside 0..31) marks nothing and gives false.
    bool MarkCleared(int32_t rank, int32_t stage);
    // The next stage; true while the course has one.
    bool NextStage();
    void CountStep() { ++steps; }

    // The running stage's controller and camera; they answer null once the stage's scene has ended.
    kovolib::ObjectHandle<SkateObject> owner;
    kovolib::ObjectHandle<SkateCamera> camera;
    int32_t stageIndex = 0;
    int32_t stageCount = 0;
    int32_t rankALimit = 0;
    int32_t rankBLimit = 0;
    int32_t steps = 0;
    int32_t course = 0;  // 9 or 11
    uint32_t clearMasks[2] = {};

private:
    SkateState() = default;
    SkateState(const SkateState&) = delete;
    SkateState& operator=(const SkateState&) = delete;
};

}  // namespace palvo::skate
