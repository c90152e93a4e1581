/*
 * Follows the stage controller's point across the grid plane and looks straight along z at it.
 * Update moves the eye, picks its depth from the grid width, then has Look rebuild the view; the
 * stage is found through SkateState's owner.
 */
#include "game/skate/SkateCamera.h"

#include "engine/render/GraphicsDevice.h"
#include "engine/render/RenderManager.h"
#include "game/skate/SkateObject.h"
#include "game/skate/SkateState.h"

namespace palvo::skate {
namespace {

const kovolib::Vec3 kUp(0.0f, 1.0f, 0.0f);

}  // namespace

float SkateCamera::EyeDepth(int32_t width) {
    if (width <= 8) return -500.0f;
    if (width <= 10) return -550.0f;
    // Width 11 fails this test and the two above, so it falls through to -650.
    if (width > 11) return -700.0f;
    return -650.0f;
}

kovolib::Vec3 SkateCamera::Focus() const {
    if (const SkateObject* stage = SkateState::Instance().owner.Get()) return stage->GetPosition();
    return kovolib::Vec3(eye_.x, eye_.y, 0.0f);
}

void SkateCamera::Init() {
    CameraBase::Init();
    const kovolib::Vec3 focus = Focus();
    eye_.Set(focus.x, focus.y, -500.0f);
    position_ = eye_;
    velocity_.Clear();
    // 60 degrees.
    projection_ = kovolib::MatrixPerspectiveFovLH(1.0471976f, kScreenWidth / kScreenHeight, 1.0f, 1000.0f);
    Look();
}

void SkateCamera::Update() {
    ++frame_;
    const kovolib::Vec3 focus = Focus();
    const kovolib::Vec3 d(eye_.x, eye_.y, 0.0f);
    const kovolib::Vec3 toFocus = focus - d;
    // Compared squared, so no root is needed. From 150 units away the eye goes to 130, 110 and 90,
    // then stops.
    if (toFocus.x * toFocus.x + toFocus.y * toFocus.y + toFocus.z * toFocus.z < kFollowRadiusSquared)
        velocity_.Clear();
    else
        velocity_ = toFocus.Normalized() * kFollowSpeed;
    eye_ += velocity_;
    position_ = eye_;
    int32_t width = 0, height = 0;
    if (const SkateObject* stage = SkateState::Instance().owner.Get()) stage->GetGridSize(&width, &height);
    eye_.z = EyeDepth(width);
    Look();
}

void SkateCamera::Look() {
    view_ = kovolib::MatrixLookAtLH(eye_, kovolib::Vec3(eye_.x, eye_.y, 0.0f), kUp);
    kovolib::RenderManager& renderer = kovolib::RenderManager::Instance();
    renderer.SetEyePosition(eye_);
    // Points from the target back to the eye, so x and y are 0.
    renderer.SetEyeDirection(eye_ - kovolib::Vec3(eye_.x, eye_.y, 0.0f));
    PushMatrices();
}

}  // namespace palvo::skate
