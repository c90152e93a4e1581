#pragma once
// The field's camera: it looks at the plane z = 0 from in front and 100 units above what it looks at, follows
// the player with a dead zone (25 units across, 0..160 units above the player in height) inside the area's
// horizontal limits, glides into or out of the scene through an area-change zone, shakes, and travels to a
// point (events). Every frame that it moves it hands its view and projections to the graphics device and the
// particle effects and its eye to the renderer. One per field scene, main thread only.
#include <cstdint>

#include "engine/base/Math.h"
#include "engine/scene/Object.h"
#include "game/object/CameraBase.h"

namespace palvo::action {

class ActionCamera final : public CameraBase {
public:
    static constexpr float kFieldOfView = 0.5235988f;  // pi / 6
    static constexpr float kDeadZone = 25.0f;
    static constexpr float kShakeLength = 5.0f;

    // The live field camera (the field state's), or null.
    static ActionCamera* Current();

    // Eye (0, 230, -800) looking at (0, 50, 0), nothing followed, clip 10..10000, the 800 x 600 orthographic
    // volume (near 1, far 1700), following.
    void Init() override;
    void Update() override;
    void PreDraw() override {}

    void SetLinkedUnit(kovolib::Object* unit) { followed_ = kovolib::ObjectHandle<kovolib::Object>(unit); }
    void SetPerspective(float nearClip, float farClip);
    // Moves the eye along z by the speed every frame until the next Init.
    void StartZoneMove(float speed);
    // Shakes for the largest multiple of 6 frames not above frames (none under 6), then back to the mode it
    // interrupted.
    void StartShake(int32_t frames);
    // Travels to the target in that many frames (at least 1), then follows again when resumeFollow is set.
    void MoveTo(const kovolib::Vec3& target, int32_t frames, bool resumeFollow);

    bool IsFollowing() const { return mode_ == &ActionCamera::ModeFollow; }
    bool IsShaking() const { return mode_ == &ActionCamera::ModeShake; }
    bool IsMoving() const { return mode_ == &ActionCamera::ModeMove; }
    bool IsZoneMoving() const { return mode_ == &ActionCamera::ModeZone; }
    int32_t shakeFrames() const { return shakeFrames_; }

private:
    using Mode = void (ActionCamera::*)();
    void ModeFollow();
    void ModeZone();
    void ModeShake();
    void ModeMove();
    // The view from the point towards (P.x, P.y - 100, 0), handed on.
    void Rebuild(const kovolib::Vec3& point);

    kovolib::ObjectHandle<kovolib::Object> followed_;
    int32_t moveFrames_ = 0;
    bool resumeFollow_ = false;
    int32_t shakeFrames_ = 0;
    Mode mode_ = nullptr;
    Mode savedMode_ = nullptr;
};

}  // namespace palvo::action
