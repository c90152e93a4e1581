#include "game/battle/chara/VessaShot1Bullet.h"

#include <cmath>

#include "effects/EffectPlayer.h"
#include "engine/render/RenderManager.h"
#include "game/battle/chara/CharaFrames.h"
#include "game/object/GameObjectKeys.h"

namespace palvo::battle {
namespace {

constexpr const char* kEffect = "eff_vessa_shot";
constexpr uint32_t kEffectGroup = 5000;
constexpr float kMaxSpeed = 15.0f;

}  // namespace

VessaShot1Bullet::VessaShot1Bullet() : BulletBase(kKindPlayerBullet, kUpdateKeyPlayerBullet, kDrawKeyPlayerBullet) {}

void VessaShot1Bullet::LoadResources() { kovolib::EffectPlayer::Instance().Preload(kEffect); }

void VessaShot1Bullet::Init() {
    BulletBase::Init();
    if (const kovolib::Object* owner = GetOwner()) position_.y += owner->GetHitRadius();
    hitRadius_ = 10.0f;
    speed_ = 3.0f;
    scale_ = kovolib::Vec3(1.0f, 1.0f, 1.0f);
    hitEffect_ = 7;
    targetKinds_ = kKindEnemy;
    hitSound_ = 7;
    OnRemove();
    effect_ = kovolib::EffectPlayer::Instance().Create(kEffect, kEffectGroup);
}

void VessaShot1Bullet::OnRemove() {
    // The player may have ended the effect already (a scene change): the handle then does nothing.
    kovolib::EffectPlayer::Instance().Destroy(effect_);
    effect_.Reset();
}

void VessaShot1Bullet::Fly() {
    speed_ = std::fmin(speed_ * 1.05f, kMaxSpeed);
    velocity_ = velocity_.Normalized() * speed_;
    position_ += velocity_;
    effect_.Scale(scale_);
    effect_.Translate(position_);
    effect_.ApplyTransform();
    if (IsOutsideShotSquare(position_)) Kill();
}

void VessaShot1Bullet::Draw() {
    const kovolib::Matrix world = kovolib::MatrixMultiply(kovolib::MatrixScaling(scale_.x, scale_.y, scale_.z),
                                                          kovolib::MatrixTranslation(position_.x, position_.y, position_.z));
    hitCentre_ = kovolib::RenderManager::Instance().ProjectPerspective(world, kovolib::Vec3());
}

}  // namespace palvo::battle
