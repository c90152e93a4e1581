#include "game/battle/chara/KelvaShot1Bullet.h"

#include <cmath>

#include "effects/EffectPlayer.h"
#include "engine/render/RenderManager.h"
#include "game/battle/OwnedEffect.h"
#include "game/battle/chara/CharaFrames.h"
#include "game/battle/chara/CharaMath.h"
#include "game/object/GameObjectKeys.h"

namespace palvo::battle {
namespace {

constexpr const char* kEffect = "eff_zako_shot";

}  // namespace

KelvaShot1Bullet::KelvaShot1Bullet() : BulletBase(kKindEnemyBullet, kUpdateKeyEnemyBullet, kDrawKeyEnemyBullet) {}

void KelvaShot1Bullet::LoadResources() { kovolib::EffectPlayer::Instance().Preload(kEffect); }

void KelvaShot1Bullet::Init() {
    BulletBase::Init();
    hitRadius_ = 5.0f;
    speed_ = 1.0f;
    rotation_ = 0.0f;
    angle_ = 0.0f;
    radius_ = 0.0f;
    turnSpeed_ = 0.0f;
    targetKinds_ = kKindPlayerUnit;
    hitEffect_ = 4;
    hitSound_ = 7;
    OnRemove();
    effect_ = kovolib::EffectPlayer::Instance().CreateUnmanaged(kEffect);
    if (effect_) effect_->SetColor(2.0f, 2.0f, 0.01f, 1.0f);
    hitCentre_ = kovolib::Vec2(100.0f, 100.0f);
}

void KelvaShot1Bullet::OnRemove() {
    DestroyOwnedEffect(effect_);
}

void KelvaShot1Bullet::Update() {
    BulletBase::Update();
    StepOwnedEffect(effect_);
}

void KelvaShot1Bullet::Fly() {
    radius_ += speed_;
    angle_ += turnSpeed_ * kDegToRad;
    turnSpeed_ *= 0.98f;
    const kovolib::Vec3 offset(std::cos(angle_) * radius_, std::sin(angle_) * radius_, velocity_.z * radius_);
    radius_ *= 1.01f;
    position_ = target_ + offset;
    if (effect_) {
        effect_->Scale(scale_);
        effect_->Translate(position_);
        effect_->ApplyTransform();
    }
    if (IsShotOffField(hitCentre_, position_, age_)) Kill();
}

void KelvaShot1Bullet::Draw() {
    DrawOwnedEffect(effect_);
    const kovolib::Matrix world = kovolib::MatrixMultiply(kovolib::MatrixTranslation(position_.x, position_.y, position_.z),
                                                          kovolib::MatrixScaling(scale_.x, scale_.y, scale_.z));
    hitCentre_ = kovolib::RenderManager::Instance().ProjectPerspective(world, kovolib::Vec3());
}

}  // namespace palvo::battle
