/*
 * Gives an enemy bullet a particle effect as its body, which the shot owns from Init to OnRemove.
 * Update steps the effect, the placing methods carry it to the shot's position, and Draw shows it
 * and projects the hit centre. The end test reads that centre, so it works with the point from the
 * last Draw beside the current position.
 */
#include "game/battle/chara/EnemyEffectShot.h"

#include "effects/EffectPlayer.h"
#include "engine/render/RenderManager.h"
#include "game/battle/OwnedEffect.h"
#include "game/battle/chara/CharaFrames.h"
#include "game/battle/chara/CharaMath.h"
#include "game/object/GameObjectKeys.h"

namespace palvo::battle {

// The name is kept as a bare pointer and read again at each Init, so the string must outlive the
// shot.
EnemyEffectShot::EnemyEffectShot(const char* effect, kovolib::Vec4 colour, bool hasColour)
    : BulletBase(kKindEnemyBullet, kUpdateKeyEnemyBullet, kDrawKeyEnemyBullet),
      effectName_(effect),
      colour_(colour),
      hasColour_(hasColour) {}

void EnemyEffectShot::Init() {
    BulletBase::Init();
    hitRadius_ = 5.0f;
    speed_ = 1.0f;
    rotation_ = 0.0f;
    turn_ = 0.0f;
    targetKinds_ = kKindPlayerUnit;
    hitEffect_ = 4;
    hitSound_ = 7;
    // Clears any effect left from an earlier use before the pointer is overwritten; otherwise that
    // effect could no longer be destroyed.
    OnRemove();
    effect_ = kovolib::EffectPlayer::Instance().CreateUnmanaged(effectName_);
    if (effect_ && hasColour_) effect_->SetColor(colour_.x, colour_.y, colour_.z, colour_.w);
    // A point on the screen until the first draw, so the first end test keeps the shot.
    hitCentre_ = kovolib::Vec2(100.0f, 100.0f);
}

void EnemyEffectShot::OnRemove() { DestroyOwnedEffect(effect_); }

void EnemyEffectShot::Update() {
    BulletBase::Update();
    StepOwnedEffect(effect_);
}

void EnemyEffectShot::Draw() {
    DrawOwnedEffect(effect_);
    hitCentre_ = kovolib::RenderManager::Instance().ProjectPerspective(ScaleTurnMove(scale_, turn_, position_),
                                                                       kovolib::Vec3());
}

void EnemyEffectShot::PlaceEffect(bool turned) {
    if (!effect_) return;
    effect_->Scale(scale_);
    if (turned) effect_->RotateZ(turn_);
    effect_->Translate(position_);
    effect_->ApplyTransform();
}

void EnemyEffectShot::AlignEffect() { AlignOwnedEffect(effect_, scale_, velocity_, position_); }

bool EnemyEffectShot::EndIfOffField() {
    if (!IsShotOffField(hitCentre_, position_, age_)) return false;
    Kill();
    return true;
}

void EnemyEffectShot::SpinStraight() {
    position_ += velocity_;
    // About one degree a frame, so a full turn takes some 370 frames. The move and the turn come
    // before PlaceEffect so that the effect shows this frame's values.
    turn_ += 0.017f;
    PlaceEffect(true);
    EndIfOffField();
}

}  // namespace palvo::battle
