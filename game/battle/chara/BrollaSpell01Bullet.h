#pragma once
// The shot of Brolla's spell cards (an enemy bullet: kind 1024, update key 600, draw key 3000): a small textured
// quad drawn in the post pass that flies in the screen plane, its speed changed each frame by its acceleration
// (the base's speed field). It goes when its hit centre leaves -50..850 x -50..650, and clears itself with the
// other shots of the card (BossShotClearing). Pool of 300; all its shots share one texture and one quad. Main
// thread only.
#include <cstdint>

#include "game/battle/chara/SpellQuadBullet.h"

namespace palvo::battle {

class BrollaSpell01Bullet final : public SpellQuadBullet {
public:
    static constexpr int32_t kPoolSize = 300;

    // Radius 4, no acceleration, party members as targets, hit effect 4, sound 7, hit centre (100, 100) until the
    // first draw, the post pass, not clearing.
    void Init() override;
    void Fly() override;
};

}  // namespace palvo::battle
