// The enemies' common shot: its look and hit set by kind, its flight with the optional homing turn, and its end
// off the screen, out of depth or at 120 frames.
#include "game/battle/enemy/EnemyGeneralBullet.h"

#include "effects/EffectPlayer.h"
#include "engine/base/SystemLog.h"
#include "engine/render/RenderManager.h"
#include "engine/scene/ObjectConstants.h"
#include "engine/scene/ObjectManager.h"
#include "game/battle/OwnedEffect.h"
#include "game/battle/chara/CharaFrames.h"

namespace palvo::battle {
namespace {

struct KindRow {
    const char* effect;
    EFFECT_ID hitEffect;
    int32_t hitSound;
    float damageMultiplier;  // 0: the shot's own (1.0)
    float hitRadius;
};
constexpr KindRow kKindRows[EnemyGeneralBullet::kKinds] = {
    {"eff_zako_shot", 4, 7, 0.0f, 5.0f},
    {"eff_shot_kunai", 1, 21, 1.3f, 5.0f},
    {"eff_shot_oodama", 4, 7, 1.5f, 15.0f},
    {"eff_shot_kusabi", 1, 21, 1.2f, 5.0f},
};

// A shot stays out of the hit tests until its first draw has put its hit centre on its screen point.
constexpr uint32_t kCollisionNotDrawn = 0x10;
// Fast shots take the speed factor each frame; slow ones are left alone.
constexpr float kSpeedFactorFrom = 3.0f;

}  // namespace

EnemyGeneralBullet::EnemyGeneralBullet() : BulletBase(kKindEnemyBullet, kUpdateKeyEnemyBullet, kDrawKeyEnemyBullet) {}

void EnemyGeneralBullet::LoadResources() {
    for (const KindRow& row : kKindRows) kovolib::EffectPlayer::Instance().Preload(row.effect);
}

void EnemyGeneralBullet::ReservePool() { kovolib::ObjectManager::Instance().Reserve<EnemyGeneralBullet>(kPoolSize); }

EnemyGeneralBullet* EnemyGeneralBullet::Launch(kovolib::Object* owner, int32_t kind, const kovolib::Vec3& at,
                                               const kovolib::Vec3& velocity) {
    auto* shot = kovolib::ObjectManager::Instance().Create<EnemyGeneralBullet>(owner);
    if (!shot) return nullptr;
    shot->SetKind(kind);
    shot->SetPosition(at);
    shot->SetVelocity(velocity);
    return shot;
}

void EnemyGeneralBullet::Init() {
    BulletBase::Init();
    if (kovolib::Object* owner = GetOwner()) position_.y += owner->GetHitRadius();
    hitRadius_ = 5.0f;
    speed_ = 1.0f;
    aimDelay_ = 0;
    kind_ = 0;
    targetKinds_ = kKindPlayerUnit;
    hitEffect_ = kKindRows[0].hitEffect;
    hitSound_ = kKindRows[0].hitSound;
    // A point inside the screen, so the off-screen test of the first update keeps the shot.
    hitCentre_ = kovolib::Vec2(100.0f, 100.0f);
    AddCollisionState(kCollisionNotDrawn);
}

void EnemyGeneralBullet::OnRemove() {
    DestroyOwnedEffect(effect_);
}

void EnemyGeneralBullet::SetKind(int32_t kind) {
    // A second call lets the first effect go rather than losing it.
    OnRemove();
    if (kind < 0 || kind >= kKinds) {
        kovolib::SystemLog::Instance().Printf("###Error::EnemyGeneralBullet::SetKind kind %d", static_cast<int>(kind));
        Kill();
        return;
    }
    const KindRow& row = kKindRows[kind];
    kind_ = kind;
    hitEffect_ = row.hitEffect;
    hitSound_ = row.hitSound;
    if (row.damageMultiplier > 0.0f) damageMultiplier_ = row.damageMultiplier;
    hitRadius_ = row.hitRadius;
    effect_ = kovolib::EffectPlayer::Instance().CreateUnmanaged(row.effect);
    if (!effect_) {
        // A shot without its look would fly unseen: it goes.
        kovolib::SystemLog::Instance().Printf("###Error::EnemyGeneralBullet::SetKind effect %s", row.effect);
        Kill();
    }
}

void EnemyGeneralBullet::SetColor(float r, float g, float b, float a) {
    if (effect_) effect_->SetColor(r, g, b, a);
}

void EnemyGeneralBullet::SetAimDelay(int32_t frames) { aimDelay_ = frames; }

void EnemyGeneralBullet::Update() {
    BulletBase::Update();
    StepOwnedEffect(effect_);
}

void EnemyGeneralBullet::Fly() {
    if (velocity_.Length() > kSpeedFactorFrom) velocity_.Scale(speed_);
    position_ += velocity_;

    AlignOwnedEffect(effect_, scale_, velocity_, position_);

    if (aimDelay_ != 0 && --aimDelay_ <= 0) {
        // One turn toward the target point at the same speed; the shot's life starts again. The delay is spent,
        // so a delay set below 1 turns once too instead of renewing the shot's life every frame.
        aimDelay_ = 0;
        age_ = 0;
        velocity_ = (target_ - position_).Normalized() * velocity_.Length();
    }

    if (IsShotOffField(hitCentre_, position_, age_)) Kill();
}

void EnemyGeneralBullet::Draw() {
    DrawOwnedEffect(effect_);
    hitCentre_ = kovolib::RenderManager::Instance().ProjectPerspective(GetWorld(), kovolib::Vec3());
    RemoveCollisionState(kCollisionNotDrawn);
}

void EnemyGeneralBullet::OnHit(kovolib::Object*) {
    AddCollisionState(kovolib::kCollisionKilled);
    // The knife flies on through the member until it leaves the screen or its time runs out.
    if (kind_ != 1) SetState(&BulletBase::Vanish);
}

}  // namespace palvo::battle
