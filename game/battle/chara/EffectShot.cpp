#include "game/battle/chara/EffectShot.h"

#include "effects/EffectPlayer.h"
#include "engine/render/RenderManager.h"
#include "game/battle/OwnedEffect.h"
#include "game/object/GameObjectKeys.h"

namespace palvo::battle {
namespace {

constexpr float kSquare = 500.0f;

}  // namespace

EffectShot::EffectShot() : BulletBase(kKindPlayerBullet, kUpdateKeyPlayerBullet, kDrawKeyPlayerBullet) {}

void EffectShot::InitEffectShot(const char* effectName, EFFECT_ID hitEffect, int32_t hitSound) {
    BulletBase::Init();
    hitRadius_ = 10.0f;
    targetKinds_ = kKindEnemy;
    hitEffect_ = hitEffect;
    hitSound_ = hitSound;
    OnRemove();
    effect_ = kovolib::EffectPlayer::Instance().CreateUnmanaged(effectName);
}

void EffectShot::OnRemove() { DestroyOwnedEffect(effect_); }

void EffectShot::Update() {
    BulletBase::Update();
    StepOwnedEffect(effect_);
}

void EffectShot::PlaceEffect(float turnZ) {
    if (!effect_) return;
    effect_->Scale(scale_);
    effect_->RotateZ(turnZ);
    effect_->Translate(position_);
    effect_->ApplyTransform();
}

bool EffectShot::KillOutsideSquare() {
    if (position_.x > -kSquare && position_.x < kSquare && position_.y > -kSquare && position_.y < kSquare) return false;
    Kill();
    return true;
}

void EffectShot::Draw() {
    DrawOwnedEffect(effect_);
    hitCentre_ = kovolib::RenderManager::Instance().ProjectPerspective(
        kovolib::MatrixTranslation(position_.x, position_.y, position_.z), kovolib::Vec3());
}

}  // namespace palvo::battle
