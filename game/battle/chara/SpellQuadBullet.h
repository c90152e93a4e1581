#pragma once
// The common shape of the bosses' spell shots (enemy bullets: kind 1024, update key 600, draw key 3000): a small
// textured quad drawn flat in the post pass, its screen point the hit centre, party members as targets, hit
// effect 4 and sound 7, and the clear radius by which a card's shots vanish (BossShotClearing). All of them show
// one image on one quad, loaded by each class's pool load hook (inherited from here). Main thread only.
#include <cstdint>

#include "engine/render/RenderManager.h"
#include "engine/render/TextureManager.h"
#include "game/object/BulletBase.h"

namespace palvo::battle {

class SpellQuadBullet : public palvo::BulletBase {
public:
    SpellQuadBullet();

    // "data/game/effect/spell_bullet.bmp" and the 8 x 8 quad.
    static void LoadResources();
    static void ReleaseResources() {}

    // The quad scaled, turned about z and moved to the position, orthographic, with the depth test; its screen
    // point becomes the hit centre.
    void Draw() override;

    int32_t GetClearRadius() const { return clearRadius_; }

protected:
    // The base Init, then the radius, party members as targets, hit effect 4, sound 7, hit centre (100, 100)
    // until the first draw, the post pass, the image and quad, not clearing.
    void InitQuad(float hitRadius);
    // The end of a frame's move: killed when the hit centre is outside x -margin..800 + margin or y
    // -margin..600 + margin, else one frame of the clearing rule against the owner's pause (killed when it
    // clears). True when killed.
    bool EndIfGone(float margin);

    int32_t clearRadius_ = 0;
};

}  // namespace palvo::battle
