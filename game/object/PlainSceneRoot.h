#pragma once
// The root object of a scene whose own root class has not been written yet: a scene root that only counts its
// frames. The scene still starts, fades in, draws and can be switched away from.
#include "game/object/PhaseObjectBase.h"

namespace palvo {

class PlainSceneRoot final : public PhaseObjectBase {
public:
    void Init() override { frame_ = 0; }
    void Update() override { ++frame_; }
};

}  // namespace palvo
