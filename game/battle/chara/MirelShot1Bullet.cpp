/*
 * Sets up Mirel's effect shots and launches them: Init gives the starting numbers, then
 * FireMirelShot places the shot and points it.
 */
#include "game/battle/chara/MirelShot1Bullet.h"

#include "effects/EffectPlayer.h"
#include "engine/base/Random.h"
#include "engine/scene/ObjectManager.h"

namespace palvo::battle {
namespace {

constexpr const char* kEffect = "eff_mirel_shot";

}  // namespace

void MirelShot1Bullet::LoadResources() { kovolib::EffectPlayer::Instance().Preload(kEffect); }

void MirelShot1Bullet::Init() {
    InitEffectShot(kEffect, 1, 7);
    speed_ = 3.0f;
    if (const kovolib::Object* owner = GetOwner()) position_.y += owner->GetHitRadius();
}

MirelShot1Bullet* FireMirelShot(kovolib::Object* owner, const kovolib::Vec3& from, const kovolib::Vec3& aim) {
    auto* shot = kovolib::ObjectManager::Instance().Create<MirelShot1Bullet>(owner);
    if (!shot) return nullptr;
    shot->SetPosition(from);
    kovolib::Vec3 v = aim - from;
    // CRand() % 60 gives 0 to 59, hence -30 to 29. Added before normalising, it turns the shot
    // more when the target is near.
    v.y += static_cast<float>(kovolib::CRand() % 60 - 30);
    shot->SetVelocity(v.Normalized());
    return shot;
}

}  // namespace palvo::battle
