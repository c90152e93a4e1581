// Drusa's class data, attack table, set-ups, the five attacks and the guard beside Briss.
#include "game/battle/chara/Drusa.h"

#include <cmath>

#include "engine/base/Random.h"
#include "engine/scene/ObjectManager.h"
#include "game/battle/BattleBoard.h"
#include "game/battle/BattleKeys.h"
#include "game/battle/chara/Briss.h"
#include "game/battle/chara/CharaFrames.h"
#include "game/battle/chara/CharaMath.h"
#include "game/battle/chara/CharaMotionSet.h"
#include "game/battle/chara/DrusaBit.h"
#include "game/battle/chara/DrusaShot01Bullet.h"
#include "game/battle/chara/DrusaShot02Bullet.h"
#include "game/battle/chara/DrusaShot04Bullet.h"
#include "game/battle/enemy/EnemyGeneralBullet.h"

namespace palvo::battle {
namespace {

CharaMotionSet gMotions;

constexpr int32_t kMotionShot1 = 7;  // SHOT01: the rings
constexpr int32_t kMotionShot2 = 8;  // SHOT02: the fans
constexpr int32_t kMotionShot3 = 9;  // SHOT03: the bits
constexpr float kRingStart = 150.0f;
constexpr float kRingStop = 50.0f;

}  // namespace

// The class's motions must be loaded before a unit is built, because Apply passes on the frame
// pointer as it stands at this moment.
Drusa::Drusa() { gMotions.Apply(*this); }

void Drusa::LoadResources() {
    gMotions.Load(chara::DRUSA);
    kovolib::ObjectManager& objects = kovolib::ObjectManager::Instance();
    objects.Reserve<DrusaBit>(DrusaBit::kPoolSize);
    objects.Reserve<DrusaShot01Bullet>(DrusaShot01Bullet::kPoolSize);
    objects.Reserve<DrusaShot02Bullet>(DrusaShot02Bullet::kPoolSize);
    objects.Reserve<DrusaShot04Bullet>(DrusaShot04Bullet::kPoolSize);
}

void Drusa::ReleaseResources() { gMotions.Release(); }

void Drusa::InitCharacter() {
    headVelocity_.Clear();
    waveAngle_ = 0;
    volleyCounter_ = 0;
    aimAngle_ = 0.0f;
    chainTimer_ = 0;
    chainA_.Reset();
    chainB_.Reset();
    endFrame_ = 0;
    // Every lost life plays the same card.
    spellFunction_.Set(&Enemy::SpellStep3);
}

void Drusa::BuildAttackTable() {
    if (GetStatusRecord().level < kStrongTableLevel) {
        attackTable_[0] = {&Enemy::AttackBegin1, &Enemy::AttackUpdate1, kMotionShot1};
        attackTable_[1] = attackTable_[0];
        attackTable_[2] = attackTable_[0];
        attackTable_[3] = {&Enemy::AttackBegin2, &Enemy::AttackUpdate2, kMotionShot2};
        attackTable_[4] = attackTable_[3];
        return;
    }
    attackTable_[0] = {&Enemy::AttackBegin3, &Enemy::AttackUpdate3, kMotionShot3};
    attackTable_[1] = attackTable_[0];
    // Attacks 4 and 5 reuse the motions of the weaker table: FireRing goes by the state timer, but
    // FireFans needs the fire events that its motion carries.
    attackTable_[2] = {&Enemy::AttackBegin4, &Enemy::AttackUpdate4, kMotionShot1};
    attackTable_[3] = attackTable_[2];
    attackTable_[4] = {&Enemy::AttackBegin5, &Enemy::AttackUpdate5, kMotionShot2};
}

// Each begin must run before its update: RunAttack would otherwise compare with the end frame of
// the previous attack, or with 0 after InitCharacter.
void Drusa::SetUpAttack(float multiplier, bool wholeParty, int32_t endFrame) {
    damageMultiplier_ = multiplier;
    wholePartyAttack_ = wholeParty;
    endFrame_ = endFrame;
}

void Drusa::AttackBegin1() { SetUpAttack(0.05f, false, 180); }
void Drusa::AttackBegin2() { SetUpAttack(0.5f, true, 120); }
void Drusa::AttackBegin3() { SetUpAttack(0.1f, false, 120); }
void Drusa::AttackBegin4() { SetUpAttack(0.1f, true, 180); }
void Drusa::AttackBegin5() { SetUpAttack(0.5f, true, 120); }

template <class Fire>
void Drusa::RunAttack(Fire fire) {
    // A motion other than idle marks the firing phase. Once it has given way to idle, fire is no
    // longer called, so volleys due later are dropped.
    if (GetMotion() != kMotionIdle) {
        // The frame the motion wraps still fires: a volley due then is not lost.
        if (StepMotion(false) == kStepMotionEnd) SetMotion(kMotionIdle);
        UpdateDrawPosition();
        fire();
        return;
    }
    StepMotion(true);
    // The end frame is a minimum, not a cut: with 120, a motion that lasts until 140 still plays
    // out, and the attack finishes on the next update.
    if (stateFrames_ >= endFrame_) ChangeState(&BattleUnit::StateAttackFinished, kMotionIdle);
}

void Drusa::AttackUpdate1() {
    RunAttack([this] { FireRing(4, false); });
}
void Drusa::AttackUpdate2() {
    RunAttack([this] { FireFans({8.0f, 5.0f}); });
}
void Drusa::AttackUpdate3() {
    RunAttack([this] { FireBits(); });
}
void Drusa::AttackUpdate4() {
    RunAttack([this] { FireRing(6, true); });
}
void Drusa::AttackUpdate5() {
    RunAttack([this] { FireFans({10.0f, 8.0f, 6.0f}); });
}

void Drusa::FireRing(int32_t count, bool scatter) {
    const int32_t t = stateFrames_;
    // Frames 30, 33 and so on to 60 give 11 volleys: 44 shots for a count of 4, 66 for 6.
    if (t < 30 || t > 60 || t % 3 != 0) return;
    kovolib::Vec3 c;
    GetCenter(c);
    // Without a target the shots strike back through Drusa's own centre.
    kovolib::Vec3 aim = c;
    if (const BattleUnit* target = GetTarget()) target->GetCenter(aim);
    // Whole degrees: 90 for 4 shots, 60 for 6. The count must not be 0 and should divide 360, or
    // the ring has a gap.
    const int32_t step = 360 / count;
    for (int32_t i = 0; i < count; ++i) {
        auto* shot = kovolib::ObjectManager::Instance().Create<DrusaShot01Bullet>(this);
        if (!shot) continue;  // the pool of 200 is full: this shot is skipped
        // The start angle turns with the timer while the stop angle does not. For i = 1 of 4, the
        // volley at t = 30 starts at 165 degrees and the one at t = 60 at 195, yet both gather at
        // 135.
        const float u = static_cast<float>(step * i + t + 45) * kDegToRad;
        const float w = static_cast<float>(step * i + 45) * kDegToRad;
        const kovolib::Vec3 start = c + kovolib::Vec3(kRingStart * std::cos(u), kRingStart * std::sin(u), 0.0f);
        const kovolib::Vec3 stop = c + kovolib::Vec3(kRingStop * std::cos(w), kRingStop * std::sin(w), 0.0f);
        shot->SetStopPoint(stop);
        // The way in is about 110 units for the volley at t = 30 and 132 for the one at t = 60, so
        // at speed 10 it takes 11 to 14 frames.
        shot->SetVelocity((stop - start).Normalized() * DrusaShot01Bullet::kSpeed);
        shot->SetPosition(start);
        kovolib::Vec3 point = aim;
        if (scatter) {
            point.y += kovolib::RandomFloatRange(-20.0f, 20.0f);
            point.z += kovolib::RandomFloatRange(-100.0f, 100.0f);
            shot->SetColor(5.0f, 0.5f, 0.5f, 1.0f);
        }
        shot->SetTarget(point);
    }
}

void Drusa::FireFans(std::initializer_list<float> speeds) {
    ForEachFireEvent(*this, true, [&](kovolib::Vec3 origin) {
        origin.x += velocity_.x;
        for (float s : speeds) {
            // Nine directions from -40 to 40 degrees about the +x axis, with i = 4 straight ahead.
            // Speeds 8 and 5 put two arcs 80 and 50 units out after ten frames, so the fans arrive
            // one behind the other.
            for (int32_t i = 0; i < 9; ++i) {
                const float a = static_cast<float>(10 * i - 40) * kDegToRad;
                EnemyGeneralBullet::Launch(this, 0, origin, {s * std::cos(a), 0.0f, s * std::sin(a)});
            }
        }
        return true;
    });
}

void Drusa::FireBits() {
    const FrameEvent* events = GetFrameEvents();
    const int32_t count = GetFrameEventCount();
    for (int32_t e = 0; e < count; ++e) {
        if (EventKind(events[e]) != kFrameEventFire || EventTick(events[e]) != GetFrameTimer()) continue;
        auto* bit = kovolib::ObjectManager::Instance().Create<DrusaBit>(this);
        if (!bit) continue;  // three bits already fly
        kovolib::Vec3 c;
        GetCenter(c);
        bit->SetPosition(c);
        const int32_t sub = EventSub(events[e]);
        bit->SetUp(GetTarget(), sub);
        // The angles are 30 and 120 degrees in radians. At speed 8 over the bit's ten flying
        // frames, a nonzero sub ends about (69, 40) from the centre and sub 0 about (-40, 69).
        const float a = sub != 0 ? 0.5235988f : 2.0943952f;
        bit->SetVelocity(8.0f * std::cos(a), 8.0f * std::sin(a), 0.0f);
    }
}

void Drusa::BeginDefend() {
    if (Briss::IsAmongEnemies()) Hide();
    Enemy::BeginDefend();
}

// The reveal does not wait for the base's answer, so Drusa is shown whether it proves alive or
// not.
bool Drusa::CheckAlive() {
    if (Briss::IsAmongEnemies()) Reveal();
    return Enemy::CheckAlive();
}

}  // namespace palvo::battle
