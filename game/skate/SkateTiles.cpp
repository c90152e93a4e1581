/*
 * Draws and animates the grid's tiles and keeps the two wearing kinds in step with their pictures.
 * The load hooks store texture ids in one shared set and must run before Init, whose SetupSprites
 * copies the ids into the tile. Init puts the tile at cell (0, 0), so SetCell has to follow it;
 * cracking and snow tiles also need SetDurability before they have a picture. Entered and Bumped
 * hand kind and durability to the grid rules, then refresh the pictures.
 */
#include "game/skate/SkateTiles.h"

#include <algorithm>

#include "game/data/SkateRules.h"
#include "game/widget/WidgetDraw.h"

namespace palvo::skate {
namespace {

using kovolib::TEX_ID;

struct TilePictures {
    TEX_ID ice = 0, land = 0;
    TEX_ID wall[2] = {}, goal[2] = {};
    TEX_ID crackWhole = 0, crackBroken[2] = {};
    TEX_ID snowWhole = 0, snowThin = 0;
};

TilePictures& Pictures() {
    static TilePictures pictures;
    return pictures;
}

TEX_ID Load(const char* name) { return kovolib::TextureManager::Instance().Load(name); }

}  // namespace

kovolib::MDL_ID& TileQuad() {
    static kovolib::MDL_ID quad = kovolib::kNoModel;
    return quad;
}

void MakeTileQuad() { TileQuad() = kovolib::RenderManager::Instance().CreateModel2D(32.0f, 32.0f, 0.0f, 1.0f, 0.0f, 1.0f); }

// Clearing the sprite count before SetupSprites makes an object that is initialised again drop its
// old pictures. The kind is left alone here, so classes whose kind can change restore it in their
// own Init.
void TileBase::Init() {
    animationTimer_ = 0;
    spriteIndex_ = 0;
    cell_ = GridCell();
    position_.Set(0.0f, 0.0f, 0.0f);
    spriteCount_ = 0;
    SetupSprites();
}

void TileBase::Update() {
    animationTimer_ = (animationTimer_ + 1) % kSpriteFrames;
    // The count test keeps the modulo from dividing by zero while a tile has no pictures.
    if (animationTimer_ == 0 && spriteCount_ > 0) spriteIndex_ = (spriteIndex_ + 1) % spriteCount_;
}

void TileBase::Draw() {
    kovolib::RenderManager& renderer = kovolib::RenderManager::Instance();
    renderer.SetWorld3D(kovolib::MatrixTranslation(position_.x, position_.y, position_.z));
    SetWidgetTexture(GetSprite(spriteIndex_));
    renderer.DrawModelById(TileQuad());
}

void TileBase::SetCell(int32_t column, int32_t row) {
    cell_ = GridCell{column, row};
    position_.x = kCellSize * static_cast<float>(column);
    position_.y = -kCellSize * static_cast<float>(row);
}

void TileBase::SetSprites(TEX_ID first, TEX_ID second) {
    sprites_[0] = first;
    sprites_[1] = second;
    spriteCount_ = second != 0 ? 2 : 1;
    // A smaller set can leave the index at 1, for which GetSprite would answer 0, so it goes back
    // to the first picture.
    if (spriteIndex_ >= spriteCount_) spriteIndex_ = 0;
}

void Tile::LoadResources() {
    Pictures().ice = Load("data/skate/object/mini_tile_000.bmp");
    MakeTileQuad();
}
void Tile::SetupSprites() { SetSprites(Pictures().ice); }

void Wall::LoadResources() {
    Pictures().wall[0] = Load("data/skate/object/mini_wall_000.bmp");
    Pictures().wall[1] = Load("data/skate/object/mini_wall_001.bmp");
    MakeTileQuad();
}
void Wall::SetupSprites() { SetSprites(Pictures().wall[0], Pictures().wall[1]); }

void Land::LoadResources() {
    Pictures().land = Load("data/skate/object/land.bmp");
    MakeTileQuad();
}
void Land::SetupSprites() { SetSprites(Pictures().land); }

void Start::LoadResources() {
    Pictures().ice = Load("data/skate/object/mini_tile_000.bmp");
    MakeTileQuad();
}
// The start cell looks just like plain ice and differs from it in kind.
void Start::SetupSprites() { SetSprites(Pictures().ice); }

void Goal::LoadResources() {
    Pictures().goal[0] = Load("data/skate/object/mini_goal_000.bmp");
    Pictures().goal[1] = Load("data/skate/object/mini_goal_001.bmp");
    MakeTileQuad();
}
void Goal::SetupSprites() { SetSprites(Pictures().goal[0], Pictures().goal[1]); }

void CrackTile::LoadResources() {
    TilePictures& p = Pictures();
    p.crackWhole = Load("data/skate/object/mini_crack_tile1_000.bmp");
    p.crackBroken[0] = Load("data/skate/object/mini_crack_tile2_000.bmp");
    p.crackBroken[1] = Load("data/skate/object/mini_crack_tile2_001.bmp");
    MakeTileQuad();
}

void CrackTile::Init() {
    // Wear can have turned this object into a wall, so the kind set by the constructor has to be
    // restored.
    kind_ = skate_kind::kCrack;
    durability_ = SkateStage::kMaxDurability;
    TileBase::Init();
}

// No sprite until the stage gives the durability.
void CrackTile::SetupSprites() {}

// Changes the number and the pictures, not the kind; 7 is held to 5 and -1 to 0. The whole picture
// is passed twice, so the sprite index keeps toggling without a visible change.
void CrackTile::SetDurability(int32_t d) {
    durability_ = std::clamp(d, 0, SkateStage::kMaxDurability);
    if (durability_ == 0)
        SetSprites(Pictures().crackBroken[0], Pictures().crackBroken[1]);
    else
        SetSprites(Pictures().crackWhole, Pictures().crackWhole);
}

void CrackTile::Entered() {
    // The rule works on both fields; SetDurability then picks the pictures for the new value.
    SkateWeakenCrack(kind_, durability_);
    SetDurability(durability_);
}

void SnowWall::LoadResources() {
    Pictures().snowWhole = Load("data/skate/object/mini_snow_wall1_000.bmp");
    Pictures().snowThin = Load("data/skate/object/mini_snow_wall2_000.bmp");
    MakeTileQuad();
}

void SnowWall::Init() {
    kind_ = skate_kind::kSnowWall;
    durability_ = SkateStage::kMaxDurability;
    TileBase::Init();
}

void SnowWall::SetupSprites() {}

void SnowWall::SetDurability(int32_t d) {
    durability_ = std::clamp(d, 0, SkateStage::kMaxDurability);
    // One picture is passed, so snow does not animate; the thin one appears only at 0.
    SetSprites(durability_ == 0 ? Pictures().snowThin : Pictures().snowWhole);
}

void SnowWall::Bumped() {
    SkateMeltSnow(kind_, durability_);
    SetDurability(durability_);
}

}  // namespace palvo::skate
