// Harra's class data, attack table, target choice, set-ups and the three attacks.
#include "game/battle/chara/Harra.h"

#include "engine/base/Random.h"
#include "engine/scene/ObjectManager.h"
#include "game/battle/BattleBoard.h"
#include "game/battle/chara/CharaFrames.h"
#include "game/battle/chara/CharaMotionSet.h"
#include "game/battle/chara/HarraShot1Bullet.h"
#include "game/battle/chara/HarraShot2Bullet.h"

namespace palvo::battle {
namespace {

// One set for the whole class: LoadResources fills it, the constructor applies it to each unit and
// ReleaseResources lets it go.
CharaMotionSet gMotions;

constexpr int32_t kMotionThrow = 7;  // SHOT01
constexpr int32_t kMotionBuff = 8;   // SHOT02
// Also the bound of the second draw in ChooseTarget: RandomInt(4) gives 0 to 3, all throws, so the
// buff cannot come up again.
constexpr int32_t kBuffRow = 4;
constexpr int32_t kBuffTurns = 3;
constexpr EFFECT_ID kBuffEffect = 22;  // "eff_strup_st_00"
constexpr float kThrowSpeed = 10.0f;

// The frame centre of the unit, or the fallback when there is none.
kovolib::Vec3 CentreOr(const BattleUnit* unit, const kovolib::Vec3& fallback) {
    kovolib::Vec3 c = fallback;
    if (unit) unit->GetCenter(c);
    return c;
}

}  // namespace

Harra::Harra() { gMotions.Apply(*this); }

void Harra::LoadResources() {
    gMotions.Load(chara::HARRA);
    kovolib::ObjectManager& objects = kovolib::ObjectManager::Instance();
    objects.Reserve<HarraShot1Bullet>(HarraShot1Bullet::kPoolSize);
    objects.Reserve<HarraShot2Bullet>(HarraShot1Bullet::kPoolSize);
}

void Harra::ReleaseResources() { gMotions.Release(); }

void Harra::BuildAttackTable() {
    // Filling two rows with one attack doubles its share of the draw: each throw has two rows
    // against one for the buff.
    attackTable_[0] = {&Enemy::AttackBegin1, &Enemy::AttackUpdate1, kMotionThrow};
    attackTable_[1] = attackTable_[0];
    attackTable_[2] = {&Enemy::AttackBegin2, &Enemy::AttackUpdate2, kMotionThrow};
    attackTable_[3] = attackTable_[2];
    attackTable_[4] = {&Enemy::AttackBegin3, &Enemy::AttackUpdate3, kMotionBuff};
}

int32_t Harra::ChooseTarget(bool noAttack) {
    // A call for the target alone must not start a row (nor cast a buff on the quiet).
    if (noAttack) return Enemy::ChooseTarget(true);
    const int32_t row = static_cast<int32_t>(kovolib::RandomInt(kAttackRows));
    StartAttackRow(row);
    // The row has to be known first, because the buff needs a fellow enemy's slot and the throws a
    // party member's. A negative slot means that no candidate was found, and the second
    // StartAttackRow then replaces the buff.
    if (row == kBuffRow) {
        const int32_t slot = ChooseBuffTarget(*this, status::MAGIC_UP);
        if (slot >= 0) return slot;
        // Every enemy already has the buff: a throw instead.
        StartAttackRow(static_cast<int32_t>(kovolib::RandomInt(kBuffRow)));
    }
    // Passing true keeps the base from starting a row over the one already started here.
    return Enemy::ChooseTarget(true);
}

// Emptying the handle matters because RunThrow launches only while it is empty; a sickle left from
// an earlier attack would block the new one.
void Harra::SetUpThrow(float multiplier, bool wholeParty) {
    SetAttackNumbers(multiplier, wholeParty);
    shotOut_.Reset();
}

void Harra::AttackBegin1() { SetUpThrow(0.4f, false); }
void Harra::AttackBegin2() { SetUpThrow(0.6f, true); }

void Harra::AttackBegin3() {
    damageMultiplier_ = 0.0f;
    wholePartyAttack_ = false;
    launch_ = 0;
    // A pure-status attack: the field holds the one status, not a mask.
    statusBits_ = status::MAGIC_UP;
    statusTurns_ = kBuffTurns;
    // Starts the cast afresh, since AttackUpdate3 asks this same object when the motion may close.
    buff_.Reset();
}

// StepMotion(true) keeps the motion looping, so its end comes only after SkipToActiveFrame has
// moved it to the closing frames. On false the state has already changed, and the caller must do
// nothing more this frame.
bool Harra::StepThrowMotion() {
    if (StepMotion(true) == kStepMotionEnd) {
        ChangeState(&BattleUnit::StateAttackFinished, kMotionIdle);
        return false;
    }
    UpdateDrawPosition();
    return true;
}

// The two throws differ only in makeShot, which creates and aims the sickle; waiting for it,
// catching it and closing the motion are common to both.
template <class Throw>
void Harra::RunThrow(Throw makeShot) {
    if (!StepThrowMotion()) return;
    ForEachFireEvent(*this, true, [&](const kovolib::Vec3& origin) {
        // Fire events come round again as the motion loops, and this test ignores them while a
        // sickle is out. If makeShot returns null because the pool is empty, the handle stays
        // empty and the next event tries again.
        if (!shotOut_) shotOut_ = makeShot(origin);
        return true;
    });
    HarraShot1Bullet* shot = shotOut_.Get();
    // HasComeBack is virtual, so the same test covers the boomerang's return leg and the end of
    // the sweep's path.
    if (!shot || !shot->HasComeBack()) return;
    shot->Kill();
    shotOut_.Reset();
    SkipToActiveFrame();
}

HarraShot1Bullet* Harra::ThrowBoomerang(const kovolib::Vec3& origin) {
    auto* shot = kovolib::ObjectManager::Instance().Create<HarraShot1Bullet>(this);
    if (!shot) return nullptr;
    const kovolib::Vec3 c = CentreOr(GetTarget(), origin);
    shot->SetVelocity((c - origin).Normalized() * kThrowSpeed);
    shot->SetPosition(origin);
    // The point is fixed at launch, so the sickle does not follow a member that moves afterwards.
    shot->SetTarget(c);
    return shot;
}

HarraShot1Bullet* Harra::ThrowSweep(const kovolib::Vec3& origin) {
    auto* shot = kovolib::ObjectManager::Instance().Create<HarraShot2Bullet>(this);
    if (!shot) return nullptr;
    // The filler units of empty slots stand in for their members: the path is the same with any party.
    const auto at = [&](int32_t slot, const kovolib::Vec3& offset) {
        // A slot without any unit yields the throw point plus the offset, so the path keeps its
        // six points.
        return CentreOr(current::GetPartyUnit(slot), origin) + offset;
    };
    shot->SetPosition(origin);
    shot->AddPathPoint(origin);
    shot->AddPathPoint(at(0, {}));
    // The offsets widen the loop around the party: a slot 1 centre at z 50 puts this point at z
    // 250.
    shot->AddPathPoint(at(1, {0.0f, 0.0f, 200.0f}));
    shot->AddPathPoint(at(3, {300.0f, 0.0f, 0.0f}));
    shot->AddPathPoint(at(2, {0.0f, 0.0f, -200.0f}));
    // Ending where it began brings the sickle back to the point it was thrown from.
    shot->AddPathPoint(origin);
    return shot;
}

void Harra::AttackUpdate1() {
    RunThrow([this](const kovolib::Vec3& o) { return ThrowBoomerang(o); });
}

void Harra::AttackUpdate2() {
    RunThrow([this](const kovolib::Vec3& o) { return ThrowSweep(o); });
}

void Harra::AttackUpdate3() {
    if (!StepThrowMotion()) return;
    const FrameEvent* events = GetFrameEvents();
    const int32_t count = GetFrameEventCount();
    for (int32_t i = 0; i < count; ++i)
        if (EventKind(events[i]) == kFrameEventFire) buff_.Cast(GetTarget(), status::MAGIC_UP, kBuffTurns, kBuffEffect);
    // Leaves the loop once the cast allows it; the attack itself finishes on a later frame, when
    // StepThrowMotion sees the motion end.
    if (buff_.ReadyToClose(stateFrames_)) SkipToActiveFrame();
}

}  // namespace palvo::battle
