// The enemy hit by the party: what its hit test lets through, the damage, statuses, guard and reaction of a
// hit by a shot, a member or a melee box, the drops a hit earns inside the attack window, and a spell card's
// direct hit.
#include <cstdint>

#include "engine/base/Random.h"
#include "engine/scene/ObjectConstants.h"
#include "engine/scene/ObjectManager.h"
#include "game/SystemHub.h"
#include "game/battle/BattleBoard.h"
#include "game/battle/BattleKeys.h"
#include "game/battle/BattleMath.h"
#include "game/battle/BattleState.h"
#include "game/battle/enemy/DropPiece.h"
#include "game/battle/enemy/Enemy.h"
#include "game/battle/enemy/Treasure.h"
#include "game/battle/interface/AbnormalStatusMassage.h"
#include "game/battle/interface/DamageDraw.h"
#include "game/data/PlayerState.h"
#include "game/object/BulletBase.h"
#include "game/object/EffectLauncher.h"
#include "game/object/HitStopWatcher.h"

namespace palvo::battle {
namespace {

constexpr EFFECT_ID kEffectShieldSmall = 10;       // "eff_sr_gurd_00": guard of a shot-breakable enemy
constexpr EFFECT_ID kEffectShieldSmallCrash = 11;
constexpr EFFECT_ID kEffectShieldLarge = 13;       // "eff_lr_gurd_00": guard of a melee-breakable enemy
constexpr EFFECT_ID kEffectShieldLargeCrash = 14;
constexpr int32_t kEncounterSurprise = 3;          // the party caught the enemies unawares
constexpr int32_t kHitStopShot = 2;
constexpr int32_t kHitStopUnit = 5;
constexpr int32_t kHitStopGuardBreak = 10;
constexpr int32_t kOptionShotGauge = 2;
constexpr int32_t kMotionFlinchInAir = 14;         // SP_01
constexpr int32_t kMotionLaunched = 13;            // SP_00
// The field: a floor always; during the party's attacks also a ceiling and a wall on the enemies' side.
constexpr float kFieldCeiling = 200.0f;
constexpr float kFieldLeftWall = -350.0f;
// A piece of the kind the enemy's height earns: point pieces in the air, power pieces on the ground.
constexpr float kAirborneDropHeight = 5.0f;

kovolib::ObjectManager& Objects() { return kovolib::ObjectManager::Instance(); }

// A frozen field of frames on the enemy; a full watcher pool leaves the hit without its stop.
void StartHitStop(int32_t frames, Enemy* enemy) {
    if (HitStopWatcher* watcher = Objects().Create<HitStopWatcher>()) watcher->Start(frames, enemy);
}

// The first turn of an encounter in which the party surprised the enemies.
bool IsSurpriseTurn() {
    return current::GetPhaseCount() == 1 && PlayerState::Instance().GetEncounterType() == kEncounterSurprise;
}

// A percentage bonus of the attacker's (a fraction in its record) as whole points.
int32_t BonusPoints(const BattleUnit& attacker, int32_t slot) {
    return TruncToInt(static_cast<double>(attacker.GetStatusRecord().GetBonus(slot)) * 100.0);
}

template <class Piece>
void ThrowPieces(Enemy* enemy, BattleUnit& attacker, int32_t bonusSlot) {
    const auto throwOne = [&] {
        if (Piece* piece = Objects().Create<Piece>(enemy)) piece->SetTarget(&attacker);
    };
    int32_t r = static_cast<int32_t>(kovolib::RandomInt(100)) + BonusPoints(attacker, bonusSlot);
    for (; r > 100; r -= 100) throwOne();
    if (r > 20) throwOne();
}

}  // namespace

bool Enemy::HitTest(kovolib::Object* other) {
    const uint32_t kind = other->GetKind();
    if (kind == kKindField) {
        const bool window = !current::IsOutsideAttackWindow();
        if (position_.y < 0.0f) {
            position_.y = 0.0f;
            velocity_.y = 0.0f;
        } else if (position_.y >= kFieldCeiling && window) {
            position_.y = kFieldCeiling;
            velocity_.y = 0.0f;
        }
        if (position_.x <= kFieldLeftWall && window) position_.x = kFieldLeftWall;
        return false;
    }
    if (kind == kKindPlayerBullet || kind == kKindLingeringShot) {
        // Shots only hit the enemy a member is attacking.
        if (!GetAttacker()) return false;
        auto* shot = static_cast<BulletBase*>(other);
        if (shot->HasOwnHitTest()) return shot->HitTest(this);
        const kovolib::Vec2& c = shot->GetHitCentre();
        const float r = shot->GetHitRadius();
        return BodyHitsRect(kovolib::Rect(c.x - r, c.y + r, c.x + r, c.y - r), nullptr);
    }
    return false;
}

void Enemy::TakeStatusesFrom(BattleUnit& attacker) {
    const uint32_t mask = attacker.RollStatusMask();
    for (int32_t i = 0; i < kStatusCount; ++i) {
        if ((mask >> i & 1u) && ApplyStatus(i, attacker.GetStatusTurns()))
            Objects().Create<AbnormalStatusMassage>(this);
    }
}

void Enemy::DropRewards(BattleUnit& attacker) {
    StatusRecord& r = GetStatusRecord();
    const int32_t treasureRoll = static_cast<int32_t>(kovolib::RandomInt(100)) + BonusPoints(attacker, kBonusTreasure);
    const int32_t treasureItem = r.GetEnemyWord(kEnemyWordTreasure);
    if (treasureRoll > 95 && treasureItem != -1) {
        Treasure* treasure = Objects().Create<Treasure>(this);
        const int32_t rareRoll = static_cast<int32_t>(kovolib::RandomInt(100)) + BonusPoints(attacker, kBonusRareItem);
        const int32_t rareItem = r.GetEnemyWord(kEnemyWordRareTreasure);
        // An enemy without a rare item gives its ordinary one: the pick-up cannot make an item of -1.
        if (treasure) treasure->SetItem(rareRoll > 90 && rareItem != -1 ? rareItem : treasureItem);
        r.SetEnemyWord(kEnemyWordTreasure, -1);  // one treasure per enemy
    }
    if (position_.y > kAirborneDropHeight) {
        ThrowPieces<PointPiece>(this, attacker, kBonusScore);
    } else {
        ThrowPieces<PowerPiece>(this, attacker, kBonusPowerPiece);
    }
}

void Enemy::LoseHp(int32_t d, DamageDraw* number) {
    StatusRecord& r = GetStatusRecord();
    r.hp = SaturatingAdd(r.hp, -d);
    if (number) number->ShowDamage(d);
    BattleState::Instance().AddScore(d % 10);
    UpdatePinch();
}

void Enemy::CheckLifeLost() {
    const StatusRecord& r = GetStatusRecord();
    if (r.hp <= 0 && r.lives > 0) spellFlag_ = true;
}

void Enemy::OnHit(kovolib::Object* other) {
    const uint32_t kind = other->GetKind();
    const bool shotHit = (kind & (kKindPlayerBullet | kKindLingeringShot)) != 0;
    if (!shotHit && (kind & (kKindPlayerUnit | kKindPlayerAttack)) == 0) return;

    BattleState& state = BattleState::Instance();
    DamageDraw* number = Objects().Create<DamageDraw>(this);
    state.AddHitCount();
    int32_t d = 0;
    BattleUnit* attacker = nullptr;
    kovolib::Vec3 knock;
    int32_t launch = 0;
    BulletBase* shot = shotHit ? static_cast<BulletBase*>(other) : nullptr;
    // The member whose hit it is: its statuses, launch and push, the facing toward it, the spell gauge.
    const auto hitBy = [&](kovolib::Object* source, float facingMargin) {
        attacker = static_cast<BattleUnit*>(source);
        TakeStatusesFrom(*attacker);
        launch = attacker->GetLaunchFlag();
        knock = attacker->GetKnockback();
        SetFacingLeft(attacker->GetPosition().x - position_.x < facingMargin);
        state.AddSpellGauge(attacker->GetGaugeGain());
    };
    // The first turn after the party surprised the enemies: half as much damage again, through any guard.
    const auto surprise = [&] {
        if (!IsSurpriseTurn()) return;
        d = TruncToInt(d * 1.5);
        guarding_ = 0;
    };

    if (shot) {
        kovolib::Object* owner = shot->GetLiveOwner();
        if (owner && owner->GetKind() == kKindPlayerUnit) {
            d = shot->ComputeDamage(GetDefence());
            hitBy(owner, -10.0f);
        } else {
            // A familiar's shot: a fifth of its owner's damage, no statuses and no reaction. A shot whose shooter
            // has left the battle does no damage.
            d = TruncToInt(0.2 * shot->ComputeDamage(GetDefence()));
            state.AddSpellGauge(kOptionShotGauge);
            surprise();
            const kovolib::BMEffectHandle effect = EffectLauncher::Instance().PlayEffect(kEffectShotHit, shot->GetPosition());
            effect.Scale(kovolib::Vec3(0.5f, 0.5f, 0.5f));
            effect.Translate(shot->GetPosition());
            effect.ApplyTransform();
            LoseHp(d, number);
            CheckLifeLost();
            return;
        }
    } else {
        // A melee box hits for the member who placed it.
        kovolib::Object* source = kind == kKindPlayerAttack ? other->GetOwner() : other;
        if (source && (source->GetKind() & kKindPlayerUnit) && (source->GetFlags() & kovolib::kFlagDead) == 0) {
            d = static_cast<BattleUnit*>(source)->ComputeDamage(GetDefence(), false, 1.0f);
            hitBy(source, 0.0f);
        }
    }

    surprise();
    const auto playHit = [&](bool guarded) {
        if (shot) {
            shot->PlayHitEffect(guarded);
        } else if (attacker) {
            attacker->PlayHitFeedback(guarded);
        }
    };

    const int32_t guardBreakType = GetStatusRecord().GetEnemyWord(kEnemyWordGuardBreak);
    bool guarded = false;
    if (guarding_ != 0) {
        const int32_t attackType = attacker ? attacker->GetStatusRecord().attackType : -1;
        if (attackType != guardBreakType) {
            guarded = true;
            d /= 2;
            if (!guardEffectShown_) {
                kovolib::Vec3 centre;
                guardEffect_ = EffectLauncher::Instance().PlayEffect(
                    guardBreakType == 0 ? kEffectShieldLarge : kEffectShieldSmall, GetCenter(centre));
                guardEffectShown_ = true;
            }
            playHit(true);
        } else {
            LetGoGuardEffect(1.0f);
            kovolib::Vec3 centre;
            EffectLauncher::Instance().PlayEffect(guardBreakType == 0 ? kEffectShieldLargeCrash : kEffectShieldSmallCrash,
                                                  GetCenter(centre));
            guarding_ = 0;
            StartHitStop(kHitStopGuardBreak, this);
            SystemHub::Instance().PlaySe(kSeGuardBreak);
        }
    } else {
        StartHitStop(shot ? kHitStopShot : kHitStopUnit, this);
    }

    if (!guarded) {
        playHit(false);
        stateFrames_ = 0;
        if (launch == 0) {
            if (velocity_.y != 0.0f) {
                // Still in the air: it keeps falling, thrown up a little.
                velocity_ = knock;
                velocity_.y = 2.0f;
                SetMotion(kMotionFlinchInAir);
            } else {
                velocity_ = knock;
                if (!IsInState(&BattleUnit::StateAirborne)) {
                    SetState(&BattleUnit::StateHitStun);
                    SetMotion(kMotionDamage);
                    SkipToActiveFrame();
                }
            }
        } else {
            const bool inAir = velocity_.y != 0.0f;
            SetState(&BattleUnit::StateAirborne);
            velocity_ = knock;
            SetMotion(inAir ? kMotionFlinchInAir : kMotionLaunched);
        }
    }

    if (attacker && !current::IsOutsideAttackWindow()) DropRewards(*attacker);

    // The push goes away from an attacker behind the enemy.
    if (IsFacingLeft()) velocity_.x = -velocity_.x;
    if (IsInState(&BattleUnit::StateAirborne)) {
        stateFrames_ = 0;
        storedKnockback_ = velocity_;
    }
    LoseHp(d, number);
    CheckLifeLost();
}

int32_t Enemy::TakeDamage(BattleUnit* attacker, bool launch) {
    if (!attacker) return 0;
    int32_t d = attacker->ComputeDamage(GetDefence(), attacker->GetStatusRecord().attackType == kShooter, 1.0f);
    StartHitStop(kHitStopUnit, this);
    if (IsSurpriseTurn()) d = TruncToInt(d * 1.5);
    LoseHp(d, Objects().Create<DamageDraw>(this));
    BattleState::Instance().AddHitCount();
    if (launch) {
        ChangeState(&BattleUnit::StateAirborne, kMotionLaunched);
        velocity_ = attacker->GetKnockback();
        storedKnockback_ = velocity_;
    } else {
        ChangeState(&BattleUnit::StateHitStun, kMotionDamage);
        SkipToActiveFrame();
    }
    CheckLifeLost();
    return d;
}

}  // namespace palvo::battle
