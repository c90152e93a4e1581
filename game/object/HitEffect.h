#pragma once
// An animated hit sprite of one of eight kinds, played image by image and then removed (made by
// EffectLauncher::CreateOriginalEffect). Only kind 5, a dash attack's slash, has images; kinds 6 and 7 move
// with their owner's velocity. The kinds' images and quads are the class's, loaded when its pool is reserved.
#include <cstdint>

#include "game/object/EffectBase.h"

namespace palvo {

struct HitEffectKind {
    int32_t frames;          // images played
    int32_t updatesPerFrame;
    float halfSize;          // of the centred quad
    bool hasImages;          // only the dash slash (kind 5)
};

class HitEffect : public EffectBase {
public:
    static constexpr int32_t kKindCount = 8;
    static constexpr int32_t kMaxImages = 60;

    static const HitEffectKind& GetKindInfo(int32_t kind);

    // Pool hooks: the images of every kind and the eight quads, in kind order. The scene's end releases
    // textures and models, so the release hook has nothing to do.
    static void LoadResources();
    static void ReleaseResources() {}
    static kovolib::TEX_ID GetImage(int32_t kind, int32_t frame);
    static kovolib::MDL_ID GetQuad(int32_t kind);

    // As the base, at the origin (the launcher places it), kind 0's first image and quad.
    void Init() override;
    // Plays the kind's images (loops < 0 plays them -loops more times), then kills the sprite.
    void Update() override;
    // Kinds outside 0..7 are ignored.
    void SetKind(int32_t kind) override;

    int32_t GetFrameIndex() const { return frameIndex_; }
};

}  // namespace palvo
