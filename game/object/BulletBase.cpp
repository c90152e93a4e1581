/*
 * Runs a shot as a small state machine: Init resets it to Fly and lists it for collisions, each
 * Update runs the current state once, and a hit switches it to Vanish. Draw also feeds the hit
 * test, because it is what moves the hit centre to the shot's place on screen.
 */
#include "game/object/BulletBase.h"

#include "engine/scene/CollisionList.h"
#include "engine/scene/ObjectConstants.h"
#include "game/SystemHub.h"
#include "game/object/EffectLauncher.h"
#include "game/object/GameObjectKeys.h"

namespace palvo {

void BulletBase::Init() {
    age_ = 0;
    spare2_ = 0;
    position_ = GetOwner() ? GetOwner()->GetPosition() : kovolib::Vec3();
    ownerHandle_ = kovolib::ObjectHandle<kovolib::Object>(GetOwner());
    grazed_ = false;
    // Off the field until the first draw projects the shot: nothing meets it before.
    hitCentre_ = kovolib::Vec2(1000.0f, 1000.0f);
    velocity_.Clear();
    speed_ = 0.0f;
    rotation_ = 0.0f;
    scale_ = kovolib::Vec3(1.0f, 1.0f, 1.0f);
    sparePointer_ = nullptr;
    target_.Clear();
    damageMultiplier_ = 1.0f;
    targetKinds_ = 0;
    hitEffect_ = kEffectShotHit;
    hitSound_ = kDefaultShotHitSound;
    facingLeft_ = 0;
    spare1_ = 0;
    image_ = 0;
    model_ = 0;
    hitRadius_ = 0.0f;
    // Fly is virtual, so calling through this pointer reaches the subclass's override; the same
    // holds for Vanish in OnHit.
    state_.Set(&BulletBase::Fly);
    SetCollisionParams(0, kCollisionKeyBullet);
    kovolib::CollisionList::Instance().Add(this);
    spareFlag_ = 0;
}

void BulletBase::Update() {
    ++age_;
    state_.Invoke(this);
}

kovolib::Matrix BulletBase::GetWorld() const {
    return kovolib::MatrixMultiply(
        kovolib::MatrixMultiply(kovolib::MatrixScaling(scale_.x, scale_.y, scale_.y),
                                kovolib::MatrixRotationZ(rotation_ * 0.017453292f)),
        kovolib::MatrixTranslation(position_.x, position_.y, position_.z));
}

void BulletBase::Draw() {
    kovolib::TextureManager::Instance().SetTex(image_);
    const kovolib::Matrix world = GetWorld();
    kovolib::RenderManager& renderer = kovolib::RenderManager::Instance();
    renderer.SetWorldOrtho(world);
    renderer.DrawModelById(model_);
    // The model's origin is projected, which scaling and rotation leave in place, so the hit
    // centre depends on position_ alone.
    hitCentre_ = renderer.ProjectOrtho(world, kovolib::Vec3());
}

bool BulletBase::HitTest(kovolib::Object*) { return false; }

// The collision state changes here, but Vanish first runs at the next Update, so the shot is still
// in the scene until then.
void BulletBase::OnHit(kovolib::Object*) {
    AddCollisionState(kovolib::kCollisionKilled);
    state_.Set(&BulletBase::Vanish);
}

void BulletBase::PlayHitEffect(bool guarded) {
    if (guarded) {
        EffectLauncher::Instance().PlayEffect(kEffectGuardedShotHit, position_);
        return;
    }
    EffectLauncher::Instance().PlayEffect(hitEffect_, position_);
    SystemHub::Instance().PlaySe(hitSound_);
}

}  // namespace palvo
