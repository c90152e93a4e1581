#pragma once
// The homing talisman: it spins faster as it speeds up, and every 10 frames it is pulled one unit toward the
// enemy side while its height and depth turn toward its target point. Fired two at a time by Orlen's first shot
// step and one at a time by her familiar (which starts it at rest: it hovers until its tenth frame). It leaves
// the square +-500 without a hit. Main thread only.
#include "engine/render/RenderManager.h"
#include "engine/render/TextureManager.h"
#include "game/battle/chara/OrlenTalisman.h"

namespace palvo::battle {

class OrlenShot1Bullet final : public OrlenTalisman {
public:
    static constexpr int32_t kPoolSize = 50;

    // The texture and the quad of the class (a texture that fails to load is reported by the texture manager).
    static void LoadResources();
    static void ReleaseResources() {}

    void Init() override;
    void Fly() override;
    kovolib::Matrix ShotWorld() const override;

protected:
    kovolib::Vec3 TrailScale(int32_t i) const override;
};

}  // namespace palvo::battle
