#pragma once
// The camera of the battle scene. It starts at a fixed overview of the field and then, on request of the
// controller and the characters, glides to follow or frame the acting units, moves to the view of an enemy's
// spell card, returns to the overview, and shakes on heavy hits. Each behaviour is a mode (a member function)
// that Update runs once per frame; every mode that moves rebuilds the view and hands it on to the graphics
// device, the effect manager and the renderer's eye.
//
// Units are kept by handle: when a unit leaves the scene while its mode runs, the mode goes on toward the
// position it last saw. A divisor of 0 or less is taken as 1 (logged), never divided by. Main thread only.
#include <cstdint>

#include "engine/base/Math.h"
#include "engine/base/StateFunction.h"
#include "engine/scene/Object.h"
#include "game/object/CameraBase.h"

namespace palvo::battle {

class BattleCamera final : public palvo::CameraBase {
public:
    // The overview: the eye's resting place, and what the follow modes add to a unit's height and take as
    // their depth.
    static constexpr float kHomeEyeX = 0.0f;
    static constexpr float kHomeEyeY = 200.0f;
    static constexpr float kHomeEyeZ = -650.0f;

    BattleCamera() = default;

    // Eye (0, 200, -650) looking at (0, 50, 0); clip planes 10 and 10000; the 2D view; every matrix handed on;
    // arrived; idle.
    void Init() override;
    // Runs the mode.
    void Update() override;
    void PreDraw() override {}

    // ---- mode requests ----
    // Glides toward unit A (restarts the frame counter).
    void Focus(kovolib::Object* unit, int32_t divisor);
    // Follows unit A, as set by Focus; clears the arrived flag (restarts the frame counter).
    void Follow(int32_t divisor);
    // Frames a target (A) and its attacker (B) (restarts the frame counter).
    void FrameBoth(kovolib::Object* target, kovolib::Object* attacker, int32_t divisor);
    // Moves toward a point: its depth is the given one with ownDepth, else the overview's.
    void FollowPoint(const kovolib::Vec3& point, int32_t divisor, bool ownDepth, float depth);
    // Moves to the view of an enemy's spell card, (0, 100, -1000), then idles (restarts the frame counter).
    void EnemySpellView();
    // Forgets both units and returns to the overview; it ends looking 150 below the eye, without handing the
    // eye position on in that frame.
    void ReturnView();
    // Forgets both units and returns to the overview, ending on the overview's look at height 50.
    void ResetView();
    // Shakes the view around the resting eye for frames (rounded down toward zero to an even count) with an
    // amplitude that is multiplied by decay every fourth frame, then resumes the mode it interrupted. A shake
    // while shaking only takes the new values.
    void Shake(float amplitude, float decay, int32_t frames);
    // Perspective of 35 degrees at 800 / 600 between the planes; handed on.
    void SetClipPlanes(float nearZ, float farZ);

    bool IsIdle() const { return mode_.Is(&BattleCamera::ModeIdle); }
    // The follow mode no longer needs to move sideways or up (a spell card's start waits for it).
    bool HasArrived() const { return arrived_ != 0; }

    // Inspection (tests).
    bool isShaking() const { return mode_.Is(&BattleCamera::ModeShake); }
    int32_t shakeFrames() const { return shakeFrames_; }
    float shakeAmplitude() const { return shakeAmplitude_; }
    const kovolib::Vec3& homeEye() const { return homeEye_; }
    const kovolib::Vec3& lookAt() const { return lookAt_; }
    int32_t divisor() const { return divisor_; }

private:
    void ModeIdle() {}
    void ModeHome();
    void ModeReturn();
    void ModeSpellView();
    void ModePointFollow();
    void ModeFollow();
    void ModeFocus();
    void ModeFraming();
    void ModeShake();

    // Focus and framing between their aims: the velocity slows by 0.95 a frame and moves the eye.
    void Coast();
    // Home and return: one step of 5 toward the overview, or the arrival once within 6 on every axis.
    // Returns true on the arrival.
    bool StepHome();
    // view := look from the eye at (eye x, height, 0); to the device, the effect manager and the renderer's eye
    // direction, and the eye position unless told not to.
    void BuildView(float height, bool handEyePosition = true);
    // The look heights of the moving modes: half the eye's height less 50, and the same raised so that the
    // eye stays at most 280 above it.
    float LookHeight() const;
    float CappedLookHeight() const;
    // Where unit A (B) is, or where it was last seen once it has gone.
    const kovolib::Vec3& PositionOfA();
    const kovolib::Vec3& PositionOfB();
    void SetDivisor(int32_t divisor, const char* method);
    template <class D>
    void SetMode(void (D::*mode)()) {
        mode_.Set(mode);
    }

    uint8_t arrived_ = 1;
    kovolib::ObjectHandle<kovolib::Object> unitA_;
    kovolib::ObjectHandle<kovolib::Object> unitB_;
    kovolib::Vec3 homeEye_;
    kovolib::Vec3 goal_;
    int32_t divisor_ = 1;
    int32_t shakeFrames_ = 0;
    float shakeAmplitude_ = 0.0f;
    float shakeDecay_ = 0.0f;
    kovolib::StateFunction<BattleCamera> mode_;
    kovolib::StateFunction<BattleCamera> savedMode_;
    kovolib::Vec3 lastA_;
    kovolib::Vec3 lastB_;
    kovolib::Vec3 lookAt_;
};

}  // namespace palvo::battle
