#pragma once
// Kalda's sword (an enemy bullet: kind 1024, update key 600, draw key 3000): a flat textured quad drawn in the
// post pass, turned by its draw rotation, which this shot holds in radians. It flies straight, speeding up by 1% a
// frame, clears itself with the other shots of Kalda's card (BossShotClearing), and is removed once farther than
// 500 from the world origin; it has no screen or age limit. Pool of 500; all swords share one texture and one
// 20 x 10 quad. Main thread only.
#include <cstdint>

#include "game/object/BulletBase.h"

namespace palvo::battle {

class KaldaShot1Bullet : public palvo::BulletBase {
public:
    static constexpr int32_t kPoolSize = 500;
    static constexpr float kRemovalRadius = 500.0f;

    KaldaShot1Bullet();
    // "data/game/effect/sword1.bmp" and the quad of half width 20 and half height 10.
    static void LoadResources();
    static void ReleaseResources() {}

    // Radius 5, party members as targets, hit effect 1, sound 21, the post pass, not clearing.
    void Init() override;
    // The quad turned by the rotation (radians), with the depth test; its screen point becomes the hit centre.
    void Draw() override;
    void Fly() override { Move(); }

    int32_t GetClearRadius() const { return clearRadius_; }

protected:
    // One frame of flight: 1% faster, moved, then the clearing and the removal radius.
    void Move();

    int32_t clearRadius_ = 0;
};

}  // namespace palvo::battle
