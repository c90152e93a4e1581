#pragma once
// The spray shot of Drusa's card: a small spell quad (SpellQuadBullet) flying straight, gone when its hit centre
// leaves -50..850 x -50..650 or by the card's clearing. Pool of 300. Main thread only.
#include <cstdint>

#include "game/battle/chara/SpellQuadBullet.h"

namespace palvo::battle {

class DrusaShot02Bullet final : public SpellQuadBullet {
public:
    static constexpr int32_t kPoolSize = 300;

    // Radius 4 (SpellQuadBullet's set-up).
    void Init() override;
    void Fly() override;
};

}  // namespace palvo::battle
