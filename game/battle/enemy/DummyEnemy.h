#pragma once
// The placeholder of an enemy slot without an enemy (CHARA_ID 9): an Enemy whose record has 0 attacks per
// turn, so every loop of the battle skips it. Invisible, with no frames to show; its hit centre stays off the
// field.
#include "game/battle/enemy/Enemy.h"

namespace palvo::battle {

class DummyEnemy final : public Enemy {
public:
    // Points the unit's motion table and frames at the class's empty ones.
    DummyEnemy();
    // 29 empty motion records and one empty frame; freed by the release hook.
    static void LoadResources();
    static void ReleaseResources();

    void PreDraw() override {}
    void Draw() override {}
    void InitCharacter() override {}
};

}  // namespace palvo::battle
