// The party member's set-up, its attack table and the start of its steps, the requests of the controller
// (defend, finish, dodge), its hits on the enemies and its hit tests.
#include "game/battle/party/Player.h"

#include "effects/BMManager.h"
#include "effects/EffectPlayer.h"
#include "engine/base/Random.h"
#include "engine/scene/CollisionList.h"
#include "game/Buttons.h"
#include "game/SystemHub.h"
#include "game/battle/BattleBoard.h"
#include "game/battle/BattleField.h"
#include "game/battle/BattleKeys.h"
#include "game/battle/BattleState.h"
#include "game/battle/party/OptionUnitBase.h"
#include "game/data/ItemDatabase.h"
#include "game/data/WeaponItem.h"
#include "game/object/BulletBase.h"
#include "game/object/EffectLauncher.h"

namespace palvo::battle {
namespace {

constexpr int32_t kMotionAttack = 4;  // ATTACK01..03
constexpr int32_t kMotionShot = 7;    // SHOT01..03
constexpr int32_t kBackRowSlot = 3;
constexpr int32_t kCardlessSpellFrames = 120;  // how long a member without a card of her own stands through one
constexpr EFFECT_ID kEffectSpellHit = 1;
constexpr EFFECT_ID kEffectGuardedHit = 9;
// Within this distance of a dodging member's centre a shot grazes it; within kDodgeBodyRadius it hits.
constexpr float kGrazeRadius = 20.0f;
constexpr float kDodgeBodyRadius = 5.0f;
// A shot more than this far in depth from a bracing member passes it by.
constexpr float kBraceDepthSquared = 900.0f;

// Which of the three steps A, B, C each attack order puts first, second and third.
constexpr int32_t kAttackOrders[6][3] = {{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}};

const char* const kHitPointEffect = "eff_zako_shot";

bool CirclesOverlap(float dx, float dy, float r1, float r2) { return dx * dx + dy * dy < (r1 + r2) * (r1 + r2); }

const WeaponItem* FindWeapon(int32_t id) {
    return dynamic_cast<const WeaponItem*>(ItemDatabase::Instance().Find(id));
}

}  // namespace

Player::Player() : BattleUnit(kKindPlayerUnit, kUpdateKeyPlayerUnit, kDrawKeyPlayerUnit) {}

void Player::Init() {
    // 1. The fields of every battle unit (state idle), the attack's parameters and the member's own.
    ResetBattleFields(10);
    fullPower_ = false;
    spellAura_.Reset();
    hitEffect_ = 0;
    moveSpeed_ = 8.0f;
    returnStep_.Clear();
    returnFrames_ = 0;
    hitLanded_ = false;
    currentStep_ = 0;

    // 2. Placement, facing the enemies.
    SetFacingLeft(true);
    optionUnit_.Reset();
    UpdateDrawPosition();

    // 3. No steps yet.
    attackSubState_.Set(&Player::AttackUpdateA);
    for (AttackStepOf<Player>& step : steps_) step = AttackStepOf<Player>();

    // 4. Enemy shots, enemies and the field.
    SetCollisionParams(kPlayerHitMask, kCollisionKeyPlayer);
    kovolib::CollisionList::Instance().Add(this);

    // 5. The marker of the member's body shown while dodging slowly.
    ReleaseHitPointEffect();
    hitPointEffect_ = kovolib::EffectPlayer::Instance().CreateUnmanaged(kHitPointEffect);

    // 6. The character's own.
    InitCharacter();

    // 7. The trail starts at the member.
    for (int32_t i = 0; i < kTrailLength; ++i) {
        trailPositions_[i] = position_;
        trailModels_[i] = GetMotionModelId();
        trailImages_[i] = GetFrameTexId();
    }
    slow_ = false;
    trailVisible_ = false;
}

void Player::OnRemove() { ReleaseHitPointEffect(); }

void Player::ReleaseHitPointEffect() {
    if (!hitPointEffect_) return;
    if (kovolib::BMManager* manager = kovolib::EffectPlayer::Instance().GetManager())
        manager->DestroyEffect(hitPointEffect_);
    hitPointEffect_ = nullptr;
}

void Player::Kill() {
    if (OptionUnitBase* option = GetOptionUnit()) option->Kill();
    Unit::Kill();
}

// ---- the attack table ----

void Player::BuildAttackTable() {
    AttackStepOf<Player> abc[3];
    switch (GetStatusRecord().attackType) {
        case kAttacker:
            abc[0] = {&Player::AttackBeginA, &Player::AttackUpdateA, kMotionAttack};
            abc[1] = {&Player::AttackBeginB, &Player::AttackUpdateB, kMotionAttack + 1};
            abc[2] = {&Player::AttackBeginC, &Player::AttackUpdateC, kMotionAttack + 2};
            break;
        case kShooter:
            abc[0] = {&Player::ShotBeginA, &Player::ShotUpdateA, kMotionShot};
            abc[1] = {&Player::ShotBeginB, &Player::ShotUpdateB, kMotionShot + 1};
            abc[2] = {&Player::ShotBeginC, &Player::ShotUpdateC, kMotionShot + 2};
            break;
        default:
            break;  // three empty steps
    }
    const int32_t order = GetStatusRecord().attackOrder;
    if (order < 0 || order >= 6) return;  // the steps stay as Init left them
    for (int32_t i = 0; i < 3; ++i) steps_[i] = abc[kAttackOrders[order][i]];
}

void Player::ApplyStepNumbers(const StepNumbers& n) {
    damageMultiplier_ = n.damageMultiplier;
    gaugeGain_ = n.gaugeGain;
    launch_ = n.launch;
    if (n.hitPauseFrames >= 0) hitPauseFrames_ = n.hitPauseFrames;
    if (n.hitEffect >= 0) hitEffect_ = n.hitEffect;
    if (n.hitSound >= 0) hitSound_ = n.hitSound;
    if (n.setsKnockback) knockback_ = n.knockback;
    if (n.reach >= 0.0f) reach_ = n.reach;
}

bool Player::StartAttack(bool first, BattleUnit* target, int32_t slot) {
    if (!HasAttacksLeft()) return false;
    // A back-row Attacker cannot reach past a filled front slot.
    if (slot == kBackRowSlot && GetStatusRecord().attackType == kAttacker) {
        const BattleUnit* front = current::GetPartyUnit(0);
        if (front && !front->IsEmptySlot()) {
            SystemHub::Instance().PlaySe(kSeBuzzer);
            return false;
        }
    }
    if (!((first && IsInState(&BattleUnit::StateIdle)) || IsInState(&BattleUnit::StateAttackFinished))) return false;

    SetTarget(target);
    if (target) SetFacingLeft(target->GetPosition().x < position_.x);
    ++attacksUsed_;
    if (GetSpellCardIndex() >= 0) spellFlag_ = true;
    stateFrames_ = 0;

    // A record may allow more attacks than there are steps: the last step repeats.
    currentStep_ = attacksUsed_ - 1 < 3 ? attacksUsed_ - 1 : 2;
    const AttackStepOf<Player>& step = steps_[currentStep_];
    if (GetStatusRecord().attackType != kAttacker || IsTargetInReach()) {
        SetState(&BattleUnit::StateAttacking);
        if (OptionUnitBase* option = GetOptionUnit()) option->Attack(GetStatusRecord().powerGauge, target);
        attackSubState_ = step.begin;
        attackSubState_.Invoke(this);
        attackSubState_ = step.update;
        RestartMotion(step.motion);
    } else {
        SetState(&BattleUnit::StateRunIn);
        RestartMotion(kMotionDash);
    }
    return true;
}

bool Player::IsTargetInReach() const {
    const BattleUnit* target = GetTarget();
    if (!target) return false;
    kovolib::Vec3 own, theirs;
    GetCenter(own);
    target->GetCenter(theirs);
    const float dx = own.x - theirs.x;
    const float halfWidth = target->GetMotionRecord().halfWidth;
    // How far the target's body reaches out in front of its centre line, on the side it faces.
    float w = 0.0f;
    const HitRect* rects = target->GetBodyRects();
    for (int32_t i = 0; i < target->GetBodyRectCount(); ++i) {
        const float extent = target->IsFacingLeft() ? rects[i].x2 - halfWidth : halfWidth - rects[i].x1;
        if (extent > w) w = extent;
    }
    if (w <= 0.0f) w = halfWidth / 2.0f;
    const float r = reach_ + w;
    return r * r >= dx * dx;
}

kovolib::Vec3 Player::StepBackVelocity(int32_t slot) {
    switch (slot) {
        case 0:
            return {3.0f, 0.0f, 0.0f};
        case 1:
            return {3.0f, 0.0f, 1.0f};
        case 2:
            return {3.0f, 0.0f, -1.0f};
        default:
            return {};
    }
}

// ---- the controller's requests ----

void Player::SetHome(const kovolib::Vec3& point) {
    BattleUnit::SetHome(point);
    if (OptionUnitBase* option = GetOptionUnit()) option->PlaceAtOwner(GetStatusRecord().powerGauge);
}

void Player::BeginDefend() {
    SetState(&BattleUnit::StateBrace);
    stateFrames_ = 0;
}

void Player::FinishAction() {
    RemoveCollisionState(kCollisionPaused);
    if (IsNearHome()) {
        ChangeState(&BattleUnit::StateIdle, kMotionIdle);
    } else {
        ChangeState(&BattleUnit::StateBeginReturn, kMotionBack);
        SetFacingLeft(false);
    }
}

void Player::PrepareDodge() {
    ChangeState(&BattleUnit::StateDodge, kMotionFloat);
    velocity_.Clear();
    position_.z = 0.0f;  // the dodge happens in the plane z = 0
}

void Player::EndDodge() {
    SetState(&BattleUnit::StateFlyHome);
    stateFrames_ = 0;
    velocity_ = FlyHomeVelocity();
    slow_ = false;
}

// ---- hits on the enemies ----

bool Player::HitTarget(bool launch) {
    BattleUnit* target = GetTarget();
    if (!target) return false;
    kovolib::Vec3 centre;
    EffectLauncher::Instance().PlayEffect(kEffectSpellHit, target->GetCenter(centre));
    SystemHub::Instance().PlaySe(hitSound_);
    target->TakeDamage(this, launch);
    return true;
}

void Player::HitAllOpponents(bool launch) {
    for (int32_t i = 0; i < kEnemySlots; ++i) {
        BattleUnit* enemy = current::GetEnemy(i);
        if (!enemy || enemy->IsEmptySlot()) continue;
        kovolib::Vec3 centre;
        EffectLauncher::Instance().PlayEffect(kEffectSpellHit, enemy->GetCenter(centre));
        enemy->TakeDamage(this, launch);
    }
    SystemHub::Instance().PlaySe(hitSound_);
}

void Player::PlayHitFeedback(bool guarded) {
    if (const BattleUnit* target = GetTarget()) {
        kovolib::Vec3 centre;
        target->GetCenter(centre);
        // An id of 27 or more means no effect; the launcher refuses any other id outside the table.
        if (guarded) {
            EffectLauncher::Instance().PlayEffect(kEffectGuardedHit, centre);
        } else if (hitEffect_ < kEffectIdCount) {
            EffectLauncher::Instance().PlayEffect(hitEffect_, centre);
        }
    }
    SystemHub::Instance().PlaySe(hitSound_);
    hitLanded_ = true;
}

// ---- the spell card's weapon ----

int32_t Player::GetSpellCardIndex() const {
    const WeaponItem* weapon = FindWeapon(GetStatusRecord().weapon);
    return weapon ? weapon->GetSpellCard() : -1;
}

uint32_t Player::RollStatusMask() {
    const WeaponItem* weapon = FindWeapon(GetStatusRecord().weapon);
    const uint32_t mask = weapon ? weapon->GetStatusMask() : 0;
    uint32_t kept = 0;
    // One draw per set bit, in id order, so that a replay draws the same numbers.
    for (int32_t i = 0; i < kStatusCount; ++i)
        if ((mask & (1u << i)) && kovolib::RandomInt(100) <= 20) kept |= 1u << i;
    return kept;
}

int32_t Player::GetStatusTurns() const {
    const WeaponItem* weapon = FindWeapon(GetStatusRecord().weapon);
    return weapon ? weapon->GetStatusTurns() : 0;
}

void Player::CarryEffect(kovolib::BMEffectHandle& effect) const {
    if (!effect) return;
    if (effect.IsFinished()) {
        effect.Reset();
        return;
    }
    if (!IsFacingLeft()) effect.Scale({-1.0f, 1.0f, 1.0f});
    effect.Translate(position_);
    effect.ApplyTransform();
}

void Player::EndSpellCard() {
    ChangeState(&BattleUnit::StateIdle, kMotionIdle);
    knockback_.Clear();
    if (BattleField* field = current::GetBattleField()) field->EndDarken();
    spellFlag_ = false;
}

void Player::StandThroughCard() {
    if (stateFrames_ < kCardlessSpellFrames) return;
    ChangeState(&BattleUnit::StateIdle, kMotionIdle);
    spellFlag_ = false;
}

bool Player::CanCastSpell() const {
    return spellFlag_ && GetStatusRecord().powerGauge >= kSpellPower && GetSpellCardIndex() >= 0;
}

bool Player::IsSpellReady() const { return CanCastSpell(); }

OptionUnitBase* Player::GetOptionUnit() const { return optionUnit_.Get(); }

// ---- hit tests ----

bool Player::HitTest(kovolib::Object* other) {
    const uint32_t kind = other->GetKind();
    if (kind & kKindField) return false;
    if (kind & kKindEnemyBullet) {
        auto* shot = static_cast<palvo::BulletBase*>(other);
        if (IsInState(&BattleUnit::StateDefeat)) return false;
        if (IsInState(&BattleUnit::StateBrace) || IsInState(&BattleUnit::StateHitStun)) {
            if (shot->HasOwnHitTest()) return shot->HitTest(this);
            const float dz = shot->GetPosition().z - position_.z;
            if (dz * dz > kBraceDepthSquared) return false;
            const kovolib::Vec2& c = shot->GetHitCentre();
            const float r = shot->GetHitRadius();
            return BodyHitsRect({c.x - r, c.y + r, c.x + r, c.y - r}, nullptr);
        }
        if (IsInState(&BattleUnit::StateDodge)) {
            kovolib::Vec3 centre;
            GetCenter(centre);
            const float dx = shot->GetPosition().x - centre.x;
            const float dy = shot->GetPosition().y - centre.y;
            const float r = shot->GetHitRadius();
            if (!CirclesOverlap(dx, dy, kGrazeRadius, r)) return false;
            // A shot counts one graze however many frames it stays close.
            if (!shot->IsGrazed()) {
                shot->SetGrazed();
                BattleState::Instance().AddGraze();
            }
            return CirclesOverlap(dx, dy, kDodgeBodyRadius, r);
        }
        return false;
    }
    if (kind & kKindEnemy) {
        const BattleUnit* target = GetTarget();
        return target && static_cast<const kovolib::Object*>(target) == other && AttackHitsUnit(target);
    }
    return false;
}

}  // namespace palvo::battle
