#pragma once
// The world map (scene 3).
#include "engine/scene/Scene.h"

namespace palvo::atlas {

class Map final : public kovolib::Scene {
public:
    bool Start() override;
    bool Update() override;
    bool Draw() override;
    void End() override;
};

}  // namespace palvo::atlas
