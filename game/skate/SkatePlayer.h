#pragma once
// The skater: waits for a direction, starts a move when the neighbouring cell may be entered (one step, however
// far the slide goes), slides 8 units a frame from cell to cell and, on every arrival, follows the grid rules
// (game/data/SkateRules.h) to stop or go on. It finds the tiles through its owner, the stage controller. Its
// sprite toggles every 50 updates.
#include <cstdint>

#include "engine/base/StateFunction.h"
#include "engine/render/TextureManager.h"
#include "engine/scene/Object.h"
#include "game/object/GameObjectKeys.h"
#include "game/skate/SkateTiles.h"

namespace palvo::skate {

class SkateObject;

class Player final : public kovolib::Object {
public:
    static constexpr float kSlideSpeed = 8.0f;

    Player() : Object(kKindPlayerUnit, kUpdateKeyPlayerUnit, kDrawKeyPlayerUnit) {}

    static void LoadResources();

    // Timers 0, cell (0, 0), position, target and velocity cleared, direction 0, idle.
    void Init() override;
    void Update() override;
    void Draw() override;

    // Cell, position and target cell.
    void SetCell(int32_t column, int32_t row);
    // Starts reading directions (after the stage's fade-in).
    void EnableInput();
    // Rests on the goal.
    bool IsFinished() const;
    bool IsMoving() const;

    const GridCell& GetCell() const { return cell_; }
    int32_t GetDirection() const { return direction_; }
    int32_t GetSpriteIndex() const { return spriteIndex_; }
    int32_t GetStateTimer() const { return stateTimer_; }

    // Starts a move in direction 1..4 as a pressed button would; false when the next cell blocks (no step).
    bool StartMove(int32_t direction);

private:
    void Idle() {}
    void WaitInput();
    void Moving();
    void Finished() {}

    // The tile at the cell through the owner; null when there is none (a missing tile blocks).
    TileBase* FindTile(const GridCell& cell) const;
    void SlideTo(const GridCell& cell);
    void Arrive();

    int32_t stateTimer_ = 0;
    int32_t animationTimer_ = 0;
    int32_t spriteIndex_ = 0;
    GridCell cell_;
    GridCell targetCell_;
    kovolib::Vec3 target_;
    int32_t direction_ = 0;
    kovolib::StateFunction<Player> phase_;
};

}  // namespace palvo::skate
