/*
 * Carries a shot along a curve and turns it into a hold when it strikes an enemy. Init must run
 * before SetCurve, since it puts an empty curve in place. Fly follows the curve until OnHit
 * changes the state to ExtraStateB, which then drives the held enemy instead. imageIndex_ is both
 * the picture to draw and the mark that the shot is holding.
 */
#include "game/battle/chara/PimbaShot2Bullet.h"

#include "engine/scene/ObjectConstants.h"
#include "game/battle/BattleBoard.h"
#include "game/battle/BattleKeys.h"
#include "game/battle/BattleUnit.h"
#include "game/battle/chara/CharaMath.h"
#include "game/battle/enemy/Enemy.h"
#include "game/object/GameObjectKeys.h"

namespace palvo::battle {
namespace {

// Indexed by imageIndex_: the flying picture first, the holding one second.
kovolib::TEX_ID gImages[2] = {};
kovolib::MDL_ID gQuad = 0;
// A held enemy barely rises, so it neither falls nor is thrown.
const kovolib::Vec3 kHang(0.0f, 0.01f, 0.0f);

}  // namespace

PimbaShot2Bullet::PimbaShot2Bullet() : BulletBase(kKindLingeringShot, kUpdateKeyPlayerBullet, kDrawKeyPlayerBullet) {}

void PimbaShot2Bullet::LoadResources() {
    kovolib::TextureManager& textures = kovolib::TextureManager::Instance();
    gImages[0] = textures.Load("data/character/pimba/tora_000.bmp");
    gImages[1] = textures.Load("data/character/pimba/tora_001.bmp");
    gQuad = kovolib::RenderManager::Instance().CreateModel2D(32.0f, 32.0f, 0.0f, 1.0f, 0.0f, 1.0f);
}

void PimbaShot2Bullet::Init() {
    BulletBase::Init();
    hitRadius_ = 4.0f;
    imageIndex_ = 0;
    curve_ = kovolib::BezierCurve();
    curve_.SetDuration(kCurveFrames);
    targetKinds_ = kKindEnemy;
    hitEffect_ = 1;
    hitSound_ = 7;
    held_ = kovolib::ObjectHandle<kovolib::Object>();
    targetUnit_ = kovolib::ObjectHandle<BattleUnit>();
}

void PimbaShot2Bullet::SetCurve(const kovolib::Vec3& p0, const kovolib::Vec3& p1, const kovolib::Vec3& p2,
                                const kovolib::Vec3& p3) {
    // Points are added to those already there, so this is meant for one call after each Init; a
    // second call would leave eight points on the curve.
    for (const kovolib::Vec3& p : {p0, p1, p2, p3}) curve_.AddPoint(p);
}

void PimbaShot2Bullet::SetTargetUnit(BattleUnit* unit) { targetUnit_ = kovolib::ObjectHandle<BattleUnit>(unit); }

void PimbaShot2Bullet::Fly() {
    curve_.Advance(1.0f);
    position_ = curve_.GetPoint();
    velocity_ = curve_.GetDirection();
    rotation_ = kovolib::Vec2(velocity_.x, velocity_.y).Angle();  // radians, as the draw reads it
    if (curve_.IsFinished()) Kill();
}

void PimbaShot2Bullet::OnHit(kovolib::Object* other) {
    if (!other || (other->GetKind() & targetKinds_) == 0) return;
    SetState(&PimbaShot2Bullet::ExtraStateB);
    imageIndex_ = 1;
    // The object lives on but takes no further hits, so held_ is not replaced by a second enemy
    // that touches the tiger.
    AddCollisionState(kovolib::kCollisionKilled);
    held_ = kovolib::ObjectHandle<kovolib::Object>(other);
}

void PimbaShot2Bullet::ExtraStateB() {
    // Tested before the held enemy is looked up, so the tiger also goes when that enemy no longer
    // exists.
    if (current::IsSpellSelect() || current::IsSpellRunning()) {
        Kill();
        return;
    }
    auto* held = dynamic_cast<Enemy*>(held_.Get());
    // With the enemy gone, or a struck object that is not an Enemy, the tiger stays as it is and
    // waits for the spell-card check above.
    if (!held) return;
    const BattleUnit* target = targetUnit_.Get();
    // The height is read from the unit the tiger was released at, which need not be the one it
    // struck on the way. Above the ground the held enemy gets 0.01 upward; at y = 0, or with the
    // target gone, it gets no velocity.
    const kovolib::Vec3 hang = target && target->GetPosition().y > 0.0f ? kHang : kovolib::Vec3();
    held->SetVelocity(hang);
    // Both values are written again on each update, so a knockback stored by another hit in
    // between is replaced before it can last.
    held->SetStoredKnockback(hang);
}

void PimbaShot2Bullet::Draw() {
    kovolib::TextureManager::Instance().SetTex(gImages[imageIndex_]);
    const kovolib::Matrix world = ScaleTurnMove(scale_, rotation_, position_);
    kovolib::RenderManager& renderer = kovolib::RenderManager::Instance();
    renderer.SetWorldOrtho(world);
    renderer.DrawModelById(gQuad);
    hitCentre_ = renderer.ProjectOrtho(world, kovolib::Vec3());
}

}  // namespace palvo::battle
