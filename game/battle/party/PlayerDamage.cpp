// The party member's damage: what it deals, what it takes from enemy shots and attacks, the spell card with
// its POWER and cut-in, the defeat with lives and the revive.
#include <cstring>
#include <string>

#include "engine/base/Random.h"
#include "engine/scene/ObjectManager.h"
#include "game/SystemHub.h"
#include "game/battle/BattleBoard.h"
#include "game/battle/BattleCamera.h"
#include "game/battle/BattleKeys.h"
#include "game/battle/BattleMath.h"
#include "game/battle/BattleState.h"
#include "game/battle/interface/AbnormalStatusMassage.h"
#include "game/battle/interface/DamageDraw.h"
#include "game/battle/interface/HitCountDraw.h"
#include "game/battle/interface/HpMeter.h"
#include "game/battle/party/OptionUnitBase.h"
#include "game/battle/party/Player.h"
#include "game/data/PartyData.h"
#include "game/data/PlayerState.h"
#include "game/object/BulletBase.h"
#include "game/object/EffectLauncher.h"
#include "game/widget/GraphicsRegistry.h"

namespace palvo::battle {

using namespace palvo::status;

namespace {

constexpr EFFECT_ID kEffectMemberDown = 15;  // "eff_player_exp_00"
constexpr EFFECT_ID kEffectSpellStart = 26;  // "eff_spell_pre_00"
constexpr int32_t kSpellCutInPlace = 4;      // the portrait rises beside the caster
constexpr int32_t kSpellStartWait = -600;    // the cut-in waits this long at most for the camera
constexpr int32_t kSpellOnFrames = 60;
constexpr float kHudSpellOffset = -130.0f;   // the HP meter and the hit count move aside during a card
constexpr int32_t kReviveWait = -60;
constexpr int32_t kReviveWaitDodging = -30;
constexpr int32_t kDodgeSafeFrames = -60;    // a member back in the dodge cannot be hit for this long

// A factor of the damage formula: each step's result is stored as a float, the sum formed in double first.
void AddTo(float& factor, double step) { factor = static_cast<float>(factor + step); }

DamageDraw* ShowDamageOver(kovolib::Object* owner, int32_t d) {
    DamageDraw* number = kovolib::ObjectManager::Instance().Create<DamageDraw>(owner);
    if (number) number->ShowDamage(d);
    return number;
}

// The row of the spell-card names; "" for an index outside the eight rows. The field may fill its 64 bytes.
std::string SpellCardName(const CharacterData& data, int32_t index) {
    if (index < 0 || index >= kSpellCardRows) return std::string();
    const char* row = data.spellCardNames[index];
    return std::string(row, strnlen(row, kSpellCardNameSize));
}

}  // namespace

int32_t Player::ComputeDamage(int32_t defence, bool magical, float multiplier) {
    const StatusRecord& r = GetStatusRecord();
    int32_t a = r.attack, p = r.power, n = r.intelligence;
    float ka = 1.0f, kp = 1.0f, kn = 1.0f;
    if (r.status[DRUNK] != 0) {
        AddTo(ka, 0.3);
        AddTo(kp, 0.3);
        AddTo(kn, 0.3);
    }
    if (r.status[BLESS] != 0) {
        a = TruncToInt(a * 1.1);
        p = TruncToInt(p * 1.1);
        n = TruncToInt(n * 1.1);
    } else if (r.status[CURSE] != 0) {
        a = TruncToInt(a * 0.9);
        p = TruncToInt(p * 0.9);
        n = TruncToInt(n * 0.9);
    }
    if (r.status[FROST] != 0) {
        AddTo(ka, -0.2);
        AddTo(kp, -0.2);
        AddTo(kn, -0.2);
    }
    if (r.status[MAGIC_UP] != 0) {
        AddTo(ka, 0.25);
    } else if (r.status[MAGIC_DOWN] != 0) {
        AddTo(ka, -0.25);
    }
    if (r.status[POWER_UP] != 0) {
        AddTo(kp, 0.25);
    } else if (r.status[POWER_DOWN] != 0) {
        AddTo(kp, -0.25);
    }
    if (r.status[INT_UP] != 0) {
        AddTo(kn, 0.25);
    } else if (r.status[INT_DOWN] != 0) {
        AddTo(kn, -0.25);
    }
    a = TruncToInt(static_cast<double>(a) * ka);
    p = TruncToInt(static_cast<double>(p) * kp);
    n = TruncToInt(static_cast<double>(n) * kn);

    // A defence of 0 (a defence of 0 in the record, or statuses that take it all away) divides as 1. The product
    // of two record values is formed in 64 bits.
    const int64_t divisor = defence > 1 ? defence : 1;
    const int64_t base = magical ? static_cast<int64_t>(a) * n / divisor : static_cast<int64_t>(p) * p / divisor;
    int32_t d = TruncToInt(static_cast<double>(base) * damageMultiplier_ * multiplier);
    if (d <= 0) return 0;

    // The spread: +-5 % of the damage, at least +-5, from the C library's generator.
    int32_t s = TruncToInt(d * 0.1);
    if (s < 10) s = 10;
    d = SaturatingAdd(d, kovolib::CRand() % s - s / 2);
    if (d <= 0) return 0;

    d = TruncToInt(d * (1.0 + 0.1 * static_cast<double>(r.powerGauge)));
    // The member's own spell card gains 1 % per hit of the attack phase.
    if (IsInState(&BattleUnit::StateSpellAttack))
        d = TruncToInt(d * (1.0 + 0.01 * BattleState::Instance().GetHitCount()));
    return d;
}

int32_t Player::WithAmbush(int32_t d) {
    if (current::GetPhaseCount() == 1 && PlayerState::Instance().GetEncounterType() == kEncounterAmbush)
        return TruncToInt(d * 1.5);
    return d;
}

void Player::EnterHitStun() {
    if (IsInState(&BattleUnit::StateHitStun)) return;
    ChangeState(&BattleUnit::StateHitStun, kMotionDamage);
    SetFacingLeft(true);
}

int32_t Player::TakeDamage(BattleUnit* attacker, bool) {
    EnterHitStun();
    const int32_t d = WithAmbush(attacker ? attacker->ComputeDamage(GetDefence(), true, 1.0f) : 0);
    StatusRecord& r = GetStatusRecord();
    r.hp = SaturatingAdd(r.hp, -d);
    if (r.hp < 0) r.hp = 0;
    UpdatePinch();
    ShowDamageOver(this, d);
    return d;
}

void Player::BeginDefeat() {
    GetStatusRecord().hp = 0;
    SetState(&BattleUnit::StateDefeat);
    if (OptionUnitBase* option = GetOptionUnit()) option->Hide();
    EffectLauncher::Instance().PlayEffect(kEffectMemberDown, position_);
    stateFrames_ = 0;
}

void Player::OnHit(kovolib::Object* other) {
    const uint32_t kind = other->GetKind();
    if (kind & kKindEnemyBullet) {
        auto* shot = static_cast<palvo::BulletBase*>(other);
        // A shot of a card the member is dodging costs a life at once, whatever its damage. A shot whose
        // shooter has left the battle still counts; only the shooter's pause is skipped.
        if (GetMotion() == kMotionFloat) {
            GetStatusRecord().hp = 0;
            if (BattleUnit* shooter = ShooterOf(*shot)) shooter->SetCaught();
            EffectLauncher::Instance().PlayEffect(kEffectMemberDown, shot->GetPosition());
            BattleState& state = BattleState::Instance();
            state.SetLastHitPosition(position_);
            state.SetSpellBonus(0);
            AddCollisionState(kCollisionPaused);
            SetState(&BattleUnit::StateDefeat);
            if (OptionUnitBase* option = GetOptionUnit()) option->Hide();
            stateFrames_ = 0;
            shot->PlayHitEffect(false);
            return;
        }
        EnterHitStun();
        const int32_t d = WithAmbush(shot->ComputeDamage(GetDefence()));
        StatusRecord& r = GetStatusRecord();
        r.hp = SaturatingAdd(r.hp, -d);
        if (r.hp > 0) {
            // The shooter's statuses; none from a shot whose shooter has gone.
            if (BattleUnit* shooter = ShooterOf(*shot)) {
                const uint32_t mask = shooter->RollStatusMask();
                const int32_t turns = shooter->GetStatusTurns();
                for (STATUS_ID i = 0; i < kStatusCount; ++i) {
                    if ((mask & (1u << i)) && ApplyStatus(i, turns))
                        kovolib::ObjectManager::Instance().Create<AbnormalStatusMassage>(this);
                }
            }
            UpdatePinch();
        } else {
            BeginDefeat();
        }
        ShowDamageOver(shot, d);
        shot->PlayHitEffect(false);
        return;
    }
    if (kind & kKindEnemy) {
        // The member's blow reached its target: no second hit until the pause has run out.
        AddCollisionState(kCollisionPaused);
        hitPauseCounter_ = 1;
    }
}

bool Player::CheckAlive() {
    if (IsInState(&BattleUnit::StateDefeat) || IsInState(&BattleUnit::StateRevive)) return false;
    // Direct attacks lower HP without a defeat of their own; a member they left at 0 falls here, as one
    // brought down by a shot does (otherwise it would fight on at 0 HP, and the heroine could never fall).
    if (!IsEmptySlot() && GetStatusRecord().hp <= 0) {
        BeginDefeat();
        return false;
    }
    if (GetFrameIndex() != 0 || GetFrameTimer() != 0) {
        SetState(&BattleUnit::StateRecover);
    } else {
        IdleAtHome();
    }
    return false;
}

// ---- the spell card ----

int32_t Player::StartSpell() {
    StatusRecord& r = GetStatusRecord();
    if (!spellFlag_ || r.powerGauge < kSpellPower) return 0;
    SetState(&BattleUnit::StateSpellStart);
    stateFrames_ = kSpellStartWait;
    if (fullPower_) {
        r.powerGauge = 0.0f;
        return 2;
    }
    r.powerGauge -= kSpellPowerCost;
    return 1;
}

void Player::StateSpellStart() {
    if (stateFrames_ < 0) {
        StepMotionSimple();
        // The cut-in waits for the camera to reach the caster (without a camera there is nothing to wait for).
        const BattleCamera* camera = BattleState::Instance().GetCamera();
        if (camera && !camera->HasArrived()) return;
        SystemHub::Instance().SetCaption(SpellCardName(GetCharacterData(), GetSpellCardIndex()));
        GraphicsRegistry::Instance().Show(GetStatusRecord().charaId, kSpellCutInPlace, 0);
        spellAura_ = EffectLauncher::Instance().PlayEffect(kEffectSpellStart, position_);
        SetMotion(kMotionSpellOn);
        stateFrames_ = 0;
        return;
    }
    if (stateFrames_ <= kSpellOnFrames) {
        if (StepMotion(true) == 2) stateFrames_ = 0;
        return;
    }
    if (!StepMotionSimple()) return;
    SetState(&BattleUnit::StateSpellAttack);
    stateFrames_ = 0;
    SystemHub::Instance().SetCaption("");
    spellAura_.FadeOut(0.1f);
    spellAura_.Reset();
    BattleState& state = BattleState::Instance();
    if (HpMeter* meter = state.GetHpMeter()) meter->SetMode(HpMeter::kSlideIn, kHudSpellOffset);
    if (HitCountDraw* hits = state.GetHitCountDraw()) hits->SetOffset(kHudSpellOffset);
}

// ---- defeat and revive ----

void Player::StateDefeat() {
    // The final defeat has run its course: the member waits, hidden, for the controller to replace it.
    if (IsDefeatFinished()) return;
    drawScale_.x -= 0.1f;
    drawScale_.y += 0.04f;
    if (drawScale_.x > 0.0f) return;
    drawScale_.x = 0.0f;
    StatusRecord& r = GetStatusRecord();
    --r.lives;
    if (r.lives >= 0) {
        r.hp = r.maxHp;
        SetState(&BattleUnit::StateRevive);
        position_ = GetHome();
        if (current::IsDodging()) {
            SetMotion(kMotionFloat);
            stateFrames_ = kReviveWaitDodging;
        } else {
            SetMotion(kMotionIdle);
            stateFrames_ = kReviveWait;
        }
        // A lost life halves POWER, cut down to one decimal (3.7 becomes 1.8).
        r.powerGauge = static_cast<float>(TruncToInt(static_cast<double>(r.powerGauge) * 10) / 2 * 0.1);
    } else {
        drawScale_.x = -1.0f;
        r.hp = 1;
        r.lives = 0;
        r.powerGauge = 0.0f;
        AddFlags(kGroupHide);
    }
    ClearTimedStatuses();
    if (IsCharaId(r.charaId)) PartyData::Instance().SetStatusRecord(r.charaId, r);
}

void Player::StateRevive() {
    if (stateFrames_ <= 0) return;
    drawScale_.x += 0.05f;
    drawScale_.y -= 0.02f;
    if (drawScale_.x < 1.0f) return;
    drawScale_.x = 1.0f;
    drawScale_.y = 1.0f;
    if (current::IsDodging()) {
        ChangeState(&BattleUnit::StateDodge, kMotionFloat);
        stateFrames_ = kDodgeSafeFrames;
    } else {
        ChangeState(&BattleUnit::StateIdle, kMotionIdle);
        RemoveCollisionState(kCollisionPaused);
    }
    if (OptionUnitBase* option = GetOptionUnit()) option->Show();
}

}  // namespace palvo::battle
