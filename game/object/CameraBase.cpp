/*
 * Builds the standard 3D and 2D cameras and hands their matrices to the two systems that draw with
 * them. The matrices are copies there, so a subclass that changes one must call PushMatrices
 * again. The 2D view-projection is computed only in Init, and later pushes resend it as it stands.
 */
#include "game/object/CameraBase.h"

#include "effects/BMManager.h"
#include "effects/EffectPlayer.h"
#include "game/data/MapData.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/RenderManager.h"

namespace palvo {

void CameraBase::Init() {
    using kovolib::Vec3;
    const Vec3 eye(0.0f, 230.0f, -800.0f);
    const Vec3 target(0.0f, 50.0f, 0.0f);
    const Vec3 up(0.0f, 1.0f, 0.0f);
    view_ = kovolib::MatrixLookAtLH(eye, target, up);

    kovolib::RenderManager& renderer = kovolib::RenderManager::Instance();
    // Points from the target back to the eye, here (0, 180, -800), and is not normalised.
    renderer.SetEyeDirection(eye - target);
    eye_ = eye;
    renderer.SetEyePosition(eye);

    velocity_.Clear();
    frame_ = 0;

    // 40 degrees, written as the radians the game has always used.
    projection_ = kovolib::MatrixPerspectiveFovLH(0.6981317f, kScreenWidth / kScreenHeight, 1.0f, 1000.0f);

    // Looking at the screen's centre makes the 800 x 600 projection span x 0 to 800 and y 0 to
    // 600. With the eye at z -500, near 1 and far 1000 keep z from -499 to 500.
    const Vec3 eye2D(kScreenWidth / 2.0f, kScreenHeight / 2.0f, -500.0f);
    const Vec3 target2D(kScreenWidth / 2.0f, kScreenHeight / 2.0f, 0.0f);
    const kovolib::Matrix view2D = kovolib::MatrixLookAtLH(eye2D, target2D, up);
    ortho_ = kovolib::MatrixOrthoLH(kScreenWidth, kScreenHeight, 1.0f, 1000.0f);
    screenViewProjection_ = kovolib::MatrixMultiply(view2D, ortho_);

    PushMatrices();
}

void CameraBase::PushMatrices() {
    if (kovolib::GraphicsDevice* device = kovolib::RenderManager::Instance().GetGraphicsDevice()) {
        device->SetViewMatrix(view_);
        device->SetProjectionMatrix(projection_);
        device->SetOrthoMatrix(ortho_);
        device->SetViewProjection(kovolib::MatrixMultiply(view_, projection_));
        device->SetScreenViewProjection(screenViewProjection_);
    }
    if (kovolib::BMManager* effects = kovolib::EffectPlayer::Instance().GetManager()) {
        effects->SetView(view_);
        effects->SetProjection(projection_);
        effects->SetOrthoProjection(ortho_);
    }
}

void CameraBase::LoadAreaLimits() { MapData::Instance().GetCameraLimit(&areaLimits_); }

}  // namespace palvo
