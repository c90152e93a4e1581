// The enemy's set-up, its attack table and target choice, the damage and statuses of its hits, and the turns
// the controller drives: attacking, bracing, the alive check after the party's attacks, the spell card that
// follows a lost life and the next life after it.
#include "game/battle/enemy/Enemy.h"

#include <cstring>
#include <string>

#include "engine/base/Random.h"
#include "engine/scene/CollisionList.h"
#include "game/SystemHub.h"
#include "game/battle/BattleBoard.h"
#include "game/battle/BattleKeys.h"
#include "game/battle/BattleMath.h"
#include "game/data/StatusId.h"
#include "game/object/BulletBase.h"
#include "game/object/EffectLauncher.h"
#include "game/object/ShimmerEffect.h"
#include "game/widget/GraphicsRegistry.h"

namespace palvo::battle {

using namespace palvo::status;

namespace {

constexpr EFFECT_ID kEffectEnemyCrash = 16;   // "eff_zako_crash_00"
constexpr EFFECT_ID kEffectBossCrash = 17;    // "eff_boss_crash_00"
constexpr EFFECT_ID kEffectSpellPrelude = 26; // "eff_spell_pre_00"
// Below this CHARA_ID an enemy is named or a boss: it goes with the larger explosion.
constexpr int32_t kFirstOrdinaryEnemyId = 20;
constexpr int32_t kShotMotion = 7;           // SHOT01, what every row of the base plays
constexpr int32_t kSpellPortraitPlace = 5;   // the portrait that rises and fades out by itself

}  // namespace

Enemy::Enemy() : BattleUnit(kKindEnemy, kUpdateKeyEnemy, kDrawKeyEnemy) {}

void Enemy::Init() {
    ResetBattleFields(0);
    statusBits_ = 0;
    statusTurns_ = 0;
    guarding_ = 0;
    guardEffect_.Reset();
    guardEffectShown_ = false;
    caught_ = 0;
    storedKnockback_.Clear();
    UpdateDrawPosition();
    SetFacingLeft(false);

    attackFunction_.Set(&Enemy::AttackUpdate1);
    spellFunction_.Set(&Enemy::SpellStep1);

    SetCollisionParams(kEnemyHitMask, kCollisionKeyEnemy);
    kovolib::CollisionList::Instance().Add(this);
    InitCharacter();
}

void Enemy::BuildAttackTable() {
    for (Row& row : attackTable_) {
        row.begin.Set(&Enemy::AttackBegin1);
        row.update.Set(&Enemy::AttackUpdate1);
        row.motion = kShotMotion;
    }
}

int32_t Enemy::ChooseTarget(bool noAttack) {
    const int32_t slot = PickPartyTarget(true);
    if (!noAttack) StartAttackRow(static_cast<int32_t>(kovolib::RandomInt(kAttackRows)));
    return slot;
}

int32_t Enemy::PickPartyTarget(bool slotThreeRule) {
    const auto isEmpty = [](int32_t slot) {
        const BattleUnit* unit = current::GetPartyUnit(slot);
        return !unit || unit->IsEmptySlot();
    };
    int32_t slot = static_cast<int32_t>(kovolib::RandomInt(kPartySlots));
    // At most one round: with no member left the search would never end.
    int32_t steps = 0;
    while (isEmpty(slot) && steps < kPartySlots) {
        slot = (slot + 1) % kPartySlots;
        ++steps;
    }
    if (steps == kPartySlots) {
        SetTarget(nullptr);
        return 0;
    }
    // Slot 3 gives its share to slot 0 while the heroine's slot is filled.
    if (slotThreeRule && slot == kPartySlots - 1 && !isEmpty(0)) slot = 0;
    SetTarget(current::GetPartyUnit(slot));
    return slot;
}

void Enemy::StartAttackRow(int32_t row) {
    const Row& r = attackTable_[row];
    attackFunction_ = r.begin;
    attackFunction_.Invoke(this);
    attackFunction_ = r.update;
    SetMotion(r.motion);
}

int32_t Enemy::ComputeDamage(int32_t defence, bool, float multiplier) {
    const StatusRecord& r = GetStatusRecord();
    int32_t a = r.attack;
    // The factor is a float, each step stored as one; the products are formed in double.
    float m = 1.0f;
    if (r.status[DRUNK] != 0) m = static_cast<float>(m + 0.3);
    if (r.status[BLESS] != 0) {
        a = TruncToInt(a * 1.1);
    } else if (r.status[CURSE] != 0) {
        a = TruncToInt(a * 0.9);
    }
    if (r.status[FROST] != 0) m = static_cast<float>(m - 0.1);
    if (r.status[MAGIC_UP] != 0) {
        m = static_cast<float>(m + 0.15);
    } else if (r.status[MAGIC_DOWN] != 0) {
        m = static_cast<float>(m - 0.15);
    }
    const int64_t p = TruncToInt(static_cast<double>(a) * static_cast<double>(m));
    // The square in 64 bits (attacks above 46340 would overflow 32) over a defence of at least 1.
    const int64_t q = p * p / (defence > 1 ? defence : 1);
    const int32_t d = TruncToInt(static_cast<double>(q) * static_cast<double>(damageMultiplier_) *
                                 static_cast<double>(multiplier));
    if (d <= 0) return 0;
    int32_t s = TruncToInt(d * 0.1);
    if (s <= 10) s = 10;
    const int64_t spread = static_cast<int64_t>(d) + kovolib::CRand() % s - s / 2;
    return spread > 0 ? TruncToInt(static_cast<double>(spread)) : 0;
}

uint32_t Enemy::RollStatusMask() {
    if (statusBits_ == 0) return 0;
    uint32_t mask = 0;
    for (int32_t i = 0; i < kStatusCount; ++i)
        if ((statusBits_ >> i & 1u) && kovolib::RandomInt(100) <= 10) mask |= 1u << i;
    return mask;
}

void Enemy::LetGoGuardEffect(float step) {
    if (!guardEffectShown_) return;
    guardEffect_.FadeOut(step);
    guardEffect_.Reset();
    guardEffectShown_ = false;
}

void Enemy::Hide() {
    LetGoGuardEffect(0.1f);
    BattleUnit::Hide();
}

void Enemy::Strike(BattleUnit& unit) {
    kovolib::Vec3 centre;
    EffectLauncher::Instance().PlayEffect(kEffectShotHit, unit.GetCenter(centre));
    SystemHub::Instance().PlaySe(hitSound_);
    unit.TakeDamage(this, false);
}

bool Enemy::HitTarget(bool) {
    BattleUnit* target = GetTarget();
    if (!target) return false;
    Strike(*target);
    return true;
}

void Enemy::HitAllOpponents(bool) {
    // The party side's spell hit kept as it is: it walks the enemy slots.
    for (int32_t i = 0; i < kEnemySlots; ++i) {
        BattleUnit* unit = current::GetEnemy(i);
        if (unit && !unit->IsEmptySlot()) Strike(*unit);
    }
}

bool Enemy::StartAttack(bool, BattleUnit*, int32_t) {
    if (!HasAttacksLeft()) return false;
    stateFrames_ = 0;
    SetState(&BattleUnit::StateAttacking);
    ++attacksUsed_;
    return true;
}

void Enemy::BeginDefend() {
    ChangeState(&BattleUnit::StateBrace, kMotionDamage);
    guarding_ = 1;
}

void Enemy::FinishAction() { ChangeState(&BattleUnit::StateIdle, kMotionIdle); }

bool Enemy::CheckAlive() {
    LetGoGuardEffect(1.0f);
    const StatusRecord& r = GetStatusRecord();
    // Lives below 0 (damaged data) count as none left, so such an enemy can still be beaten.
    if (r.hp <= 0 && r.lives <= 0) {
        ChangeState(&BattleUnit::StateDefeat, kMotionDamage);
        kovolib::Vec3 centre;
        EffectLauncher::Instance().PlayEffect(r.charaId < kFirstOrdinaryEnemyId ? kEffectBossCrash : kEffectEnemyCrash,
                                              GetCenter(centre));
        return false;
    }
    ChangeState(&BattleUnit::StateWalkHome, kMotionIdle);
    SetFacingLeft(false);
    return true;
}

int32_t Enemy::StartSpell() {
    if (!spellFlag_) return 0;
    ChangeState(&BattleUnit::StateSpellStart, kMotionSpellOn);
    // The name of the card: one row per spell bar already lost. A row outside the table shows no name.
    const StatusRecord& r = GetStatusRecord();
    const int32_t k = r.maxLives - r.lives;
    std::string name;
    if (k >= 0 && k < kSpellCardRows) {
        const char* row = GetCharacterData().spellCardNames[k];
        name.assign(row, strnlen(row, kSpellCardNameSize));
    }
    SystemHub::Instance().SetCaption(name);
    spellFlag_ = false;
    GraphicsRegistry::Instance().Show(r.charaId, kSpellPortraitPlace, 0);
    spellAura_ = EffectLauncher::Instance().PlayEffect(kEffectSpellPrelude, position_);
    return 1;
}

void Enemy::NextLife() {
    StatusRecord& r = GetStatusRecord();
    --r.lives;
    r.hp = r.maxHp;
    UseUpAttacks();
    ClearTimedStatuses();
    ChangeState(&BattleUnit::StateFlyHome, kMotionIdle);
    caught_ = 0;
    velocity_ = FlyHomeVelocity();
    if (ShimmerEffect* shimmer = spellShimmer_.Get()) shimmer->End();
}

int32_t Enemy::GetSpellCardIndex() const { return GetStatusRecord().lives; }

}  // namespace palvo::battle
