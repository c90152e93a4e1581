/*
 * Moves the sickle through three states: Fly goes out, ExtraStateA hovers and ExtraStateB returns.
 * Approach drives both flying legs toward whatever target_ holds, and age_ restarts at each change
 * so that every time limit counts from the start of its own leg. The thrower sets position,
 * velocity and target after creation, then asks HasComeBack each frame and removes the sickle
 * itself.
 */
#include "game/battle/chara/HarraShot1Bullet.h"

#include "engine/render/RenderManager.h"
#include "engine/render/TextureManager.h"
#include "game/battle/BattleKeys.h"
#include "game/battle/BattleUnit.h"
#include "game/battle/chara/CharaMath.h"
#include "game/battle/chara/FlatShotDraw.h"
#include "game/object/GameObjectKeys.h"

namespace palvo::battle {
namespace {

kovolib::TEX_ID gImages[2] = {0, 0};
kovolib::MDL_ID gQuad = 0;

constexpr float kArrivedSquared = 400.0f;  // within 20
constexpr float kOutSpeed = 10.0f;
constexpr float kSpeedUp = 1.01f;

}  // namespace

HarraShot1Bullet::HarraShot1Bullet() : BulletBase(kKindEnemyBullet, kUpdateKeyEnemyBullet, kDrawKeyEnemyBullet) {}

void HarraShot1Bullet::LoadResources() {
    kovolib::TextureManager& textures = kovolib::TextureManager::Instance();
    gImages[0] = textures.Load("data/character/harra/kama_000.bmp");
    gImages[1] = textures.Load("data/character/harra/kama_001.bmp");
    gQuad = kovolib::RenderManager::Instance().CreateModel2D(64.0f, 64.0f, 0.0f, 1.0f, 0.0f, 1.0f);
}

void HarraShot1Bullet::Init() {
    BulletBase::Init();
    hitRadius_ = 32.0f;
    speed_ = 8.0f;
    animation_ = 0;
    textureIndex_ = 0;
    targetKinds_ = kKindPlayerUnit;
    hitEffect_ = 1;
    hitSound_ = 21;
    hitCoolDown_ = 0;
    // Must be cleared for each throw: left true, it would make HasComeBack report a catch as soon
    // as the return leg began.
    arrived_ = false;
    model_ = gQuad;
}

void HarraShot1Bullet::Update() {
    BulletBase::Update();
    animation_ = (animation_ + 1) % 5;
    if (animation_ == 0) textureIndex_ ^= 1;
    // Only the step from 1 to 0 lifts the pause, so it is lifted once per hit.
    if (hitCoolDown_ > 0 && --hitCoolDown_ == 0) RemoveCollisionState(kCollisionPaused);
    // Nobody would catch it: it goes with its thrower.
    if (!GetLiveOwner()) Kill();
}

void HarraShot1Bullet::OnHit(kovolib::Object* other) {
    if ((other->GetKind() & targetKinds_) == 0) return;
    AddCollisionState(kCollisionPaused);
    hitCoolDown_ = kHitCoolDown;
}

bool HarraShot1Bullet::Approach() {
    // The growth compounds: a leg begun at 10 a frame passes 40 a frame after about 140 steps,
    // enough to jump clean over the window of 20 on either side. The passed test below catches
    // that case.
    velocity_.Scale(kSpeedUp);
    position_ += velocity_;
    const kovolib::Vec3 left = target_ - position_;
    // Past the point when what is left of the way points against the flight.
    const bool passed = left.x * velocity_.x + left.y * velocity_.y + left.z * velocity_.z < 0.0f;
    return left.LengthSquared() <= kArrivedSquared || passed || age_ >= kLegFrames;
}

void HarraShot1Bullet::Fly() {
    if (!Approach()) return;
    SetState(&BulletBase::ExtraStateA);
    age_ = 0;
}

void HarraShot1Bullet::ExtraStateA() {
    if (age_ < kHoverFrames) return;
    // Reads the thrower's centre now, as it may have moved since the throw. If the owner is not a
    // live battle unit, target_ keeps the outward point.
    if (const auto* owner = dynamic_cast<const BattleUnit*>(GetLiveOwner())) owner->GetCenter(target_);
    velocity_ = (target_ - position_).Normalized() * kOutSpeed;
    SetState(&BulletBase::ExtraStateB);
    age_ = 0;
}

void HarraShot1Bullet::ExtraStateB() {
    if (Approach()) arrived_ = true;
}

bool HarraShot1Bullet::HasComeBack() const { return IsFlyingBack() && arrived_; }

void HarraShot1Bullet::Draw() {
    // The hit centre is refreshed only by drawing, so hit tests use the place last drawn.
    hitCentre_ = DrawFlatShot(gImages[textureIndex_], model_, ScaleTurnMove(scale_, 0.0f, position_));
}

}  // namespace palvo::battle
