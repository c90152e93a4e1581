#pragma once
// The common shape of the bosses' spell shots (enemy bullets: kind 1024, update key 600, draw key 3000): a small
// textured quad drawn flat in the post pass, its screen point the hit centre, party members as targets, hit
// effect 4 and sound 7, and the clear radius by which a card's shots vanish (BossShotClearing). Each class keeps
// its own image and quad, loaded by its pool's load hook (LoadQuad) and handed over at Init. Main thread only.
#include <cstdint>

#include "engine/render/RenderManager.h"
#include "engine/render/TextureManager.h"
#include "game/object/BulletBase.h"

namespace palvo::battle {

class SpellQuadBullet : public palvo::BulletBase {
public:
    SpellQuadBullet();

    // "data/game/effect/spell_bullet.bmp" and the 8 x 8 quad into the class's statics.
    static void LoadQuad(kovolib::TEX_ID& image, kovolib::MDL_ID& quad);

    // The quad scaled, turned about z and moved to the position, orthographic, with the depth test; its screen
    // point becomes the hit centre.
    void Draw() override;

    int32_t GetClearRadius() const { return clearRadius_; }

protected:
    // The base Init, then the radius, party members as targets, hit effect 4, sound 7, hit centre (100, 100)
    // until the first draw, the post pass, the image and quad, not clearing.
    void InitQuad(float hitRadius, kovolib::TEX_ID image, kovolib::MDL_ID quad);
    // The hit centre outside x -margin..800 + margin or y -margin..600 + margin.
    bool IsOffScreen(float margin) const;
    // One frame of the clearing rule against the owner's pause; true when the shot is to vanish.
    bool StepClearing();

    int32_t clearRadius_ = 0;
};

}  // namespace palvo::battle
