/*
 * Overrides the engine's four scene steps, through which the ending starts, runs and closes.
 */
#pragma once
// The ending (scene 6).
#include "engine/scene/Scene.h"

namespace palvo::ending {

class Ending final : public kovolib::Scene {
public:
    bool Start() override;
    bool Update() override;
    bool Draw() override;
    void End() override;
};

}  // namespace palvo::ending
