/*
 * Two tables indexed by cycle position give the picture file and its time. The base holds a single
 * time per picture, so Update refreshes that value from the current index before the base's update
 * runs.
 */
#include "game/battle/chara/OssiaOptionUnit.h"

#include <cstdio>

#include "game/battle/chara/FamiliarShot.h"
#include "game/battle/chara/OssiaShot1Bullet.h"

namespace palvo::battle {
namespace {

// The pictures in cycle order: the second file shows twice.
constexpr int32_t kFileOfImage[OssiaOptionUnit::kCycle] = {0, 1, 2, 1, 3};
// The entries match kFileOfImage position by position, and one cycle lasts 55 frames. File 1 stays
// for 5 frames at both positions 1 and 3.
constexpr uint32_t kImageFrames[OssiaOptionUnit::kCycle] = {25, 5, 15, 5, 5};
kovolib::TEX_ID gImages[OssiaOptionUnit::kCycle] = {};
kovolib::MDL_ID gQuad = 0;

}  // namespace

// The remainder keeps any index inside the table: 7 reads entry 2, which is 15 frames.
uint32_t OssiaOptionUnit::ImageFrames(uint32_t i) { return kImageFrames[i % kCycle]; }

void OssiaOptionUnit::LoadResources() {
    kovolib::TextureManager& textures = kovolib::TextureManager::Instance();
    for (int32_t i = 0; i < kCycle; ++i) {
        char path[64];
        std::snprintf(path, sizeof(path), "data/character/ossia/option_unit_%03d.bmp", kFileOfImage[i]);
        gImages[i] = textures.Load(path);
    }
    gQuad = kovolib::RenderManager::Instance().CreateModel2D(10.0f, 10.0f, 0.0f, 1.0f, 0.0f, 1.0f);
}

void OssiaOptionUnit::SetUp() {
    model_ = gQuad;
    images_ = gImages;
    imageCount_ = kCycle;
    // A first value only, since Update overwrites it.
    framesPerImage_ = kImageFrames[0];
}

void OssiaOptionUnit::Update() {
    framesPerImage_ = ImageFrames(imageIndex_);
    OptionUnitBase::Update();
}

void OssiaOptionUnit::FireShot() { FireFamiliarShot<OssiaShot1Bullet>(*this, -30, 60, 1.0f); }

}  // namespace palvo::battle
