#pragma once
// The fade of an enemy figure (or its shadow), stepped once per draw through the values of the battle unit's
// fades: at or below 1 fading out, from 2 fading in, between them steady.
#include "game/battle/BattleUnit.h"

namespace palvo::battle {

// Steps the fade a thirtieth of the way: down while fading out (held at 0 when holdAtZero is set), up while
// fading in (steady once it reaches 3). The alpha to draw with comes back; a steady value gives 1.
inline float StepFigureFade(float& fade, bool holdAtZero) {
    constexpr float kFadeStep = 0.0333f;
    constexpr float kFadeInEnd = 3.0f;
    if (fade <= kFadeOutStart) {
        const float alpha = fade;
        fade -= kFadeStep;
        if (holdAtZero && fade <= 0.0f) fade = 0.0f;
        return alpha;
    }
    if (fade >= kFadeInStart) {
        const float alpha = fade - kFadeInStart;
        fade += kFadeStep;
        if (fade >= kFadeInEnd) fade = kFadeSteady;
        return alpha;
    }
    return 1.0f;
}

}  // namespace palvo::battle
