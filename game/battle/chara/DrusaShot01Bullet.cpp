/*
 * Carries a ring shot through approach, hold and strike, each a state that sets the age back to 0
 * as it hands over. The creator must give it the stop point, velocity, position and target after
 * Init. Each state moves the effect along, while Draw supplies the hit centre that the bounds test
 * reads.
 */
#include "game/battle/chara/DrusaShot01Bullet.h"

#include <cmath>

#include "effects/EffectPlayer.h"
#include "engine/render/RenderManager.h"
#include "game/battle/chara/CharaMath.h"
#include "game/object/GameObjectKeys.h"

namespace palvo::battle {
namespace {

constexpr uint32_t kEffectGroup = 5000;

}  // namespace

DrusaShot01Bullet::DrusaShot01Bullet() : BulletBase(kKindEnemyBullet, kUpdateKeyEnemyBullet, kDrawKeyEnemyBullet) {}

void DrusaShot01Bullet::Init() {
    BulletBase::Init();
    hitRadius_ = 5.0f;
    targetKinds_ = kKindPlayerUnit;
    hitEffect_ = 1;
    hitSound_ = 7;
    hitCentre_ = kovolib::Vec2(100.0f, 100.0f);
    stopPoint_.Clear();
    // A shot set up again may still hold an effect; it is destroyed before its handle is
    // overwritten.
    OnRemove();
    effect_ = kovolib::EffectPlayer::Instance().Create("eff_zako_shot", kEffectGroup);
}

void DrusaShot01Bullet::OnRemove() {
    kovolib::EffectPlayer::Instance().Destroy(effect_);
    effect_.Reset();
}

void DrusaShot01Bullet::MoveEffect() const {
    effect_.Scale(scale_);
    effect_.Translate(position_);
    effect_.ApplyTransform();
}

void DrusaShot01Bullet::EndIfGone() {
    // The hit centre dates from the last Draw; Init's (100, 100) keeps a shot not yet drawn inside
    // the bounds.
    if (hitCentre_.x > 800.0f || hitCentre_.x < -100.0f || hitCentre_.y > 600.0f || hitCentre_.y < -100.0f ||
        age_ >= 120)
        Kill();
}

void DrusaShot01Bullet::Fly() {
    position_ += velocity_;
    MoveEffect();
    // Steps of 10 straight at the stop point bring the shot within about 5 of it, so it is not
    // jumped over; the snap below removes the remainder.
    if (std::fabs(position_.x - stopPoint_.x) <= 5.0f && std::fabs(position_.y - stopPoint_.y) <= 5.0f &&
        std::fabs(position_.z - stopPoint_.z) <= 5.0f) {
        SetState(&DrusaShot01Bullet::ExtraStateA);
        age_ = 0;
        velocity_.Clear();
        position_ = stopPoint_;
        return;
    }
    EndIfGone();
}

void DrusaShot01Bullet::ExtraStateA() {
    MoveEffect();
    if (age_ < kHoldFrames) return;
    velocity_ = (target_ - position_).Normalized() * kSpeed;
    SetState(&DrusaShot01Bullet::ExtraStateB);
    age_ = 0;
}

void DrusaShot01Bullet::ExtraStateB() {
    position_ += velocity_;
    MoveEffect();
    EndIfGone();
}

void DrusaShot01Bullet::Draw() {
    hitCentre_ = kovolib::RenderManager::Instance().ProjectPerspective(ScaleTurnMove(scale_, rotation_, position_),
                                                                       kovolib::Vec3());
}

}  // namespace palvo::battle
