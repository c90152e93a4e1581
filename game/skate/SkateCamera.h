#pragma once
// The skating stage's camera: looks straight at the grid from in front, following the stage controller's
// point at 20 units a frame once it is 100 units away, from further back on wider stages.
#include <cstdint>

#include "game/object/CameraBase.h"

namespace palvo::skate {

class SkateCamera final : public CameraBase {
public:
    static constexpr float kFollowSpeed = 20.0f;
    static constexpr float kFollowRadiusSquared = 10000.0f;

    void Init() override;
    void Update() override;

    // The eye's distance for a stage W cells wide: -500 up to 8, -550 up to 10, -650 for 11, -700 beyond.
    static float EyeDepth(int32_t width);

private:
    // The stage controller's point; the eye's own x and y when there is none.
    kovolib::Vec3 Focus() const;
    void Look();
};

}  // namespace palvo::skate
