#pragma once
// A skating stage (scene 8).
#include "engine/scene/Scene.h"

namespace palvo::skate {

class Skate final : public kovolib::Scene {
public:
    bool Start() override;
    bool Update() override;
    bool Draw() override;
    void End() override;
};

}  // namespace palvo::skate
