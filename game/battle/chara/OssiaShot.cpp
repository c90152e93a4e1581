#include "game/battle/chara/OssiaShot.h"

#include "effects/EffectPlayer.h"
#include "game/battle/chara/CharaMath.h"

namespace palvo::battle {
namespace {

constexpr const char* kEffect = "eff_ossia_shot_00";
constexpr float kPi = 3.14159265f;

}  // namespace

void OssiaShot::LoadResources() { kovolib::EffectPlayer::Instance().Preload(kEffect); }

void OssiaShot::Init() {
    InitEffectShot(kEffect, 1, 7);
    speed_ = 2.0f;
}

void OssiaShot::AlignToFlight() {
    const float a = kovolib::Vec2(velocity_.x, velocity_.y).Angle();
    PlaceEffect(a + kPi);
    rotation_ = a * kRadToDeg;
}

}  // namespace palvo::battle
