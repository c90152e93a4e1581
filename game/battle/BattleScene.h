#pragma once
// A battle (scene 5).
#include "engine/scene/Scene.h"

namespace palvo::battle {

class Battle final : public kovolib::Scene {
public:
    bool Start() override;
    bool Update() override;
    bool Draw() override;
    void End() override;
};

}  // namespace palvo::battle
