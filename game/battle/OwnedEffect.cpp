/*
 * Gives battle objects one shared way to step, draw, align and destroy an effect they hold by raw
 * pointer. Drawing and destroying go through the player's manager, while stepping and aligning
 * work on the effect itself.
 */
#include "game/battle/OwnedEffect.h"

#include "effects/BMManager.h"
#include "effects/EffectPlayer.h"

namespace palvo::battle {

void DestroyOwnedEffect(kovolib::BMEffect*& effect) {
    if (!effect) return;
    if (kovolib::BMManager* manager = kovolib::EffectPlayer::Instance().GetManager()) manager->DestroyEffect(effect);
    // The caller's own pointer is cleared through the reference, so a second call returns at the
    // guard.
    effect = nullptr;
}

void StepOwnedEffect(kovolib::BMEffect* effect) {
    if (effect && !effect->IsBmEffectEmpty()) effect->Update(1.0f);
}

void DrawOwnedEffect(kovolib::BMEffect* effect) {
    if (!effect) return;
    kovolib::BMManager* manager = kovolib::EffectPlayer::Instance().GetManager();
    if (!manager) return;
    manager->BeginDraw();
    manager->DrawEffect(effect);
    manager->EndDraw();
}

void AlignOwnedEffect(kovolib::BMEffect* effect, const kovolib::Vec3& scale, const kovolib::Vec3& velocity,
                      const kovolib::Vec3& position) {
    if (!effect) return;
    // Velocity (3, 4, 0) gives side (0.6, 0.8, 0) and ground (1, 0, 0): no turn about y, and a
    // climb taken from (0.6, 0.8).
    const kovolib::Vec3 side = kovolib::Vec3(velocity.x, velocity.y, 0.0f).Normalized();
    const kovolib::Vec3 ground = kovolib::Vec3(velocity.x, 0.0f, velocity.z).Normalized();
    effect->Scale(scale);
    effect->RotateY(kovolib::Vec2(ground.x, -ground.z).Angle());
    effect->RotateZ(kovolib::Vec2(side.x, side.y).Angle());
    effect->Translate(position);
    effect->ApplyTransform();
}

}  // namespace palvo::battle
