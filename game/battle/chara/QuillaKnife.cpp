/*
 * Supplies what the knives share: one picture and quad, their starting numbers, the look of the
 * trail and the hit effect. LoadKnifeResources must run before InitKnife, which copies the two ids
 * into the shot.
 */
#include "game/battle/chara/QuillaKnife.h"

#include "engine/base/Constants.h"
#include "engine/render/RenderManager.h"
#include "engine/render/TextureManager.h"
#include "game/SystemHub.h"
#include "game/battle/chara/CharaMath.h"
#include "game/object/EffectLauncher.h"
#include "game/object/GameObjectKeys.h"

namespace palvo::battle {
namespace {

kovolib::TEX_ID gImage = 0;
kovolib::MDL_ID gQuad = 0;
constexpr EFFECT_ID kKnifeHitEffect = 3;  // "eff_slash_s_damege_00"
constexpr int32_t kKnifeHitSound = 21;

}  // namespace

void QuillaKnife::LoadKnifeResources() {
    gImage = kovolib::TextureManager::Instance().Load("data/game/effect/knife1.bmp");
    gQuad = kovolib::RenderManager::Instance().CreateModel2D(20.0f, 10.0f, 0.0f, 1.0f, 0.0f, 1.0f);
}

void QuillaKnife::InitKnife(float speed) {
    BulletBase::Init();
    // The start is raised by the thrower's hit radius; a knife without an owner stays where the
    // base's Init left it.
    if (const kovolib::Object* owner = GetOwner()) position_.y += owner->GetHitRadius();
    hitRadius_ = 16.0f;
    speed_ = speed;
    targetKinds_ = kKindEnemy;
    hitEffect_ = kKnifeHitEffect;
    hitSound_ = kKnifeHitSound;
    image_ = gImage;
    model_ = gQuad;
    ResetTrail();
}

kovolib::Matrix QuillaKnife::ShotWorld() const { return ScaleTurnMove(scale_, rotation_, position_); }

kovolib::Vec3 QuillaKnife::TrailScale(int32_t) const { return {2.0f * scale_.x, scale_.y, scale_.z}; }

uint32_t QuillaKnife::TrailColor(int32_t i) {
    // The opacity falls by 0.2 a copy: 0.6 for i = 0, giving alpha 153, then 0.4 and 0.2. The
    // index must not go past 3, because a negative opacity has no defined conversion to an
    // unsigned value.
    const uint32_t alpha = static_cast<uint32_t>((0.6 - 0.2 * i) * 255.0);
    return alpha << 24 | kTrailColor;
}

void QuillaKnife::PlayHitEffect(bool guarded) {
    // A guarded hit shows its own effect and returns before the knife's turn and sound.
    if (guarded) {
        EffectLauncher::Instance().PlayEffect(kEffectGuardedShotHit, position_);
        return;
    }
    const kovolib::BMEffectHandle effect = EffectLauncher::Instance().PlayEffect(hitEffect_, position_);
    // PI is added directly, so rotation_ has to be in radians here.
    effect.RotateZ(rotation_ + kovolib::PI);
    effect.Translate(position_);
    effect.ApplyTransform();
    SystemHub::Instance().PlaySe(hitSound_);
}

}  // namespace palvo::battle
