#pragma once
// A plain pooled object that owns shots and effects in the game-object tests: it only stands where it is put.
#include "engine/scene/Object.h"
#include "game/object/GameObjectKeys.h"

namespace objecttest {

class Owner : public kovolib::Object {
public:
    Owner() : Object(palvo::kKindEnemy, palvo::kUpdateKeyEnemy, 0) {}
    void Init() override {}
    void Update() override {}
};

}  // namespace objecttest
