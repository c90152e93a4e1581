#pragma once
// The title screen (scene 1).
#include "engine/scene/Scene.h"

namespace palvo::title {

class Title final : public kovolib::Scene {
public:
    bool Start() override;
    bool Update() override;
    bool Draw() override;
    void End() override;
};

}  // namespace palvo::title
