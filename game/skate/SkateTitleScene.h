#pragma once
// The skating mini-game's title (scene 7).
#include "engine/scene/Scene.h"

namespace palvo::skate {

class Title final : public kovolib::Scene {
public:
    bool Start() override;
    bool Update() override;
    bool Draw() override;
    void End() override;
};

}  // namespace palvo::skate
