// The enemy's own states: idle, attacking and its end, the hit reactions, the ways home, the spell card's
// start and run, and the defeat fade that pays the enemy's rewards.
#include "engine/scene/ObjectConstants.h"
#include "engine/scene/ObjectManager.h"
#include "game/SystemHub.h"
#include "game/battle/BattleMath.h"
#include "game/battle/BattleState.h"
#include "game/battle/enemy/Enemy.h"
#include "game/object/ShimmerEffect.h"

namespace palvo::battle {
namespace {

constexpr int32_t kMotionAirRise = 15;   // SP_02
constexpr int32_t kMotionAirFall = 16;   // SP_03
constexpr float kWalkHomeSpeed = 3.0f;
constexpr float kGravity = 0.3f;
constexpr float kGroundFriction = 0.95f;
constexpr int32_t kKnockbackFrames = 5;  // the stored knockback holds the velocity this long
constexpr int32_t kSpellStartFrames = 60;
constexpr int32_t kCaughtHoldCycle = 30; // set to 1, the hold lasts 29 frames
constexpr int32_t kScorePerLevel = 100;
// The haze round an enemy's spell card: strength, fade and turn steps, size, growing frames, held until ended.
constexpr float kShimmerStrength = 0.3f;
constexpr float kShimmerFade = 0.01f;
constexpr float kShimmerTurn = 0.01f;
constexpr float kShimmerSize = 0.75f;
constexpr int32_t kShimmerGrowFrames = 60;
// The enemy and the party units are drawn above the haze until it ends.
constexpr uint32_t kShimmerKinds = kKindEnemy | kKindPlayerUnit;

}  // namespace

void Enemy::StateIdle() { StepIdleMotion(); }

void Enemy::StateAttacking() { attackFunction_.Invoke(this); }

void Enemy::StateAttackFinished() {
    ChangeState(&BattleUnit::StateIdle, kMotionIdle);
    StateIdle();
}

void Enemy::StateHitStun() {
    if (!StepMotionSimple()) return;
    BeginDefend();
    guarding_ = 0;
    LetGoGuardEffect(0.1f);
}

void Enemy::StateAirborne() {
    velocity_.y -= kGravity;
    if (position_.y <= 0.0f) velocity_.x *= kGroundFriction;
    if (velocity_.y < -0.4f) {
        if (position_.y <= 0.0f || GetMotion() == kMotionAirFall) {
            velocity_.y = 0.0f;
            SetMotion(kMotionAirFall);
        } else {
            SetMotion(kMotionAirRise);
        }
    }
    if (stateFrames_ <= kKnockbackFrames) velocity_ = storedKnockback_;
    position_ += velocity_;
    if (position_.y < 0.0f) position_.y = 0.0f;
    StepMotion(true);
}

void Enemy::StateWalkHome() {
    StepMotionSimple();
    // At home already the direction is zero, never NaN, and the walk ends at once.
    velocity_ = VelocityHome(kWalkHomeSpeed);
    position_ += velocity_;
    if (!IsNearHome()) return;
    ChangeState(&BattleUnit::StateIdle, kMotionIdle);
    StateIdle();
    position_ = GetHome();
    velocity_.Clear();
}

void Enemy::StateFlyHome() {
    StepMotionSimple();
    // The controller clears every enemy's velocity when a spell card ends, one frame after the next life set
    // the flight: a flight left without speed takes it up again instead of never arriving.
    if (velocity_ == kovolib::Vec3() && !IsNearHome()) velocity_ = FlyHomeVelocity();
    position_ += velocity_;
    if (!IsNearHome()) return;
    ChangeState(&BattleUnit::StateIdle, kMotionIdle);
    position_ = GetHome();
}

void Enemy::StateSpellStart() {
    if (stateFrames_ <= kSpellStartFrames) {
        // A kind-2 frame left holds the cut-in at its start.
        if (StepMotion(true) == 2) stateFrames_ = 0;
        return;
    }
    if (!StepMotionSimple()) return;
    ChangeState(&BattleUnit::StateSpellAttack, kMotionFloat);
    const StatusRecord& r = GetStatusRecord();
    const int32_t n = r.maxLives - r.lives + 1;
    BattleState::Instance().SetSpellBonus(
        TruncToInt(static_cast<double>(r.GetEnemyWord(kEnemyWordSpellBonus)) * static_cast<double>(n)));
    OnSpellPhase(n);
    SystemHub::Instance().SetCaption("");
    spellAura_.FadeOut(0.1f);
    spellAura_.Reset();

    kovolib::ObjectManager& objects = kovolib::ObjectManager::Instance();
    ShimmerEffect* shimmer = objects.Create<ShimmerEffect>(this);
    spellShimmer_ = shimmer;
    // Without a haze (its pool full) nothing is lifted into the post pass: only the haze's end puts it back.
    if (!shimmer) return;
    shimmer->Start(kShimmerStrength, kShimmerFade, kShimmerTurn, kShimmerSize, kShimmerGrowFrames, 0);
    AddFlags(kovolib::kFlagPostPass);
    objects.AddFlagsByKind(kKindPlayerUnit, kovolib::kFlagPostPass, false);
    shimmer->SetKindMask(kShimmerKinds);
    const MotionRecord& m = GetMotionRecord();
    const kovolib::Vec2 centre = GetFrameOffset();
    shimmer->SetOffset(kovolib::Vec3(IsFacingLeft() ? centre.x - m.halfWidth : m.halfWidth - centre.x,
                                     2.0f * m.halfHeight - centre.y, 0.0f));
}

void Enemy::StateSpellAttack() {
    if (caught_ != 0) {
        caught_ = (caught_ + 1) % kCaughtHoldCycle;
        return;
    }
    spellFunction_.Invoke(this);
}

void Enemy::StateDefeat() {
    // 20 frames to reach 0.
    drawScale_.x -= 0.05f;
    drawScale_.y += 0.02f;
    if (drawScale_.x > 0.0f) return;
    const StatusRecord& r = GetStatusRecord();
    BattleState& state = BattleState::Instance();
    state.AddExp(r.experience);
    state.AddScore(TruncToInt(static_cast<double>(r.level) * kScorePerLevel));
    state.AddMoney(r.GetEnemyWord(kEnemyWordMoney));
    Kill();
    StopTint();
}

}  // namespace palvo::battle
