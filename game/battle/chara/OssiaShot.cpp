/*
 * Preloads the effect and gives a shot its starting numbers.
 */
#include "game/battle/chara/OssiaShot.h"

#include "effects/EffectPlayer.h"

namespace palvo::battle {
namespace {

constexpr const char* kEffect = "eff_ossia_shot_00";

}  // namespace

void OssiaShot::LoadResources() { kovolib::EffectPlayer::Instance().Preload(kEffect); }

void OssiaShot::Init() {
    InitEffectShot(kEffect, 1, 7);
    // Set after the shared start, so this speed is the one that stands.
    speed_ = 2.0f;
}

}  // namespace palvo::battle
