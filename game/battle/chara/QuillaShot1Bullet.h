#pragma once
// Quilla's thrown knife: speed 12 straight along its velocity; a hit leaves it flying on out of the hit tests.
// Gone at the square +-500. Fired in fans by her shot steps and one at a time, half size, by her familiar. Main
// thread only.
#include "game/battle/chara/QuillaKnife.h"

namespace palvo::battle {

class QuillaShot1Bullet final : public QuillaKnife {
public:
    static constexpr int32_t kPoolSize = 50;

    static void LoadResources() { LoadKnifeResources(); }
    static void ReleaseResources() {}

    void Init() override;
    void Fly() override;
    // After a hit: the same flight.
    void Vanish() override { Fly(); }
};

}  // namespace palvo::battle
