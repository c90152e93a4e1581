#pragma once
// The tiles of a skating stage, one object per grid cell at (64 column, -64 row, 0): ice, wall, land, start,
// goal, cracking tile and snow wall. Each class loads its pictures in its pool hook; their sprites take turns
// every 50 updates. Entering and bumping follow the grid rules (game/data/SkateRules.h): a cracking tile
// weakens on every entry and turns into a wall, a snow wall melts on every bump and turns into ice, each
// keeping its class and changing its kind.
#include <cstdint>

#include "engine/render/RenderManager.h"
#include "engine/render/TextureManager.h"
#include "engine/scene/Object.h"
#include "game/data/SkateStageFile.h"
#include "game/object/GameObjectKeys.h"

namespace palvo::skate {

struct GridCell {
    int32_t column = 0;
    int32_t row = 0;
    auto operator<=>(const GridCell&) const = default;
};

// 64 units a cell; rows grow downwards.
constexpr float kCellSize = 64.0f;
constexpr int32_t kSpriteFrames = 50;

class TileBase : public kovolib::Object {
public:
    static constexpr int32_t kMaxSprites = 2;

    TileBase() : Object(kKindGimmick, kUpdateKeyGimmick, kDrawKeyGimmick) {}

    // Timer, sprite index, cell and position 0, no sprites, then the class's sprites.
    void Init() override;
    void Update() override;
    void Draw() override;

    virtual void SetupSprites() = 0;
    virtual void Bumped() {}
    virtual void Entered() {}

    void SetCell(int32_t column, int32_t row);
    const GridCell& GetCell() const { return cell_; }
    int32_t GetKind() const { return kind_; }
    int32_t GetSpriteIndex() const { return spriteIndex_; }
    int32_t GetSpriteCount() const { return spriteCount_; }
    kovolib::TEX_ID GetSprite(int32_t i) const { return i >= 0 && i < spriteCount_ ? sprites_[i] : 0; }

protected:
    void SetSprites(kovolib::TEX_ID first, kovolib::TEX_ID second = 0);

    int32_t kind_ = skate_kind::kIce;

private:
    kovolib::TEX_ID sprites_[kMaxSprites] = {};
    int32_t spriteCount_ = 0;
    int32_t animationTimer_ = 0;
    int32_t spriteIndex_ = 0;
    GridCell cell_;
};

// The quad every tile and the skater draw: half 32 x 32, the whole texture. Made by the load hooks.
kovolib::MDL_ID& TileQuad();
void MakeTileQuad();

class Tile final : public TileBase {
public:
    Tile() { kind_ = skate_kind::kIce; }
    static void LoadResources();
    void SetupSprites() override;
};

class Wall final : public TileBase {
public:
    Wall() { kind_ = skate_kind::kWall; }
    static void LoadResources();
    void SetupSprites() override;
};

class Land final : public TileBase {
public:
    Land() { kind_ = skate_kind::kLand; }
    static void LoadResources();
    void SetupSprites() override;
};

class Start final : public TileBase {
public:
    Start() { kind_ = skate_kind::kStart; }
    static void LoadResources();
    void SetupSprites() override;
};

class Goal final : public TileBase {
public:
    Goal() { kind_ = skate_kind::kGoal; }
    static void LoadResources();
    void SetupSprites() override;
};

// Durability 0..5; entering weakens it, and at 0 the tile is a wall.
class CrackTile final : public TileBase {
public:
    CrackTile() { kind_ = skate_kind::kCrack; }
    static void LoadResources();
    void Init() override;
    void SetupSprites() override;
    void Entered() override;
    // d is held to 0..5 (the stage reader refuses others), then the sprites follow it.
    void SetDurability(int32_t d);
    int32_t GetDurability() const { return durability_; }

private:
    int32_t durability_ = SkateStage::kMaxDurability;
};

// Durability 0..5; every bump melts it, and at 0 the tile is ice.
class SnowWall final : public TileBase {
public:
    SnowWall() { kind_ = skate_kind::kSnowWall; }
    static void LoadResources();
    void Init() override;
    void SetupSprites() override;
    void Bumped() override;
    void SetDurability(int32_t d);
    int32_t GetDurability() const { return durability_; }

private:
    int32_t durability_ = SkateStage::kMaxDurability;
};

}  // namespace palvo::skate
