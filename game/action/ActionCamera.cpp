/*
 * Moves the field's view by running one mode function per frame: following, gliding through a
 * zone, shaking or travelling to a point. The modes share velocity_ and work on eye_, the camera's
 * true place, while position_ is what is shown and leaves eye_ only during a shake. Each mode that
 * moves the view ends in Rebuild, which derives the matrices and hands them to the renderer, the
 * graphics device and the effects. Init must run first, since it sets the starting matrices and
 * the first mode.
 */
#include "game/action/ActionCamera.h"

#include "effects/BMManager.h"
#include "effects/EffectPlayer.h"
#include "engine/base/Random.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/RenderManager.h"
#include "game/data/ActionFieldState.h"

namespace palvo::action {
namespace {

constexpr float kAspect = CameraBase::kScreenWidth / CameraBase::kScreenHeight;

}  // namespace

ActionCamera* ActionCamera::Current() {
    return dynamic_cast<ActionCamera*>(ActionFieldState::Instance().GetCamera());
}

void ActionCamera::Init() {
    CameraBase::Init();
    ActionFieldState::Instance().SetCamera(this);
    const kovolib::Vec3 eye(0.0f, 230.0f, -800.0f);
    const kovolib::Vec3 target(0.0f, 50.0f, 0.0f);
    view_ = kovolib::MatrixLookAtLH(eye, target, kovolib::Vec3(0.0f, 1.0f, 0.0f));
    kovolib::RenderManager& renderer = kovolib::RenderManager::Instance();
    renderer.SetEyeDirection(eye - target);
    renderer.SetEyePosition(eye);
    eye_ = eye;
    position_ = eye;
    followed_.Reset();
    velocity_.Clear();
    moveFrames_ = 0;
    resumeFollow_ = false;
    shakeFrames_ = 0;
    ortho_ = kovolib::MatrixOrthoLH(kScreenWidth, kScreenHeight, 1.0f, 1700.0f);
    // Comes after view_ and ortho_ are set, because SetPerspective multiplies view_ into the
    // view-projection and passes ortho_ to the effects.
    SetPerspective(10.0f, 10000.0f);
    screenViewProjection_ = kovolib::MatrixMultiply(view_, ortho_);
    PushMatrices();
    mode_ = &ActionCamera::ModeFollow;
    savedMode_ = nullptr;
}

void ActionCamera::Update() {
    if (mode_) (this->*mode_)();
}

void ActionCamera::SetPerspective(float nearClip, float farClip) {
    projection_ = kovolib::MatrixPerspectiveFovLH(kFieldOfView, kAspect, nearClip, farClip);
    if (kovolib::GraphicsDevice* device = kovolib::RenderManager::Instance().GetGraphicsDevice()) {
        device->SetProjectionMatrix(projection_);
        device->SetViewProjection(kovolib::MatrixMultiply(view_, projection_));
    }
    if (kovolib::BMManager* effects = kovolib::EffectPlayer::Instance().GetManager()) {
        effects->SetProjection(projection_);
        effects->SetOrthoProjection(ortho_);
    }
}

void ActionCamera::Rebuild(const kovolib::Vec3& point) {
    // The target lies 100 units below the point and on z = 0, so an eye at (0, 230, -800) looks at
    // (0, 130, 0). Init looks at (0, 50, 0) instead, so the first Rebuild changes the tilt.
    const kovolib::Vec3 target(point.x, point.y - 100.0f, 0.0f);
    view_ = kovolib::MatrixLookAtLH(point, target, kovolib::Vec3(0.0f, 1.0f, 0.0f));
    kovolib::RenderManager& renderer = kovolib::RenderManager::Instance();
    renderer.SetEyeDirection(point - target);
    renderer.SetEyePosition(point);
    screenViewProjection_ = kovolib::MatrixMultiply(view_, ortho_);
    if (kovolib::GraphicsDevice* device = renderer.GetGraphicsDevice()) {
        device->SetViewMatrix(view_);
        device->SetScreenViewProjection(screenViewProjection_);
        device->SetViewProjection(kovolib::MatrixMultiply(view_, projection_));
    }
    if (kovolib::BMManager* effects = kovolib::EffectPlayer::Instance().GetManager()) effects->SetView(view_);
}

void ActionCamera::ModeFollow() {
    // Nothing to follow yet (the controller links the player right after Init): the view stays.
    kovolib::Object* unit = followed_.Get();
    if (!unit) return;
    const kovolib::Vec3& t = unit->GetPosition();
    const float d = t.x - eye_.x;
    if (d * d < kDeadZone * kDeadZone)
        velocity_.x = 0.0f;
    else
        velocity_.x = d >= 0.0f ? (t.x - kDeadZone) - eye_.x : (t.x + kDeadZone) - eye_.x;
    const float e = t.y + 150.0f - eye_.y;
    if (e > -10.0f && e < 150.0f)
        velocity_.y = 0.0f;
    else
        velocity_.y = e >= 150.0f ? t.y - eye_.y : t.y + 160.0f - eye_.y;
    velocity_.z = 0.0f;
    const float x = eye_.x + velocity_.x;
    // The limit is tested on the place the eye would reach; past it the eye is set on the limit
    // and the x speed zeroed, so the addition below cannot push it out again.
    if (x > areaLimits_.upper.x) {
        velocity_.x = 0.0f;
        eye_.x = areaLimits_.upper.x;
    } else if (x < areaLimits_.lower.x) {
        velocity_.x = 0.0f;
        eye_.x = areaLimits_.lower.x;
    }
    eye_ += velocity_;
    position_ = eye_;
    Rebuild(eye_);
}

void ActionCamera::StartZoneMove(float speed) {
    velocity_.Set(0.0f, 0.0f, speed);
    mode_ = &ActionCamera::ModeZone;
}

void ActionCamera::ModeZone() {
    eye_.z += velocity_.z;
    position_ = eye_;
    Rebuild(eye_);
}

void ActionCamera::StartShake(int32_t frames) {
    // Only whole six-frame swings are run, so 20 becomes 18 and 5 becomes 0; a count of 0 goes
    // back to the saved mode on the next update.
    shakeFrames_ = frames > 0 ? frames - frames % 6 : 0;
    position_ = eye_;
    velocity_.Clear();
    // A shake started during a shake returns to what the first one interrupted.
    if (mode_ != &ActionCamera::ModeShake) savedMode_ = mode_;
    mode_ = &ActionCamera::ModeShake;
}

void ActionCamera::ModeShake() {
    if (shakeFrames_ == 0) {
        mode_ = savedMode_;
        velocity_.Clear();
        position_ = eye_;
        return;
    }
    // Each swing goes three frames out along a random direction at 5 units a frame, 15 in all,
    // then three frames back. It therefore ends where it began, and eye_ is not touched.
    if (shakeFrames_ % 6 == 0) {
        const kovolib::Vec3 direction(kovolib::RandomFloatRange(-1.0f, 1.0f), kovolib::RandomFloatRange(-1.0f, 1.0f),
                                      0.0f);
        velocity_ = direction.Normalized() * kShakeLength;
    } else if (shakeFrames_ % 6 == 3) {
        velocity_ = velocity_ * -1.0f;
    }
    --shakeFrames_;
    position_ += velocity_;
    Rebuild(position_);
}

void ActionCamera::MoveTo(const kovolib::Vec3& target, int32_t frames, bool resumeFollow) {
    // A script's count of 0 or less still arrives, in one frame.
    if (frames < 1) frames = 1;
    moveFrames_ = frames;
    resumeFollow_ = resumeFollow;
    const kovolib::Vec3 to = target - eye_;
    // Equal steps along a straight line: 300 units in 60 frames give 5 units a frame.
    velocity_ = to.Normalized() * (to.Length() / static_cast<float>(frames));
    mode_ = &ActionCamera::ModeMove;
}

void ActionCamera::ModeMove() {
    if (moveFrames_ != 0) {
        eye_ += velocity_;
        --moveFrames_;
        position_ = eye_;
        Rebuild(eye_);
        return;
    }
    velocity_.Clear();
    // Without resumeFollow the mode stays ModeMove with no frames left, which holds the eye at the
    // target until another mode is started.
    if (resumeFollow_) mode_ = &ActionCamera::ModeFollow;
}

}  // namespace palvo::action
