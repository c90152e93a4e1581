// The melee box: its start delay, its life once active, the rectangle around its screen point, and the one
// enemy it may hit.
#include "game/battle/party/PlayerAttackCollide.h"

#include "engine/render/RenderManager.h"
#include "engine/scene/CollisionList.h"
#include "engine/scene/ObjectConstants.h"
#include "game/battle/BattleKeys.h"
#include "game/battle/BattleUnit.h"

namespace palvo::battle {
namespace {

// Not tested while the start delay runs.
constexpr uint32_t kCollisionWaiting = 0x10;

}  // namespace

PlayerAttackCollide::PlayerAttackCollide()
    : Object(kKindPlayerAttack, kUpdateKeyPlayerBullet, kovolib::kDrawKeyNone) {}

// Setters must run after this, since it zeroes the delay, lifetime and offsets and drops the
// target.
void PlayerAttackCollide::Init() {
    rehitInterval_ = 0;
    rehitCountdown_ = 0;
    startDelay_ = 0;
    lifetime_ = 0;
    for (float& o : offsets_) o = 0.0f;
    screenRect_ = kovolib::Rect(0.0f, 0.0f, 0.0f, 0.0f);
    target_.Reset();
    SetCollisionParams(kKindEnemy, kCollisionKeyPlayer);
    kovolib::CollisionList::Instance().Add(this);
}

// Pass a nonzero delay: Update clears the waiting bit only when it counts one down.
void PlayerAttackCollide::SetStartDelay(int32_t frames) {
    startDelay_ = frames;
    AddCollisionState(kCollisionWaiting);
}

void PlayerAttackCollide::SetLifetime(int32_t frames) { lifetime_ = frames; }

void PlayerAttackCollide::SetOffsets(float a, float b, float c, float d) {
    offsets_[0] = a;
    offsets_[1] = b;
    offsets_[2] = c;
    offsets_[3] = d;
}

void PlayerAttackCollide::SetTarget(BattleUnit* unit) { target_ = unit; }

void PlayerAttackCollide::Update() {
    if (startDelay_ != 0) {
        // The update that ends the delay falls through, so the rectangle is fresh and that update
        // already uses up a frame of life. With delay 3 and lifetime 5, updates 1 and 2 return
        // here, 3 activates the box and 7 kills it.
        if (--startDelay_ > 0) return;
        RemoveCollisionState(kCollisionWaiting);
    }
    if (rehitCountdown_ != 0 && --rehitCountdown_ <= 0) {
        rehitCountdown_ = 0;
        RemoveCollisionState(kCollisionPaused);
    }
    if (lifetime_ != 0 && --lifetime_ <= 0) {
        lifetime_ = 0;
        Kill();
    }
    hitCentre_ = kovolib::RenderManager::Instance().ProjectPerspective(
        kovolib::MatrixTranslation(position_.x, position_.y, position_.z), kovolib::Vec3());
    // With the centre at (100, 200) and offsets -10, 20, 30, 40, this gives left 90, top 240,
    // right 130, bottom 180.
    screenRect_ = kovolib::Rect(hitCentre_.x + offsets_[0], hitCentre_.y + offsets_[3], hitCentre_.x + offsets_[2],
                                hitCentre_.y - offsets_[1]);
}

bool PlayerAttackCollide::HitTest(kovolib::Object* other) {
    if ((other->GetKind() & kKindEnemy) == 0) return false;
    BattleUnit* target = target_.Get();
    // Without a target the box hits nothing; other enemies inside the rectangle are ignored.
    return target && static_cast<kovolib::Object*>(target) == other && target->BodyHitsRect(screenRect_, nullptr);
}

void PlayerAttackCollide::OnHit(kovolib::Object* other) {
    if ((other->GetKind() & kKindEnemy) == 0) return;
    AddCollisionState(kCollisionPaused);
    // The interval stays 0 after Init, so the countdown never starts and the pause set here
    // outlasts the hit: one blow per box.
    rehitCountdown_ = rehitInterval_;
}

}  // namespace palvo::battle
