/*
 * Moves the skater over the grid by phases: Idle until EnableInput, then WaitInput and Moving in
 * turn, ending in Finished on the goal. StartMove aims at the neighbouring cell and counts a step,
 * Moving carries the position there, and Arrive asks the grid rules whether to aim one cell
 * further or to wait again. During a slide the logical cell changes only on arrival, so it lags
 * behind the position. Tiles are found through the stage controller in SkateState; without it each
 * move is refused.
 */
#include "game/skate/SkatePlayer.h"

#include <cmath>

#include "game/Buttons.h"
#include "game/data/SkateRules.h"
#include "game/skate/SkateObject.h"
#include "game/skate/SkateState.h"
#include "game/widget/WidgetDraw.h"

namespace palvo::skate {
namespace {

struct SkaterPictures {
    kovolib::TEX_ID sprites[2] = {};
    kovolib::MDL_ID quad = kovolib::kNoModel;
};

SkaterPictures& Pictures() {
    static SkaterPictures pictures;
    return pictures;
}

// The buttons in the order they are read, with the direction each gives.
constexpr struct {
    int32_t button;
    int32_t direction;
} kDirectionButtons[] = {{kButtonUp, 1}, {kButtonDown, 2}, {kButtonRight, 3}, {kButtonLeft, 4}};

// Rows grow downwards while y grows upwards, hence the minus: column 3, row 2 gives x 192, y -128.
kovolib::Vec3 CellPosition(const GridCell& cell, float z) {
    return kovolib::Vec3(kCellSize * static_cast<float>(cell.column), -kCellSize * static_cast<float>(cell.row), z);
}

}  // namespace

void Player::LoadResources() {
    SkaterPictures& p = Pictures();
    p.sprites[0] = kovolib::TextureManager::Instance().Load("data/skate/mini_nivva_000.bmp");
    p.sprites[1] = kovolib::TextureManager::Instance().Load("data/skate/mini_nivva_001.bmp");
    p.quad = kovolib::RenderManager::Instance().CreateModel2D(32.0f, 32.0f, 0.0f, 1.0f, 0.0f, 1.0f);
}

void Player::Init() {
    stateTimer_ = 0;
    animationTimer_ = 0;
    spriteIndex_ = 0;
    cell_ = GridCell();
    targetCell_ = GridCell();
    position_.Clear();
    target_.Clear();
    velocity_.Clear();
    direction_ = 0;
    phase_.Set(&Player::Idle);
}

void Player::Update() {
    ++stateTimer_;
    phase_.Invoke(this);
    animationTimer_ = (animationTimer_ + 1) % kSpriteFrames;
    if (animationTimer_ == 0) spriteIndex_ ^= 1;
}

void Player::Draw() {
    kovolib::RenderManager& renderer = kovolib::RenderManager::Instance();
    renderer.SetWorld3D(kovolib::MatrixTranslation(position_.x, position_.y, position_.z));
    SetWidgetTexture(Pictures().sprites[spriteIndex_]);
    renderer.DrawModelById(Pictures().quad);
}

void Player::SetCell(int32_t column, int32_t row) {
    cell_ = GridCell{column, row};
    position_ = CellPosition(cell_, position_.z);
    targetCell_ = cell_;
}

void Player::EnableInput() { phase_.Set(&Player::WaitInput); }

bool Player::IsFinished() const { return phase_.Is(&Player::Finished); }

bool Player::IsMoving() const { return phase_.Is(&Player::Moving); }

TileBase* Player::FindTile(const GridCell& cell) const {
    const SkateObject* stage = SkateState::Instance().owner.Get();
    return stage ? stage->FindTile(cell) : nullptr;
}

void Player::WaitInput() {
    // The goal is tested before the buttons, so a press made on the goal cannot start another
    // move.
    if (const TileBase* here = FindTile(cell_); here && here->GetKind() == skate_kind::kGoal) {
        phase_.Set(&Player::Finished);
        stateTimer_ = 0;
        return;
    }
    for (const auto& entry : kDirectionButtons)
        if (ButtonPressed(entry.button)) {
            // The first pressed button in table order uses up this update even if its move is
            // blocked: with up and right pressed together, right is not tried.
            StartMove(entry.direction);
            return;
        }
}

bool Player::StartMove(int32_t direction) {
    if (direction < 1 || direction > 4) return false;
    const SkateStep step = kSkateDirections[direction];
    const GridCell next{cell_.column + step.column, cell_.row + step.row};
    const TileBase* tile = FindTile(next);
    if (!tile || !SkateEnterable(tile->GetKind())) return false;
    direction_ = direction;
    SlideTo(next);
    stateTimer_ = 0;
    phase_.Set(&Player::Moving);
    // Counted here and not in SlideTo, so a slide over five cells still costs one step.
    SkateState::Instance().CountStep();
    return true;
}

void Player::SlideTo(const GridCell& cell) {
    target_ = CellPosition(cell, position_.z);
    velocity_ = (target_ - position_).Normalized() * kSlideSpeed;
    targetCell_ = cell;
}

void Player::Moving() {
    // A cell takes eight updates of 8 units; the ninth finds the target within half a unit and
    // snaps to it, dropping any rounding error. A speed of 10 would step from 60 to 70, miss the
    // window around 64 and never arrive.
    if (std::fabs(position_.x - target_.x) <= 0.5f && std::fabs(position_.y - target_.y) <= 0.5f &&
        std::fabs(position_.z - target_.z) <= 0.5f) {
        position_ = target_;
        cell_ = targetCell_;
        Arrive();
        return;
    }
    position_ += velocity_;
}

void Player::Arrive() {
    TileBase* here = FindTile(cell_);
    const SkateStep step = kSkateDirections[direction_];
    const GridCell nextCell{cell_.column + step.column, cell_.row + step.row};
    TileBase* next = FindTile(nextCell);
    // A cell without a tile cannot be reached (the move and the slide refuse it); kept safe all the same.
    if (here && SkateArriveGoesOn(*here, next)) {
        // Phase, direction and state timer stay as they are, so this continues the same move.
        SlideTo(nextCell);
        return;
    }
    phase_.Set(&Player::WaitInput);
    stateTimer_ = 0;
}

}  // namespace palvo::skate
