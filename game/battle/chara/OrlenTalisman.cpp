#include "game/battle/chara/OrlenTalisman.h"

#include "engine/render/RenderManager.h"
#include "engine/render/TextureManager.h"
#include "game/battle/chara/CharaMath.h"
#include "game/object/GameObjectKeys.h"
#include "platform/RenderDevice.h"

namespace palvo::battle {
namespace {

constexpr float kMaxSpeed = 10.0f;
constexpr float kSquare = 500.0f;
constexpr EFFECT_ID kTalismanHitEffect = 1;
constexpr int32_t kTalismanHitSound = 10;

void SetRenderState(platform::RenderDevice* device, platform::RS::Type state, uint32_t value) {
    if (device) device->SetRenderState(state, value);
}

void SetColorOp(platform::RenderDevice* device, uint32_t op) {
    if (device) device->SetTextureStageState(0, platform::TSS::ColorOp, op);
}

}  // namespace

OrlenTalisman::OrlenTalisman() : BulletBase(kKindPlayerBullet, kUpdateKeyPlayerBullet, kDrawKeyPlayerBullet) {}

void OrlenTalisman::InitTalisman(float speed, kovolib::TEX_ID image, kovolib::MDL_ID model) {
    BulletBase::Init();
    hitRadius_ = 16.0f;
    speed_ = speed;
    targetKinds_ = kKindEnemy;
    hitEffect_ = kTalismanHitEffect;
    hitSound_ = kTalismanHitSound;
    image_ = image;
    model_ = model;
    for (int32_t i = 0; i < kTrailLength; ++i) {
        trailPositions_[i] = position_;
        trailAngles_[i] = 0.0f;
    }
}

void OrlenTalisman::SpinAndSpeedUp() {
    rotation_ += speed_ * 8.0f;
    if (rotation_ > 360.0f) rotation_ = 0.0f;
    speed_ = speed_ * 1.05f;
    if (speed_ > kMaxSpeed) speed_ = kMaxSpeed;
    velocity_.Normalize();
}

void OrlenTalisman::MoveAndLeaveSquare() {
    velocity_.Scale(speed_);
    position_ += velocity_;
    if (position_.x <= -kSquare || position_.x >= kSquare || position_.y <= -kSquare || position_.y >= kSquare)
        Kill();
}

float OrlenTalisman::TrailTurn(int32_t i) const { return trailAngles_[i] * kDegToRad; }

kovolib::Matrix OrlenTalisman::TrailWorld(int32_t i) const {
    const kovolib::Vec3& p = trailPositions_[i];
    return ScaleTurnMove(TrailScale(i), TrailTurn(i), {p.x, p.y, position_.z + static_cast<float>(i) + 1.0f});
}

kovolib::Matrix OrlenTalisman::ShotWorld() const {
    return ScaleTurnMove({1.0f, 1.0f, 1.0f}, rotation_ * kDegToRad, position_);
}

uint32_t OrlenTalisman::TrailColor(int32_t i) {
    const uint32_t alpha = static_cast<uint32_t>((0.7 - 0.2 * i) * 255.0);
    return alpha << 24 | kTrailColor;
}

void OrlenTalisman::Draw() {
    kovolib::RenderManager& renderer = kovolib::RenderManager::Instance();
    platform::RenderDevice* device = renderer.GetDevice();
    kovolib::TextureManager::Instance().SetTex(image_);
    SetColorOp(device, platform::TOP::Modulate);
    SetRenderState(device, platform::RS::AlphaTestEnable, 0);
    if (AdditiveTrail()) SetRenderState(device, platform::RS::SrcBlend, platform::Blend::One);
    for (int32_t i = kTrailLength - 1; i >= 0; --i) {
        if (age_ <= 1) {
            trailPositions_[i] = position_;
            trailAngles_[i] = rotation_;
        }
        renderer.SetWorldOrtho(TrailWorld(i));
        renderer.DrawModelColor(model_, TrailColor(i));
    }
    SetColorOp(device, platform::TOP::SelectArg1);
    if (AdditiveTrail()) SetRenderState(device, platform::RS::SrcBlend, platform::Blend::SrcAlpha);
    const kovolib::Matrix world = ShotWorld();
    renderer.SetWorldOrtho(world);
    renderer.DrawModelById(model_);
    SetRenderState(device, platform::RS::AlphaTestEnable, 1);
    hitCentre_ = renderer.ProjectOrtho(world, kovolib::Vec3());
    if (age_ % 2 == 0) {
        for (int32_t i = kTrailLength - 1; i > 0; --i) {
            trailPositions_[i] = trailPositions_[i - 1];
            trailAngles_[i] = trailAngles_[i - 1];
        }
        trailPositions_[0] = position_;
        trailAngles_[0] = rotation_;
    }
}

}  // namespace palvo::battle
