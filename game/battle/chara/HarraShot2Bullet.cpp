/*
 * Replaces the straight flight with a curve: Init creates the path, so points can be added only
 * after it, and Fly then carries the sickle along.
 */
#include "game/battle/chara/HarraShot2Bullet.h"

namespace palvo::battle {

void HarraShot2Bullet::Init() {
    HarraShot1Bullet::Init();
    hitRadius_ = 64.0f;
    path_ = std::make_unique<kovolib::BezierCurve>();
    path_->SetDuration(static_cast<float>(kPathFrames));
}

void HarraShot2Bullet::OnRemove() { path_.reset(); }

void HarraShot2Bullet::AddPathPoint(const kovolib::Vec3& p) {
    if (path_) path_->AddPoint(p);
}

void HarraShot2Bullet::Fly() {
    if (!path_) return;
    path_->Advance(1.0f);
    if (!path_->IsFinished()) position_ = path_->GetPoint();
}

// A missing path counts as finished, so Harra never waits on it.
bool HarraShot2Bullet::HasComeBack() const { return !path_ || path_->IsFinished(); }

}  // namespace palvo::battle
