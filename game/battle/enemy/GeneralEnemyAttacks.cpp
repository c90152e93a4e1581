// The general enemy's attack kinds: twelve shot families (code = family x 10 + status variant) fired from the
// type-3 events of the attack motion, and eight support kinds (codes 1000..1031) that raise the enemies' or
// lower the party's stats. Each kind is a begin, a variant and an update handler of GeneralEnemyAttackParams.
#include <cstdint>

#include "effects/EffectPlayer.h"
#include "engine/base/Random.h"
#include "engine/scene/ObjectManager.h"
#include "game/battle/BattleBoard.h"
#include "game/battle/BattleKeys.h"
#include "game/battle/chara/CharaFrames.h"
#include "game/battle/chara/CharaMath.h"
#include "game/battle/enemy/EnemyGeneralBullet.h"
#include "game/battle/enemy/GeneralEnemy.h"
#include "game/battle/interface/AbnormalStatusMassage.h"
#include "game/data/StatusId.h"
#include "game/object/EffectLauncher.h"

namespace palvo::battle {
namespace {

using kovolib::Vec3;
using Params = GeneralEnemyAttackParams;

// These are matched against the type of a motion frame's event: type 1 shows the flash before a
// shot, type 3 fires a volley or, in a support attack, sends out the statuses. Other types pass
// through the handlers here without effect.
constexpr int32_t kEventPreShot = 1;
constexpr int32_t kEventFire = 3;
constexpr int32_t kFamilies = 12;
constexpr int32_t kShotTurns = 5;
constexpr int32_t kSupportTurns = 3;
constexpr int32_t kSupportHoldFrames = 110;  // a support attack skips to its closing frames from then on

// What each family's begin sets: volleys or shots (the attack counter), damage multiplier, whole party.
struct FamilyRow {
    int32_t counter;
    float multiplier;
    bool wholeParty;
};
// The row index is the family, so code 42 reads row 4. The counter also shapes several patterns,
// because FireRule computes angles and offsets from it: family 2 starts at 3 and so aims its
// volleys 30, 0 and -30 off in height. A changed counter therefore changes the pattern as well as
// its length.
constexpr FamilyRow kFamilyRows[kFamilies] = {
    {15, 0.18f, false}, {20, 0.2f, true},  {3, 0.2f, false},  {78, 0.58f, false},
    {6, 0.12f, true},   {1, 0.7f, false},  {84, 0.35f, true}, {6, 0.5f, true},
    {3, 0.07f, false},  {5, 0.08f, true},  {1, 0.3f, true},   {40, 0.05f, false},
};

// Whom a support kind reaches.
enum Scope : int32_t { kSelf = 0, kEnemies = 1, kTarget = 2, kParty = 3 };

// Whole numbers from -half up to modulus - half - 1: Rand(60, 30) gives -30 to 29, Rand(240, 120)
// gives -120 to 119.
float Rand(int32_t modulus, int32_t half) { return static_cast<float>(kovolib::CRand() % modulus - half); }

Vec3 Unit(const Vec3& v) { return v.Normalized(); }

// The member attacked: its centre and its position. Without one (no member left) the heroine's place.
Vec3 TargetCentre(const BattleUnit* target) {
    if (!target) return PartyHome(0);
    Vec3 centre;
    return target->GetCenter(centre);
}
Vec3 TargetPosition(const BattleUnit* target) { return target ? target->GetPosition() : PartyHome(0); }

// A shot of the kind from the point with the velocity; tinted with the colour unless that is null. A full
// pool leaves the shot out (the volley still counts).
void Shoot(GeneralEnemy& enemy, int32_t kind, const Vec3& at, const Vec3& velocity, const float* colour,
           EnemyGeneralBullet** made = nullptr) {
    EnemyGeneralBullet* shot = EnemyGeneralBullet::Launch(&enemy, kind, at, velocity);
    // Null is handed out too when the launch gave no shot, so a caller that asks for the shot must
    // test it before use.
    if (made) *made = shot;
    if (shot && colour) shot->SetColor(colour[0], colour[1], colour[2], colour[3]);
}

}  // namespace

// ---- the table of codes ----

bool Params::HandlersFor(int32_t code, Handler (&row)[kSlots]) {
    // The handlers are template instances because a member function pointer carries no argument:
    // the family number is baked into each one. The position in both arrays must equal the family,
    // as code / 10 indexes them.
    static constexpr Handler kFamilyBegin[kFamilies] = {
        &Params::BeginFamily<0>, &Params::BeginFamily<1>, &Params::BeginFamily<2>,  &Params::BeginFamily<3>,
        &Params::BeginFamily<4>, &Params::BeginFamily<5>, &Params::BeginFamily<6>,  &Params::BeginFamily<7>,
        &Params::BeginFamily<8>, &Params::BeginFamily<9>, &Params::BeginFamily<10>, &Params::BeginFamily<11>,
    };
    static constexpr Handler kFamilyUpdate[kFamilies] = {
        &Params::UpdateFamily<0>, &Params::UpdateFamily<1>, &Params::UpdateFamily<2>,  &Params::UpdateFamily<3>,
        &Params::UpdateFamily<4>, &Params::UpdateFamily<5>, &Params::UpdateFamily<6>,  &Params::UpdateFamily<7>,
        &Params::UpdateFamily<8>, &Params::UpdateFamily<9>, &Params::UpdateFamily<10>, &Params::UpdateFamily<11>,
    };
    static constexpr Handler kShotVariants[5] = {&Params::ShotVariant<0>, &Params::ShotVariant<1>,
                                                 &Params::ShotVariant<2>, &Params::ShotVariant<3>,
                                                 &Params::ShotVariant<4>};
    struct Support {
        int32_t code;
        Handler begin, variant, update;
    };
    static constexpr Support kSupports[] = {
        {1000, &Params::BeginSupport<false>, &Params::SupportVariant<1000>, &Params::UpdateSupport<kSelf>},
        {1001, &Params::BeginSupport<false>, &Params::SupportVariant<1001>, &Params::UpdateSupport<kSelf>},
        {1010, &Params::BeginSupport<true>, &Params::SupportVariant<1010>, &Params::UpdateSupport<kEnemies>},
        {1011, &Params::BeginSupport<true>, &Params::SupportVariant<1011>, &Params::UpdateSupport<kEnemies>},
        {1020, &Params::BeginSupport<false>, &Params::SupportVariant<1020>, &Params::UpdateSupport<kTarget>},
        {1021, &Params::BeginSupport<false>, &Params::SupportVariant<1021>, &Params::UpdateSupport<kTarget>},
        {1030, &Params::BeginSupport<true>, &Params::SupportVariant<1030>, &Params::UpdateSupport<kParty>},
        {1031, &Params::BeginSupport<true>, &Params::SupportVariant<1031>, &Params::UpdateSupport<kParty>},
    };

    // The row is cleared first, so a table built again keeps no handler of an earlier code.
    row[kBegin] = row[kVariant] = row[kUpdate] = nullptr;
    bool known = false;
    // Code 114 splits into family 11 and variant 4, the highest pair accepted. Code 15 fails on
    // its last digit and 120 on its family; both leave begin and update null and report false.
    if (code >= 0 && code < 10 * kFamilies && code % 10 <= 4) {
        row[kBegin] = kFamilyBegin[code / 10];
        row[kUpdate] = kFamilyUpdate[code / 10];
        known = true;
    }
    for (const Support& s : kSupports) {
        if (s.code != code) continue;
        row[kBegin] = s.begin;
        row[kVariant] = s.variant;
        row[kUpdate] = s.update;
        known = true;
    }
    // The status variant of a shot code is its last digit (remainder with the sign of the code).
    if (code < 1000) {
        // Limited to codes below 1000, since 1001 would otherwise have its support variant
        // replaced by the poison one. An unknown code such as 123 still gets variant 3 here, and a
        // negative one such as -3 gets none, its remainder being -3.
        const int32_t variant = code % 10;
        if (variant >= 0 && variant <= 4) row[kVariant] = kShotVariants[variant];
    }
    return known;
}

void Params::EndAtOnce(GeneralEnemy& enemy) { enemy.ChangeState(&BattleUnit::StateAttackFinished, kMotionIdle); }

bool Params::StepAttackFrame(GeneralEnemy& enemy) {
    // The end of the motion ends the attack even with volleys left in the counter. Callers must
    // return on false, so that nothing is fired after the state has changed.
    if (enemy.StepMotion(true) == kStepMotionEnd) {
        enemy.ChangeState(&BattleUnit::StateAttackFinished, kMotionIdle);
        return false;
    }
    enemy.UpdateDrawPosition();
    return true;
}

// ---- shot families ----

template <int32_t Family>
void Params::BeginFamily(GeneralEnemy& enemy) {
    BeginShots(enemy, Family);
}
template <int32_t Family>
void Params::UpdateFamily(GeneralEnemy& enemy) {
    UpdateShots(enemy, Family);
}

void Params::BeginShots(GeneralEnemy& enemy, int32_t family) {
    const FamilyRow& row = kFamilyRows[family];
    enemy.launch_ = 0;
    // Cleared here because variant 0 writes nothing: without this a plain shot attack would keep
    // the status bits and turns of the attack before it. The variant handler runs after this one
    // and overwrites bits, turns and colour where it has a status.
    enemy.statusBits_ = 0;
    enemy.statusTurns_ = 0;
    shotColor[0] = shotColor[1] = shotColor[2] = shotColor[3] = 1.0f;
    enemy.attackCounter_ = row.counter;
    enemy.damageMultiplier_ = row.multiplier;
    enemy.wholePartyAttack_ = row.wholeParty;
}

template <int32_t Variant>
void Params::ShotVariant(GeneralEnemy& enemy) {
    struct VariantRow {
        uint32_t bits;
        float colour[4];
    };
    // Indexed by the last digit of the code. Code 42 thus gives family 4 the CHAIN bit for 5 turns
    // and the colour (1, 1, 0, 1). Row 0 only keeps the index aligned; its colour is not used, so
    // the white of BeginShots stays.
    static constexpr VariantRow kRows[5] = {
        {0, {}},
        {1u << status::POISON, {0.0f, 1.0f, 0.0f, 1.0f}},
        {1u << status::CHAIN, {1.0f, 1.0f, 0.0f, 1.0f}},
        {1u << status::DALL, {0.0f, 0.0f, 1.0f, 1.0f}},
        {1u << status::CURSE, {2.0f, 2.0f, 2.0f, 0.0f}},
    };
    if constexpr (Variant == 0) {
        (void)enemy;  // no status: the begin's values stand
    } else {
        enemy.statusBits_ = kRows[Variant].bits;
        enemy.statusTurns_ = kShotTurns;
        for (int32_t i = 0; i < 4; ++i) shotColor[i] = kRows[Variant].colour[i];
    }
}

void Params::UpdateShots(GeneralEnemy& enemy, int32_t family) {
    // The motion is stepped before the events are read, so the events handled belong to the frame
    // just reached.
    if (!StepAttackFrame(enemy)) return;
    // The events of the frame showing now: a rule that skips to the closing frames leaves the list as it is.
    const FrameEvent* events = enemy.GetFrameEvents();
    const int32_t count = enemy.GetFrameEventCount();
    // Each type-3 event of the frame calls the rule separately, and they share one counter: two
    // such events in a frame use up two volleys in one update if the rule's timing lets them fire.
    for (int32_t i = 0; i < count; ++i) {
        const FrameEvent& e = events[i];
        if (e.GetType() == kEventFire) {
            // A true result means the counter has run out; skipping ahead cuts the rest of the
            // firing frames short.
            if (FireRule(enemy, family, FrameEventPoint(enemy, e, false))) enemy.SkipToActiveFrame();
        } else if (e.GetType() == kEventPreShot && e.words[5] == enemy.GetFrameTimer()) {
            // The timer test limits the flash to the update at which the frame's timer equals the
            // event's word 5, instead of a new flash on every update the frame is shown.
            const kovolib::BMEffectHandle flash =
                kovolib::EffectPlayer::Instance().Create("eff_fairy_pre_shot_00", kLauncherEffectGroup);
            flash.Translate(enemy.GetPosition());
            flash.ApplyTransform();
        }
    }
}

bool Params::FireRule(GeneralEnemy& enemy, int32_t family, const Vec3& at) {
    const int32_t t = enemy.GetFrameCounter();
    // A reference, so the countdown lives in the enemy between updates. Some rules lower it before
    // computing a volley and others after, which shifts their angles and offsets by one step; keep
    // the order when changing a case.
    int32_t& count = enemy.attackCounter_;
    const BattleUnit* target = enemy.GetTarget();
    const Vec3 aim = TargetCentre(target) - at;
    const float* tint = shotColor;
    switch (family) {
    case 0:
        // The frame counter sets the rhythm: off the beat the event fires nothing and uses up no
        // volley. The other rules with a remainder test work the same way.
        if (t % 4 != 0) return false;
        Shoot(enemy, 0, at, Unit(aim + Vec3(0.0f, Rand(60, 30), 0.0f)) * 10.0f, tint);
        return --count <= 0;
    case 1: {
        if (t % 2 != 0) return false;
        const int32_t kind = kovolib::RandomInt(100) >= 50 ? 2 : 0;
        // Drawn into locals one after the other, because C++ does not fix the order in which
        // constructor arguments are evaluated; the random sequence stays the same everywhere.
        const float y = Rand(60, 30);
        const float z = Rand(240, 120);
        Shoot(enemy, kind, at, Unit(aim + Vec3(0.0f, y, z)) * 10.0f, tint);
        return --count <= 0;
    }
    case 2:
        if (t % 10 != 0) return false;
        --count;
        for (int32_t k = 0; k < 5; ++k)
            Shoot(enemy, 1, at, Unit(aim + Vec3(0.0f, 30.0f * count - 30.0f, 0.0f)) * (4.0f + k), tint);
        return count <= 0;
    case 3: {
        const Vec3 d = TargetPosition(target) - at;
        // The angle falls by 10 degrees a shot: the first, at count 78, has 750 degrees, which is
        // 30, and the last, at count 1, has -20. The x distance serves as the radius for x and y
        // while z stays, so the shots sweep a cone around the z direction.
        const float a = static_cast<float>(count - 3) * 10.0f * kDegToRad;
        Shoot(enemy, 0, at, Unit(Vec3(d.x * kovolib::Cos(a), d.x * kovolib::Sin(a), d.z)) * 10.0f, tint);
        return --count <= 0;
    }
    case 4: {
        if (t % 10 != 0) return false;
        --count;
        // One depth offset for the whole volley keeps its five shots in line; only the next volley
        // strays differently.
        const float z = Rand(240, 120);
        for (int32_t k = 0; k < 5; ++k) Shoot(enemy, 1, at, Unit(aim + Vec3(0.0f, 0.0f, z)) * (4.0f + k), tint);
        return count <= 0;
    }
    case 5: {
        // The counter starts at 1, so the fan leaves once; later events of the same attack stop
        // here.
        if (count == 0) return false;
        // The angle is turned into degrees for the fan arithmetic and back below. Seven shots go
        // from 15 degrees left of the aim to 15 right in steps of 5, level, since the height of
        // the aim is dropped.
        const float base = kovolib::Vec2(aim.x, aim.z).Angle() / kDegToRad;
        for (int32_t k = 0; k < 7; ++k) {
            const float b = (base + 5.0f * k - 15.0f) * kDegToRad;
            Shoot(enemy, 0, at, Vec3(8.0f * kovolib::Cos(b), 0.0f, 8.0f * kovolib::Sin(b)), nullptr);
        }
        --count;
        return false;  // the motion plays to its end
    }
    case 6: {
        // A level spiral that ignores the target: count 84 starts at 780 degrees, which is 60, and
        // each shot turns 10 degrees back.
        const float a = static_cast<float>(count - 6) * 10.0f * kDegToRad;
        Shoot(enemy, 0, at, Vec3(10.0f * kovolib::Cos(a), 0.0f, 10.0f * kovolib::Sin(a)), tint);
        return --count <= 0;
    }
    case 7:
        if (t % 5 != 0) return false;
        for (int32_t k = 0; k < 8; ++k) {
            // Eight shots 45 degrees apart make a full ring. The count turns it by 10 degrees
            // between volleys: the first ring starts at 60 degrees, the next at 50.
            const float a = (10.0f * count + 45.0f * k) * kDegToRad;
            Shoot(enemy, 0, at, Vec3(10.0f * kovolib::Cos(a), 0.0f, 10.0f * kovolib::Sin(a)), tint);
        }
        return --count <= 0;
    case 8:
        if (t % 10 != 0) return false;
        --count;
        for (int32_t k = 0; k < 12; ++k) {
            const float b = (10.0f * count + 30.0f * k) * kDegToRad;
            // The common part at speed 8 carries the ring toward the target while the part at 1.5
            // pushes each shot outward, so the ring of twelve widens as it flies.
            const Vec3 v = Unit(aim + Vec3(0.0f, 30.0f * count - 30.0f, 0.0f)) * 8.0f +
                           Unit(Vec3(kovolib::Cos(b), kovolib::Sin(b), 0.0f)) * 1.5f;
            Shoot(enemy, 0, at, v, tint);
        }
        return count <= 0;
    case 9:
        if (t % 10 != 0) return false;
        --count;
        for (int32_t k = 0; k < 12; ++k) {
            const float b = (10.0f * count + 30.0f * k) * kDegToRad;
            // The depth offset is drawn anew for each shot, unlike family 4, so the ring scatters
            // instead of keeping its shape.
            const Vec3 v = Unit(aim + Vec3(0.0f, 0.0f, Rand(240, 120))) * 8.0f +
                           Unit(Vec3(kovolib::Sin(b), 0.0f, kovolib::Cos(b))) * 1.5f;
            Shoot(enemy, 0, at, v, tint);
        }
        return count <= 0;
    case 10:
        for (int32_t k = 0; k < 9; ++k) {
            // Nine shots from -40 to 40 degrees around the x axis, wherever the target stands. The
            // counter of 1 ends the firing after this fan.
            const float a = (10.0f * k - 40.0f) * kDegToRad;
            Shoot(enemy, 0, at, Vec3(8.0f * kovolib::Cos(a), 0.0f, 8.0f * kovolib::Sin(a)), nullptr);
        }
        return --count <= 0;
    case 11: {
        if (t % 3 != 0) return false;
        --count;
        // One shot above the member and one below, the pair of every fourth volley turning toward its centre.
        Vec3 point = TargetPosition(target);
        point.y += 140.0f + kovolib::RandomFloatScaled(10.0f);
        const Vec3 high = point;
        // Subtracted from the point already raised, so without the random parts the pair aims 140
        // above and 50 below the member's position.
        point.y -= 190.0f + kovolib::RandomFloatScaled(10.0f);
        const Vec3 low = point;
        const bool homing = count % 4 == 0;
        int32_t delay = 40 - count;
        // Held between 10 and 30: the turning pair at count 36 gets 4 raised to 10, at count 20 it
        // gets 20, and at count 4 it gets 36 lowered to 30.
        delay = delay < 10 ? 10 : (delay > 30 ? 30 : delay);
        for (const Vec3& toward : {high, low}) {
            EnemyGeneralBullet* shot = nullptr;
            Shoot(enemy, 1, at, Unit(toward - at) * 4.0f, tint, &shot);
            if (shot && homing) {
                shot->SetTarget(TargetCentre(target));
                shot->SetAimDelay(delay);
            }
        }
        return count <= 0;
    }
    default: return false;
    }
}

// ---- support kinds ----

template <bool All>
void Params::BeginSupport(GeneralEnemy& enemy) {
    enemy.wholePartyAttack_ = All;
    enemy.damageMultiplier_ = 0.0f;
    enemy.launch_ = 0;
    enemy.statusBits_ = 0;
    enemy.statusTurns_ = 0;
    // Drops the handle and the effect id of an earlier attack; the variant handler that follows
    // sets the id for this one.
    effect.Reset();
    effectId = kEffectIdCount;
    shotColor[0] = shotColor[1] = shotColor[2] = shotColor[3] = 1.0f;
    applied = false;
    closing = false;
}

template <int32_t Code>
void Params::SupportVariant(GeneralEnemy& enemy) {
    using namespace palvo::status;
    // Codes 1000 to 1011 raise and 1020 to 1031 lower; a last digit of 0 means strength, 1
    // defence. Lowering strength sets two bits, so code 1020 can put two statuses and two labels
    // on one unit.
    constexpr bool up = Code < 1020;
    constexpr bool strength = Code % 10 == 0;
    if constexpr (up) {
        enemy.statusBits_ = strength ? 1u << MAGIC_UP : 1u << MENTAL_UP;
        effectId = strength ? kEffectStrengthUp : kEffectDefenceUp;
    } else {
        enemy.statusBits_ = strength ? (1u << MAGIC_DOWN | 1u << POWER_DOWN) : 1u << MENTAL_DOWN;
        effectId = strength ? kEffectStrengthDown : kEffectDefenceDown;
    }
    enemy.statusTurns_ = kSupportTurns;
    effect.Reset();
}

template <int32_t Scope>
void Params::UpdateSupport(GeneralEnemy& enemy) {
    UpdateSupportScope(enemy, Scope);
}

void Params::UpdateSupportScope(GeneralEnemy& enemy, int32_t scope) {
    if (!StepAttackFrame(enemy)) return;
    // The raising kinds reach the enemies and show the good-status label; the lowering kinds the members.
    const bool good = scope == kSelf || scope == kEnemies;
    // Collected afresh on each update, so units that have left their slots by the time of the
    // event are not reached. With no target the list is empty, yet the attack still counts as
    // applied and closes normally.
    BattleUnit* units[kPartySlots] = {};
    int32_t unitCount = 0;
    switch (scope) {
    case kSelf: units[unitCount++] = &enemy; break;
    case kTarget:
        if (BattleUnit* target = enemy.GetTarget()) units[unitCount++] = target;
        break;
    default:
        for (int32_t i = 0; i < kPartySlots; ++i) {
            BattleUnit* unit = scope == kEnemies ? current::GetEnemy(i) : current::GetPartyUnit(i);
            if (unit && !unit->IsEmptySlot()) units[unitCount++] = unit;
        }
        break;
    }
    const FrameEvent* events = enemy.GetFrameEvents();
    const int32_t count = enemy.GetFrameEventCount();
    kovolib::ObjectManager& objects = kovolib::ObjectManager::Instance();
    for (int32_t e = 0; e < count; ++e) {
        // Once per attack: an effect that could not be made (or has ended) does not send the statuses again.
        if (events[e].GetType() != kEventFire || applied) continue;
        for (int32_t u = 0; u < unitCount; ++u) {
            BattleUnit* unit = units[u];
            for (int32_t i = 0; i < kStatusCount; ++i) {
                // The label appears only where ApplyStatus reports success; a refused status shows
                // nothing.
                if (!(enemy.statusBits_ >> i & 1u) || !unit->ApplyStatus(i, enemy.statusTurns_)) continue;
                AbnormalStatusMassage* label = objects.Create<AbnormalStatusMassage>(unit);
                if (label && good) label->SetGoodStatus();
            }
            // The handle is overwritten for each unit, so after the loop it refers to the effect
            // of the last one.
            if (IsEffectId(effectId)) effect = EffectLauncher::Instance().PlayEffect(effectId, unit->GetPosition());
        }
        applied = true;
    }
    // Once: the closing frames then play out and end the attack.
    if (applied && !closing && enemy.GetFrameCounter() >= kSupportHoldFrames) {
        enemy.SkipToActiveFrame();
        effect.Reset();
        closing = true;
    }
}

}  // namespace palvo::battle
