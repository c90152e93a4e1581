#pragma once
// The skating stage's background: one full-screen picture behind the grid.
#include "engine/scene/Object.h"
#include "game/object/GameObjectKeys.h"

namespace palvo::skate {

class SkateField final : public kovolib::Object {
public:
    SkateField() : Object(kKindField, kUpdateKeyField, kDrawKeyField) {}

    static void LoadResources();

    void Init() override {}
    void Update() override {}
    void Draw() override;
};

}  // namespace palvo::skate
