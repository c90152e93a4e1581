/*
 * Flies a bullet whose visible body is a particle effect and keeps the two in step. InitEffectShot
 * fills either the owned pointer or the listed handle, and effect() hands the placing methods
 * whichever is in use. A frame's flight changes the velocity and position first, then carries the
 * effect along. Draw turns the position into the 2D hit centre, so collisions see the point as of
 * the last draw.
 */
#include "game/battle/chara/EffectShot.h"

#include <algorithm>

#include "effects/EffectPlayer.h"
#include "engine/render/RenderManager.h"
#include "game/battle/OwnedEffect.h"
#include "game/battle/chara/CharaFrames.h"
#include "game/battle/chara/CharaMath.h"
#include "game/object/GameObjectKeys.h"

namespace palvo::battle {
namespace {

constexpr uint32_t kEffectGroup = 5000;
constexpr float kPi = 3.14159265f;

}  // namespace

EffectShot::EffectShot(Listing listing, Projection projection)
    : BulletBase(kKindPlayerBullet, kUpdateKeyPlayerBullet, kDrawKeyPlayerBullet),
      listing_(listing),
      projection_(projection) {}

kovolib::BMEffect* EffectShot::effect() const { return listing_ == Listing::kOwned ? owned_ : listed_.Get(); }

void EffectShot::InitEffectShot(const char* effectName, EFFECT_ID hitEffect, int32_t hitSound) {
    BulletBase::Init();
    hitRadius_ = 10.0f;
    targetKinds_ = kKindEnemy;
    hitEffect_ = hitEffect;
    hitSound_ = hitSound;
    OnRemove();  // a pooled object's last effect, should it still be there
    kovolib::EffectPlayer& player = kovolib::EffectPlayer::Instance();
    // Just one of the two holders is filled, according to listing_. For a listed shot owned_ stays
    // null, and Update and Draw pass that null to the owned-effect helpers.
    if (listing_ == Listing::kOwned)
        owned_ = player.CreateUnmanaged(effectName);
    else
        listed_ = player.Create(effectName, kEffectGroup);
}

void EffectShot::OnRemove() {
    DestroyOwnedEffect(owned_);
    // The player may have ended a listed effect already (a scene change): the handle then does nothing.
    kovolib::EffectPlayer::Instance().Destroy(listed_);
    listed_.Reset();
}

void EffectShot::Update() {
    BulletBase::Update();
    StepOwnedEffect(owned_);
}

// The order matters: the effect is placed at the position already moved this frame, and the square
// is tested against that same position.
void EffectShot::Fly() {
    Accelerate(1.1f);
    AlignToFlight();
    KillOutsideSquare();
}

void EffectShot::Accelerate(float factor) {
    // From 10 the speed runs 11, 12.1, 13.31, 14.64 and then stays at 15. A speed of 0 stays 0.
    speed_ = std::min(speed_ * factor, kTopSpeed);
    // The velocity gives only the direction here; its length is replaced by speed_. A subclass
    // that wants another pace must therefore set speed_, not just the velocity.
    velocity_ = velocity_.Normalized() * speed_;
    position_ += velocity_;
}

void EffectShot::PlaceEffect(float turnZ) {
    kovolib::BMEffect* e = effect();
    if (!e) return;
    e->Scale(scale_);
    e->RotateZ(turnZ);
    e->Translate(position_);
    e->ApplyTransform();
}

void EffectShot::MoveEffect() {
    kovolib::BMEffect* e = effect();
    if (!e) return;
    e->Scale(scale_);
    e->Translate(position_);
    e->ApplyTransform();
}

void EffectShot::AlignToFlight() {
    // The angle is in radians for the effect and in degrees for rotation_. A shot flying right has
    // angle 0: its effect is turned by pi while rotation_ stays 0.
    const float a = kovolib::Vec2(velocity_.x, velocity_.y).Angle();
    PlaceEffect(a + kPi);
    rotation_ = a * kRadToDeg;
}

bool EffectShot::KillOutsideSquare() {
    if (!IsOutsideShotSquare(position_)) return false;
    Kill();
    return true;
}

void EffectShot::Draw() {
    DrawOwnedEffect(owned_);
    // The shot's point alone is projected: any scale or turn of the world would leave it where it is.
    const kovolib::Matrix world = kovolib::MatrixTranslation(position_.x, position_.y, position_.z);
    kovolib::RenderManager& renderer = kovolib::RenderManager::Instance();
    hitCentre_ = projection_ == Projection::kPerspective ? renderer.ProjectPerspective(world, kovolib::Vec3())
                                                         : renderer.ProjectOrtho(world, kovolib::Vec3());
}

}  // namespace palvo::battle
