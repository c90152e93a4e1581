/*
 * Drives the parts of a fighter that both sides share. Each frame Update runs the function held in
 * state_, and only then brings the draw position, tint and auras up to date, so they reflect what
 * the state just did; the figure and shadow matrices start from that draw position. Once per turn
 * TickStatuses works directly on the unit's own status record and on attacksUsed_, which
 * HasAttacksLeft later compares with the record's limit. ResetBattleFields has to come before
 * SetData, because it empties the record that SetData fills.
 */
#include "game/battle/BattleUnit.h"

#include "engine/base/Constants.h"
#include "engine/scene/ObjectManager.h"
#include "game/SystemHub.h"
#include "game/battle/BattleKeys.h"
#include "game/battle/BattleMath.h"
#include "game/battle/interface/DamageDraw.h"
#include "game/data/StatusId.h"
#include "game/object/BulletBase.h"

namespace palvo::battle {

using namespace palvo::status;

BattleUnit::BattleUnit(uint32_t kind, uint32_t updateKey, uint32_t drawKey) : Unit(kind, updateKey, drawKey) {}

void BattleUnit::ResetBattleFields(int32_t gaugeGain) {
    RestartMotion(kMotionIdle);
    stateFrames_ = 0;
    hitPauseFrames_ = 0;
    hitPauseCounter_ = 0;
    reach_ = 0.0f;
    knockback_.Clear();
    launch_ = 0;
    wholePartyAttack_ = false;
    hitSound_ = kDefaultShotHitSound;
    attacksUsed_ = 0;
    damageMultiplier_ = 1.0f;
    gaugeGain_ = gaugeGain;
    spellFlag_ = false;

    hitRadius_ = 32.0f;
    position_.Clear();
    velocity_.Clear();
    // The qualified call bypasses the virtual SetHome, so no override runs during the reset;
    // position_ was already cleared above.
    Unit::SetHome(kovolib::Vec3());
    SetHitCentre(kovolib::Vec2(1000.0f, 1000.0f));
    SetStatusRecord(StatusRecord());
    UpdatePinch();
    ResetTint();
    attacker_.Reset();
    target_.Reset();
    drawScale_.Set(1.0f, 1.0f, 1.0f);
    bodyFade_ = kFadeSteady;
    shadowFade_ = kFadeSteady;
    state_.Set(&BattleUnit::StateIdle);
}

void BattleUnit::RestartMotion(int32_t motion) {
    // SetMotion restarts only another motion: passing through an id no motion has starts this one afresh.
    SetMotion(-1);
    SetMotion(motion);
}

// Both copies come first so that overrides of the two hooks can read the new record and character
// data.
void BattleUnit::SetData(const StatusRecord& record, const CharacterData& data) {
    SetStatusRecord(record);
    SetCharacterData(data);
    BuildAttackTable();
    AfterSetData();
}

int32_t BattleUnit::GetDefence() const {
    const StatusRecord& r = GetStatusRecord();
    int32_t a = r.defence;
    // The factor is a float and each step is stored as one; the product is formed in double (DRUNK with
    // MENTAL_DOWN makes the factor 0.44999998, so a defence of 20 gives 8, not the 9 a float product gives).
    float x = 1.0f;
    if (r.status[DRUNK] != 0) x = static_cast<float>(x - 0.3);
    if (r.status[CURSE] != 0) {
        a = TruncToInt(a * 0.9);
    } else if (r.status[BLESS] != 0) {
        a = TruncToInt(a * 1.1);
    }
    if (r.status[BURN] != 0) x = static_cast<float>(x - 0.2);
    if (r.status[MENTAL_UP] != 0) {
        x = static_cast<float>(x + 0.5);
    } else if (r.status[MENTAL_DOWN] != 0) {
        x = static_cast<float>(x - 0.25);
    }
    return TruncToInt(static_cast<double>(a) * static_cast<double>(x));
}

// Effects run before the countdown, so a counter of 1 still acts this turn and then ends. POISON
// suppresses REGENE, while SLUMBER heals on top of either. Attacks are charged to attacksUsed_, so
// calling ResetAttacks after the tick would hand them back.
void BattleUnit::TickStatuses() {
    StatusRecord& r = GetStatusRecord();
    kovolib::ObjectManager& objects = kovolib::ObjectManager::Instance();
    // Each number goes to a damage number over the unit; a full pool leaves it out.
    const auto showNumber = [&](int32_t n, bool heal) {
        if (DamageDraw* number = objects.Create<DamageDraw>(this)) {
            if (heal) {
                number->ShowHeal(n);
            } else {
                number->ShowDamage(n);
            }
        }
    };
    const auto heal = [&](double share) {
        const int32_t h = TruncToInt(r.maxHp * share);
        // The saturating sum cannot wrap before the cap below. The number shown is the full share,
        // not the HP gained: at 195 of 200 HP, a tenth shows 20 though only 5 are added.
        r.hp = SaturatingAdd(r.hp, h);
        if (r.hp > r.maxHp) r.hp = r.maxHp;
        showNumber(h, true);
        PlayHealMeshes();
    };

    if (r.status[POISON] != 0) {
        const int32_t d = TruncToInt(r.maxHp * 0.1);
        r.hp = SaturatingAdd(r.hp, -d);
        if (r.hp <= 0) r.hp = 1;  // poison never takes the last HP
        showNumber(d, false);
        // SetState leaves the motion alone, so the damage motion is set separately;
        // StateFinishMotion returns the unit to idle when that motion wraps.
        SetState(&BattleUnit::StateFinishMotion);
        SetMotion(kMotionDamage);
        SkipToActiveFrame();
        SystemHub::Instance().PlaySe(kSePoison);
    } else if (r.status[REGENE] != 0) {
        heal(0.1);
    }
    if (r.status[DALL] != 0) ++attacksUsed_;
    // An assignment, so it overrides the attack DALL has just added.
    if (r.status[CHAIN] != 0) attacksUsed_ = r.attacksPerTurn;
    if (r.status[SLUMBER] != 0) {
        heal(0.05);
        attacksUsed_ = r.attacksPerTurn;
    }
    // Only positive counters move; a negative one stays as it is and still counts as set in the !=
    // 0 tests.
    for (int32_t& counter : r.status)
        if (counter > 0) --counter;
    UpdatePinch();
}

void BattleUnit::ClearBattleStatuses() {
    int32_t* s = GetStatusRecord().status;
    for (STATUS_ID id : {REGENE, BLESS, CURSE, MAGIC_UP, MENTAL_UP, POWER_UP, INT_UP, MAGIC_DOWN, MENTAL_DOWN,
                         POWER_DOWN, INT_DOWN})
        if (s[id] != kStatusPermanent) s[id] = 0;
    s[SLUMBER] = 0;
    s[CHAIN] = 0;
}

bool BattleUnit::HasAttacksLeft() const {
    // A negative limit reads as a huge one: -1 becomes 4294967295, so attacks remain until
    // UseUpAttacks makes both sides equal.
    return static_cast<uint32_t>(attacksUsed_) < static_cast<uint32_t>(GetStatusRecord().attacksPerTurn);
}

void BattleUnit::Reveal() {
    RemoveCollisionState(kCollisionPaused);
    RemoveFlags(kGroupHide);
    bodyFade_ = kFadeInStart;
    shadowFade_ = kFadeInStart;
}

void BattleUnit::Update() {
    // Counted before the state runs, so a state entered through ChangeState sees 1 on its first
    // run.
    ++stateFrames_;
    state_.Invoke(this);
    UpdateDrawPosition();
    CycleStatusTint();
    if (IsInState(&BattleUnit::StateIdle) || IsInState(&BattleUnit::StateHitStun) ||
        IsInState(&BattleUnit::StateAirborne)) {
        UpdateAura();
        if (bodyFade_ <= 0.0f) {
            StopAura(GetBadAura());
            StopAura(GetGoodAura());
        }
    } else {
        ReleaseEffectHandle(GetBadAura());
        ReleaseEffectHandle(GetGoodAura());
    }
}

void BattleUnit::StateFinishMotion() {
    if (StepMotionSimple()) ChangeState(&BattleUnit::StateIdle, kMotionIdle);
}

void BattleUnit::StepIdleMotion() {
    UpdatePinch();
    if (IsPinch()) {
        SetMotion(kMotionPinch);
    } else if (GetMotion() == kMotionPinch) {
        SetMotion(kMotionIdle);
    }
    StepMotionSimple();
}

void BattleUnit::SetHome(const kovolib::Vec3& point) {
    position_ = point;
    Unit::SetHome(point);
}

int32_t BattleUnit::ChooseTarget(bool) { return 0; }

// Does not set kGroupHide, though Reveal clears it.
void BattleUnit::Hide() {
    bodyFade_ = kFadeOutStart;
    shadowFade_ = kFadeOutStart;
    AddCollisionState(kCollisionPaused);
}

kovolib::Matrix BattleUnit::FigureWorld() const {
    const kovolib::Vec3& at = GetDrawPosition();
    // Scale, turn, then move: translating earlier would scale and rotate the position too.
    kovolib::Matrix m = kovolib::MatrixScaling(drawScale_.x, drawScale_.y, drawScale_.z);
    if (!IsFacingLeft()) m = kovolib::MatrixMultiply(m, kovolib::MatrixRotationY(kovolib::PI));
    return kovolib::MatrixMultiply(m, kovolib::MatrixTranslation(at.x, at.y, at.z));
}

kovolib::Matrix BattleUnit::ShadowWorld() const {
    kovolib::Matrix m = kovolib::MatrixScaling(drawScale_.x, drawScale_.y, drawScale_.z);
    if (IsFacingLeft()) {
        m = kovolib::MatrixMultiply(m, kovolib::MatrixRotationX(-kovolib::HALF_PI));
    } else {
        // The opposite tilt makes up for the half turn that follows, which reverses depth; the
        // shadow therefore falls to the same side in z for both facings.
        m = kovolib::MatrixMultiply(m, kovolib::MatrixRotationX(kovolib::HALF_PI));
        m = kovolib::MatrixMultiply(m, kovolib::MatrixRotationY(kovolib::PI));
    }
    const kovolib::Vec3& at = GetDrawPosition();
    return kovolib::MatrixMultiply(m, kovolib::MatrixTranslation(at.x, 0.0f, at.z));
}

void BattleUnit::IdleAtHome() {
    ChangeState(&BattleUnit::StateIdle, kMotionIdle);
    position_ = GetHome();
}

// A cube, not a sphere: an offset of (3, 3, 3) passes although it is about 5.2 away.
bool BattleUnit::IsNearHome() const { return position_.IsInCube(GetHome(), 3.0f); }

kovolib::Vec3 BattleUnit::VelocityHome(float speed) const {
    return (GetHome() - position_).Normalized() * speed;
}

kovolib::Vec3 BattleUnit::FlyHomeVelocity() const {
    // The cap applies beyond a distance of 150: 300 gives 10, cut to 5, while 90 gives 3.
    // Recomputed every frame, the speed shrinks with the distance, so the unit closes in without
    // landing exactly; arrival needs a tolerance such as IsNearHome's.
    float speed = position_.Distance(GetHome()) / 30.0f;
    if (speed > 5.0f) speed = 5.0f;
    return VelocityHome(speed);
}

}  // namespace palvo::battle
