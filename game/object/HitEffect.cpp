/*
 * Plays a hit sprite's images by stepping a frame index through per-kind tables. LoadResources
 * fills the shared images and quads, SetKind picks the table row, and Update copies that row's
 * current image and quad into the sprite until its frames run out.
 */
#include "game/object/HitEffect.h"

#include "game/data/EffectId.h"

namespace palvo {
namespace {

// Columns are frames, updates per frame, half size and whether images exist. Update indexes
// g_images by frame, so no row may have more than kMaxImages frames.
const HitEffectKind kKinds[HitEffect::kKindCount] = {
    {20, 1, 100.0f, false},
    {40, 1, 128.0f, false},
    {10, 1, 50.0f, false},
    {8, 4, 100.0f, false},
    {20, 1, 100.0f, false},
    {kDashSlashFrames, 1, 100.0f, true},
    {38, 1, 80.0f, false},
    {60, 1, 128.0f, false},
};

kovolib::TEX_ID g_images[HitEffect::kKindCount][HitEffect::kMaxImages] = {};
kovolib::MDL_ID g_quads[HitEffect::kKindCount] = {};

}  // namespace

const HitEffectKind& HitEffect::GetKindInfo(int32_t kind) { return kKinds[kind]; }

void HitEffect::LoadResources() {
    kovolib::TextureManager& textures = kovolib::TextureManager::Instance();
    for (int32_t k = 0; k < kKindCount; ++k) {
        for (int32_t f = 0; f < kMaxImages; ++f) {
            g_images[k][f] = 0;
            if (kKinds[k].hasImages && f < kKinds[k].frames) g_images[k][f] = textures.Load(GetDashSlashImagePath(f));
        }
    }
    kovolib::RenderManager& renderer = kovolib::RenderManager::Instance();
    for (int32_t k = 0; k < kKindCount; ++k)
        g_quads[k] = renderer.CreateModel2D(kKinds[k].halfSize, kKinds[k].halfSize, 0, 1, 0, 1);
}

kovolib::TEX_ID HitEffect::GetImage(int32_t kind, int32_t frame) { return g_images[kind][frame]; }

kovolib::MDL_ID HitEffect::GetQuad(int32_t kind) { return g_quads[kind]; }

void HitEffect::Init() {
    EffectBase::Init();
    position_.Clear();
    kind_ = 0;
    frameTimer_ = 0;
    frameIndex_ = 0;
    texture_ = g_images[0][0];
    model_ = g_quads[0];
}

// The kind indexes the tables unchecked elsewhere, so this range test protects them. The new image
// and quad show from the next Update.
void HitEffect::SetKind(int32_t kind) {
    if (kind >= 0 && kind < kKindCount) kind_ = kind;
}

void HitEffect::Update() {
    const HitEffectKind& info = kKinds[kind_];
    if (frameIndex_ >= info.frames) {
        // Negative loops_ count up to 0, one per replay: -2 gives three plays in all.
        if (loops_ >= 0) {
            Kill();
            return;
        }
        ++loops_;
        frameIndex_ = 0;
        frameTimer_ = 0;
    }
    texture_ = g_images[kind_][frameIndex_];
    model_ = g_quads[kind_];
    // With 4 updates per frame the timer runs 1, 2, 3, 0 and the index advances on the 0, so kind
    // 3 lasts 8 x 4 = 32 updates and is killed in the 33rd.
    frameTimer_ = (frameTimer_ + 1) % info.updatesPerFrame;
    if (frameTimer_ == 0) ++frameIndex_;
    if (kind_ == 6 || kind_ == 7) {
        if (kovolib::Object* owner = Owner()) position_ += owner->GetVelocity();
    }
}

}  // namespace palvo
