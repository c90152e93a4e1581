#pragma once
// A sprite that cycles through the images of an AnimTextureStrip, one per update starting with image 1, for as
// long as its lifetime allows (a doll's cut, which ends with its owner). Pool: 100, reserved by the battle.
#include "game/object/AnimTextureStrip.h"
#include "game/object/EffectBase.h"

namespace palvo {

class OriginalEffect : public EffectBase {
public:
    void Init() override;
    // The base's update, then the strip's next image.
    void Update() override;
    // The base's draw; nothing without a strip or with an empty one.
    void Draw() override;

    // Not owned: the strip belongs to the class that loaded it and outlives the scene's effects.
    void SetStrip(const AnimTextureStrip* strip) { strip_ = strip; }
    const AnimTextureStrip* GetStrip() const { return strip_; }

private:
    const AnimTextureStrip* strip_ = nullptr;
};

}  // namespace palvo
