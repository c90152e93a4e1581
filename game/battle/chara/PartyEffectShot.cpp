/*
 * Flies a shot together with the particle effect that shows it. InitEffectShot resets the pooled
 * object and creates the effect, Fly moves the shot and then places the effect on it, and OnRemove
 * gives the effect back. The caller supplies the direction through velocity_, while speed_ holds
 * the pace.
 */
#include "game/battle/chara/PartyEffectShot.h"

#include <algorithm>

#include "effects/EffectPlayer.h"
#include "engine/render/RenderManager.h"
#include "game/battle/chara/CharaMath.h"
#include "game/object/GameObjectKeys.h"

namespace palvo::battle {
namespace {

constexpr uint32_t kEffectGroup = 5000;
constexpr float kSpeedUp = 1.1f;
constexpr float kTopSpeed = 15.0f;
constexpr float kPi = 3.14159265f;

}  // namespace

PartyEffectShot::PartyEffectShot() : BulletBase(kKindPlayerBullet, kUpdateKeyPlayerBullet, kDrawKeyPlayerBullet) {}

void PartyEffectShot::InitEffectShot(const char* effectName) {
    BulletBase::Init();
    hitRadius_ = 10.0f;
    speed_ = 3.0f;
    targetKinds_ = kKindEnemy;
    hitEffect_ = 1;
    hitSound_ = 7;
    OnRemove();  // a pooled object's last effect, should it still be listed
    effect_ = kovolib::EffectPlayer::Instance().Create(effectName, kEffectGroup);
}

void PartyEffectShot::OnRemove() {
    kovolib::EffectPlayer::Instance().Destroy(effect_);
    effect_.Reset();
}

void PartyEffectShot::Fly() {
    // From the starting 3 the speed goes 3.3, 3.63 and so on, reaching 15 on the seventeenth
    // frame.
    speed_ = std::min(speed_ * kSpeedUp, kTopSpeed);
    velocity_ = velocity_.Normalized() * speed_;
    position_ += velocity_;
    const float a = kovolib::Vec2(velocity_.x, velocity_.y).Angle();
    effect_.Scale(scale_);
    // The half turn is for the effect alone; rotation_ below keeps the plain flight angle.
    effect_.RotateZ(a + kPi);
    effect_.Translate(position_);
    effect_.ApplyTransform();
    rotation_ = a * kRadToDeg;
    if (position_.x <= -kFieldEdge || position_.x >= kFieldEdge || position_.y <= -kFieldEdge ||
        position_.y >= kFieldEdge)
        Kill();
}

void PartyEffectShot::Draw() {
    hitCentre_ = kovolib::RenderManager::Instance().ProjectOrtho(ScaleTurnMove(scale_, 0.0f, position_), kovolib::Vec3());
}

}  // namespace palvo::battle
