/*
 * Slides the eye parallel to the map and rebuilds the view from it every frame. Update takes its
 * target from the object in the shared map holder, Step moves position and velocity, and Push
 * hands the eye and matrices to the renderer. Init pushes as well, so the renderer has a camera
 * before the first Update.
 */
#include "game/atlas/MapCamera.h"

#include "engine/render/GraphicsDevice.h"
#include "engine/render/RenderManager.h"
#include "game/atlas/MapObject.h"

namespace palvo::atlas {
namespace {

const kovolib::Vec3 kUp(0.0f, 1.0f, 0.0f);

}  // namespace

MapHolder& GetMapHolder() {
    static MapHolder holder;
    return holder;
}

void MapCamera::Init() {
    CameraBase::Init();
    const kovolib::Vec3 eye(0.0f, 230.0f, -800.0f);
    view_ = kovolib::MatrixLookAtLH(eye, kovolib::Vec3(0.0f, 50.0f, 0.0f), kUp);
    position_ = eye;
    eye_ = eye;
    velocity_.Clear();
    // 35 degrees.
    projection_ = kovolib::MatrixPerspectiveFovLH(0.61086524f, kScreenWidth / kScreenHeight, 1.0f, 1000.0f);
    Push();
}

void MapCamera::Step(const kovolib::Vec3& target, kovolib::Vec3& position, kovolib::Vec3& velocity) {
    // Depth is left out, so with a target at z 0 the velocity has no z part and the eye keeps its
    // -800.
    const kovolib::Vec3 p(position.x, position.y, 0.0f);
    const kovolib::Vec3 toTarget = target - p;
    // From 100 units away the camera steps to 80, steps again because 6400 is not below 6400, and
    // rests at 60.
    if (toTarget.x * toTarget.x + toTarget.y * toTarget.y + toTarget.z * toTarget.z < kFollowRadiusSquared)
        velocity.Clear();
    else
        velocity = toTarget.Normalized() * kFollowSpeed;
    position += velocity;
    // The bounds hold even at zero velocity: the starting height of 230 drops to 145 on the first
    // step.
    if (position.x > kMaxX) {
        position.x = kMaxX;
        velocity.x = 0.0f;
    } else if (position.x < kMinX) {
        position.x = kMinX;
        velocity.x = 0.0f;
    }
    if (position.y > kMaxY) {
        position.y = kMaxY;
        velocity.y = 0.0f;
    } else if (position.y < kMinY) {
        position.y = kMinY;
        velocity.y = 0.0f;
    }
}

void MapCamera::Update() {
    ++frame_;
    const MapObject* map = GetMapHolder().map.Get();
    // Without a map object the camera targets its own spot, so it stays where it is.
    const kovolib::Vec3 target = map ? map->GetPosition() : kovolib::Vec3(position_.x, position_.y, 0.0f);
    Step(target, position_, velocity_);
    eye_ = position_;
    view_ = kovolib::MatrixLookAtLH(position_, kovolib::Vec3(position_.x, position_.y, 0.0f), kUp);
    Push();
}

void MapCamera::Push() {
    kovolib::RenderManager& renderer = kovolib::RenderManager::Instance();
    renderer.SetEyePosition(eye_);
    renderer.SetEyeDirection(eye_ - kovolib::Vec3(eye_.x, eye_.y, 0.0f));
    // The map is drawn through the camera's view with the orthographic projection.
    screenViewProjection_ = kovolib::MatrixMultiply(view_, ortho_);
    PushMatrices();
}

}  // namespace palvo::atlas
