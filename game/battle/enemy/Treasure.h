#pragma once
// A treasure an enemy (its owner) drops during the attack window. It flies and bounces while the window lasts;
// once the battle leaves the window it shrinks for 20 updates and on the 21st goes into the inventory, with
// bonus experience 100, score 10 and the caption "<item>を入手" for 120 frames. A treasure of no item (-1) is no
// drop: it goes at once. Drawn in the post pass.
#include <cstdint>

#include "engine/base/Math.h"
#include "engine/scene/Object.h"
#include "game/object/GameObjectKeys.h"

namespace palvo::battle {

class Treasure final : public kovolib::Object {
public:
    // Scale (0, 0, 0) until Init.
    Treasure();

    // The picture on a 24 x 24 quad.
    static void LoadResources();
    static void ReleaseResources() {}

    // Item 0, scale 1; at the enemy's position (0.1 nearer in depth) moving along the enemy's velocity at 3.
    void Init() override;
    void Update() override;
    // The picture narrowed by the scale, standing at the position.
    void Draw() override;

    // Right after Create. A negative id (no item) kills the treasure unrewarded.
    void SetItem(int32_t itemId);
    int32_t GetItem() const { return item_; }
    const kovolib::Vec3& GetScale() const { return scale_; }

private:
    // Into the inventory with its caption, the rewards, and gone.
    void Collect();

    int32_t item_ = 0;
    kovolib::Vec3 scale_;
};

}  // namespace palvo::battle
