#pragma once
// The spinning talisman of Orlen's fan of five: the homing talisman's spin and speed without its turn, so it flies
// straight; it leaves the square +-500 without a hit. Main thread only.
#include "engine/render/RenderManager.h"
#include "engine/render/TextureManager.h"
#include "game/battle/chara/OrlenTalisman.h"

namespace palvo::battle {

class OrlenShot3Bullet final : public OrlenTalisman {
public:
    static constexpr int32_t kPoolSize = 50;

    // The texture and the quad of the class (a texture that fails to load is reported by the texture manager).
    static void LoadResources();
    static void ReleaseResources() {}

    void Init() override;
    void Fly() override;

protected:
    kovolib::Vec3 TrailScale(int32_t i) const override;
};

}  // namespace palvo::battle
