/*
 * Declares the four Scene overrides through which the engine runs the field scene.
 */
#pragma once
// Field exploration (scene 4).
#include "engine/scene/Scene.h"

namespace palvo::action {

class Action final : public kovolib::Scene {
public:
    bool Start() override;
    bool Update() override;
    bool Draw() override;
    void End() override;
};

}  // namespace palvo::action
