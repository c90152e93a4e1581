/*
 * Flies in two states: Fly follows path_ and counts the wait down at its end, then hands over to
 * ExtraStateA, where velocity_ first moves the shot.
 */
#include "game/battle/chara/OndraShot1Bullet.h"

#include "effects/EffectPlayer.h"

namespace palvo::battle {
namespace {

constexpr const char* kEffect = "eff_zako_shot";

}  // namespace

OndraShot1Bullet::OndraShot1Bullet() : EnemyEffectShot(kEffect) {}

void OndraShot1Bullet::LoadResources() { kovolib::EffectPlayer::Instance().Preload(kEffect); }

void OndraShot1Bullet::Init() {
    EnemyEffectShot::Init();
    wait_ = 0;
    path_ = kovolib::BezierCurve();
    path_.SetDuration(kPathFrames);
}

void OndraShot1Bullet::OnRemove() {
    EnemyEffectShot::OnRemove();
    path_ = kovolib::BezierCurve();
}

void OndraShot1Bullet::SetPath(const kovolib::Vec3& start, const kovolib::Vec3& bend, const kovolib::Vec3& end) {
    path_ = kovolib::BezierCurve();
    // A fresh curve drops the old points and the duration with them, so the duration is set again.
    path_.SetDuration(kPathFrames);
    path_.AddPoint(start);
    path_.AddPoint(bend);
    path_.AddPoint(end);
}

void OndraShot1Bullet::Fly() {
    path_.Advance(1.0f);
    if (!path_.IsFinished()) {
        position_ = path_.GetPoint();
    } else {
        --wait_;
        scale_.x += 0.1f;
        // Tested after the decrement, so waits of 0 and 1 both end on the first frame at the
        // curve's end. The stretch is undone before the straight flight.
        if (wait_ <= 0) {
            scale_.x = 1.0f;
            age_ = 0;
            SetState(&BulletBase::ExtraStateA);
        }
    }
    PlaceEffect();
}

void OndraShot1Bullet::ExtraStateA() {
    position_ += velocity_;
    PlaceEffect();
    EndIfOffField();
}

}  // namespace palvo::battle
