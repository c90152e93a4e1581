#pragma once
// The base of every scene's camera. It owns the scene's three matrices (3D view, perspective projection, 2D
// orthographic projection) and the eye, and on Init sets the standard camera every mode starts from and hands
// the matrices to the graphics device and to the particle-effect manager. Cameras that move recompute the view
// (and, in battle, the projection) in their own Update and hand them on through PushMatrices.
#include <cstdint>

#include "engine/base/Math.h"
#include "engine/scene/Object.h"
#include "engine/scene/ObjectConstants.h"
#include "game/data/MapRecords.h"
#include "game/object/GameObjectKeys.h"

namespace palvo {

class CameraBase : public kovolib::Object {
public:
    static constexpr float kScreenWidth = 800.0f;
    static constexpr float kScreenHeight = 600.0f;

    CameraBase() : Object(palvo::kKindCamera, palvo::kUpdateKeyCamera, palvo::kDrawKeyCamera) {}

    // The standard camera: eye (0, 230, -800) looking at (0, 50, 0), 40 degrees, near 1, far 1000; the 2D
    // view from (400, 300, -500) with an 800 x 600 orthographic projection. Pushed to the graphics device (when
    // the renderer has one) and to the effect manager (when the effect player has one).
    void Init() override;
    void Update() override {}
    void PreDraw() override {}

    // Copies a point into the eye (the field controller places its camera with it).
    void SetEye(const kovolib::Vec3& eye) { eye_ = eye; }
    const kovolib::Vec3& GetEye() const { return eye_; }
    const kovolib::Matrix& GetView() const { return view_; }
    const kovolib::Matrix& GetProjection() const { return projection_; }
    const kovolib::Matrix& GetOrtho() const { return ortho_; }
    // The 2D view x orthographic projection of Init: pixels with (0, 0) at the lower-left corner.
    const kovolib::Matrix& GetScreenViewProjection() const { return screenViewProjection_; }
    // Copies the camera-limit record of the map's current area into the area limits; they stay as they were
    // when the map defines none for that area.
    void LoadAreaLimits();
    CameraLimitRecord& AreaLimits() { return areaLimits_; }
    const CameraLimitRecord& AreaLimits() const { return areaLimits_; }
    int32_t GetFrameCount() const { return frame_; }

protected:
    // view, projection, ortho, view x projection and the 2D view-projection to the graphics device; view,
    // projection and ortho to the effect manager.
    void PushMatrices();

    int32_t frame_ = 0;  // subclasses count their mode frames here
    kovolib::Matrix view_;
    kovolib::Matrix projection_;
    kovolib::Matrix ortho_;
    kovolib::Matrix screenViewProjection_;
    kovolib::Vec3 eye_;
    CameraLimitRecord areaLimits_;
};

}  // namespace palvo
