#pragma once
// The straight talisman of Orlen's jumping fan: it flies at speed 10 along its direction, its picture turned by its
// draw rotation read in radians, with an added (bright) trail. It goes when it touches the ground (y <= 0), and,
// like every shot, when it leaves the field or grows old: one aimed level or upward would otherwise fly on. Main thread only.
#include "engine/render/RenderManager.h"
#include "engine/render/TextureManager.h"
#include "game/battle/chara/OrlenTalisman.h"

namespace palvo::battle {

class OrlenShot2Bullet final : public OrlenTalisman {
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
    float TrailTurn(int32_t i) const override;
    bool AdditiveTrail() const override { return true; }
};

}  // namespace palvo::battle
