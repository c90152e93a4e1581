// The beam: its growth one segment per frame, the hold and the fade-out, the screen boxes of its segments, and
// its own hit test with a pause between hits and a limited number of them.
#include "game/battle/BulletLaser.h"

#include "engine/render/RenderManager.h"
#include "engine/render/TextureManager.h"
#include "engine/scene/ObjectConstants.h"
#include "game/SystemHub.h"
#include "game/battle/BattleKeys.h"
#include "game/object/EffectLauncher.h"
#include "game/object/Unit.h"

namespace palvo::battle {
namespace {

// A beam stops growing once its tip is this far off the field to either side.
constexpr float kBeamReach = 1500.0f;

// A segment pointing along the direction at the point.
BeamSegment SegmentAt(const kovolib::Vec3& at, const kovolib::Vec3& direction) {
    BeamSegment s;
    s.position = at;
    s.yaw = kovolib::Vec2(direction.z, -direction.x).Angle();
    s.roll = kovolib::Vec2(direction.x, direction.y).Angle();
    s.alpha = 1.0f;
    return s;
}

}  // namespace

BulletLaser::BulletLaser(uint32_t kind, uint32_t updateKey, uint32_t drawKey) : BulletBase(kind, updateKey, drawKey) {}

void BulletLaser::Init() {
    BulletBase::Init();
    segmentCount_ = 0;
    hitCountdown_ = 0;
    hitInterval_ = 10;
    hitsLeft_ = 5;
    spareFlag_ = 1;  // the enemies and members hand this shot its own hit test
}

void BulletLaser::AddSegment() {
    velocity_ = velocity_.Normalized();
    if (segmentCount_ >= kMaxBeamSegments) return;
    BeamSegment& s = segments_[segmentCount_++];
    s = SegmentAt(position_, velocity_);
    UpdateSegmentRect(s);
}

void BulletLaser::SetCharacterBeam(uint32_t targetKinds) {
    halfSize_ = kovolib::Vec2(20.0f, 10.0f);
    speed_ = 40.0f;
    hitEffect_ = 6;
    targetKinds_ = targetKinds;
    hitSound_ = 7;
    hitInterval_ = 10;
    hitsLeft_ = 5;
}

void BulletLaser::Close() {
    SetState(&BulletBase::ExtraStateB);
    AddCollisionState(kovolib::kCollisionKilled);
    age_ = 0;
}

void BulletLaser::StepHitPause() {
    if ((GetCollisionState() & kCollisionPaused) == 0) return;
    if (--hitCountdown_ > 0) return;
    if (--hitsLeft_ <= 0) {
        AddCollisionState(kovolib::kCollisionKilled);  // its hits are spent
        return;
    }
    RemoveCollisionState(kCollisionPaused);
    hitCountdown_ = hitInterval_;
}

void BulletLaser::Fly() {
    StepHitPause();
    if (segmentCount_ < kMaxBeamSegments) {
        const BeamSegment s = SegmentAt(position_ + velocity_ * speed_, velocity_);
        segments_[segmentCount_++] = s;
        position_ = s.position;
    }
    // A beam that cannot reach the far side (no speed, or along y or z) holds at its segment limit.
    if (position_.x >= kBeamReach || position_.x <= -kBeamReach || segmentCount_ >= kMaxBeamSegments) {
        SetState(&BulletBase::ExtraStateA);
        age_ = 0;
    }
}

void BulletLaser::ExtraStateA() { StepHitPause(); }

void BulletLaser::ExtraStateB() {
    for (int32_t i = 0; i < segmentCount_; ++i) {
        BeamSegment& s = segments_[i];
        s.alpha -= 0.1f;  // ten frames to 0
        if (s.alpha <= 0.0f) {
            Kill();
            return;
        }
    }
}

void BulletLaser::UpdateSegmentRect(BeamSegment& s) const {
    const kovolib::Matrix m = kovolib::MatrixMultiply(kovolib::MatrixScaling(scale_.x, scale_.y, scale_.z),
                                                      kovolib::MatrixTranslation(s.position.x, s.position.y,
                                                                                 s.position.z));
    const kovolib::RenderManager& renderer = kovolib::RenderManager::Instance();
    // Screen pixels grow downward: the corner below the beam's middle gives the larger y, the box's top.
    const kovolib::Vec2 lower = renderer.ProjectPerspective(m, kovolib::Vec3(-halfSize_.x, -halfSize_.y, 0.0f));
    const kovolib::Vec2 upper = renderer.ProjectPerspective(m, kovolib::Vec3(halfSize_.x, halfSize_.y, 0.0f));
    s.rect = kovolib::Rect(lower.x, lower.y, upper.x, upper.y);
}

void BulletLaser::Update() {
    ++age_;
    state_.Invoke(this);
    for (int32_t i = 0; i < segmentCount_; ++i) UpdateSegmentRect(segments_[i]);
}

bool BulletLaser::HitTest(kovolib::Object* other) {
    if ((other->GetKind() & targetKinds_) == 0) return false;
    // The target kinds are units (party members or enemies).
    const auto* unit = static_cast<const palvo::Unit*>(other);
    for (int32_t i = 0; i < segmentCount_; ++i) {
        if (!unit->BodyHitsRect(segments_[i].rect, nullptr)) continue;
        AddCollisionState(kCollisionPaused);
        hitCountdown_ = hitInterval_;
        hitSegment_ = segments_[i];
        return true;
    }
    return false;
}

void BulletLaser::PlayHitEffect(bool guarded) {
    if (guarded) {
        EffectLauncher::Instance().PlayEffect(kEffectGuardedShotHit, hitSegment_.position);
        return;
    }
    EffectLauncher::Instance().PlayEffect(hitEffect_, hitSegment_.position);
    SystemHub::Instance().PlaySe(hitSound_);
}

void BulletLaser::Draw() {
    kovolib::TextureManager::Instance().SetTex(image_);
    kovolib::RenderManager& renderer = kovolib::RenderManager::Instance();
    for (int32_t i = 0; i < segmentCount_; ++i) {
        const BeamSegment& s = segments_[i];
        kovolib::Matrix world = kovolib::MatrixScaling(scale_.x, scale_.y, scale_.y);
        world = kovolib::MatrixMultiply(world, kovolib::MatrixRotationY(s.yaw));
        world = kovolib::MatrixMultiply(world, kovolib::MatrixRotationZ(s.roll));
        world = kovolib::MatrixMultiply(world, kovolib::MatrixTranslation(s.position.x, s.position.y, s.position.z));
        renderer.SetWorld3D(world);
        renderer.DrawModelAlpha(model_, s.alpha);
    }
}

}  // namespace palvo::battle
