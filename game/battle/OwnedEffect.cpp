#include "game/battle/OwnedEffect.h"

#include "effects/BMManager.h"
#include "effects/EffectPlayer.h"

namespace palvo::battle {

void DestroyOwnedEffect(kovolib::BMEffect*& effect) {
    if (!effect) return;
    if (kovolib::BMManager* manager = kovolib::EffectPlayer::Instance().GetManager()) manager->DestroyEffect(effect);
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

}  // namespace palvo::battle
