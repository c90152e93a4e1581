/*
 * Clamps numbers into their ranges and logs each change. Int does so for integers, while Float and
 * Double share Hold, which works in double and prints with as many digits as its caller picks.
 * LimitPartyRecord runs the numeric fields of a party record through one limiter, so each log line
 * carries that limiter's file name. A value in range passes unchanged and unlogged.
 */
#include "game/data/RecordLimits.h"

#include <cmath>

#include "engine/base/SystemLog.h"
#include "game/data/StatusRecord.h"

namespace palvo {

// lo must not lie above hi. A level of 12000 in 0..9999 comes back as 9999, and the log says that
// 12000 is outside 0..9999.
int32_t FieldLimiter::Int(const std::string& field, int32_t value, int32_t lo, int32_t hi) {
    if (value >= lo && value <= hi) return value;
    const int32_t held = value < lo ? lo : hi;
    kovolib::SystemLog::Instance().Printf("%s Warning::%s %d is outside %d..%d; %d is used", file_.c_str(),
                                          field.c_str(), value, lo, hi, held);
    return held;
}

float FieldLimiter::Float(const std::string& field, float value, float lo, float hi) {
    // Widening to double is exact, and Hold returns the value itself, one of the two float ends or
    // 0, so narrowing back loses nothing.
    return static_cast<float>(Hold(field, value, lo, hi, 6));
}

// Ten digits: a script's 1000001 is not logged as the 1e+06 it lies beyond.
double FieldLimiter::Double(const std::string& field, double value, double lo, double hi) {
    return Hold(field, value, lo, hi, 10);
}

double FieldLimiter::Hold(const std::string& field, double value, double lo, double hi, int digits) {
    if (value >= lo && value <= hi) return value;
    // NaN compares false both ways: it has no nearer end and becomes 0, the value of no effect.
    const double held = std::isnan(value) ? 0.0 : value < lo ? lo : hi;
    kovolib::SystemLog::Instance().Printf("%s Warning::%s %.*g is outside %.*g..%.*g; %.*g is used", file_.c_str(),
                                          field.c_str(), digits, value, digits, lo, digits, hi, digits, held);
    return held;
}

void LimitPartyRecord(FieldLimiter& limiter, int32_t n, StatusRecord& r) {
    const std::string at = "record " + std::to_string(n) + " ";
    r.level = limiter.Int(at + "level", r.level, 0, kMaxLevel);
    r.experience = limiter.Int(at + "experience", r.experience, 0, kMaxExperience);
    r.experienceToNext = limiter.Int(at + "experience to next", r.experienceToNext, 0, kMaxExperience);
    r.maxHp = limiter.Int(at + "MaxHP", r.maxHp, 0, kMaxStat);
    // Held to the general limit and not to MaxHP: HP 500 with MaxHP 100 passes unchanged.
    r.hp = limiter.Int(at + "HP", r.hp, 0, kMaxStat);
    r.maxLives = limiter.Int(at + "max lives", r.maxLives, 0, kMaxLives);
    r.lives = limiter.Int(at + "lives", r.lives, 0, kMaxLives);
    r.attacksPerTurn = limiter.Int(at + "attacks per turn", r.attacksPerTurn, 0, kMaxAttacksPerTurn);
    // The range of the four stats runs below zero as well, so a negative stat down to -99999999 is
    // kept.
    r.attack = limiter.Int(at + "attack", r.attack, -kMaxRecordStat, kMaxRecordStat);
    r.defence = limiter.Int(at + "defence", r.defence, -kMaxRecordStat, kMaxRecordStat);
    r.intelligence = limiter.Int(at + "int", r.intelligence, -kMaxRecordStat, kMaxRecordStat);
    r.power = limiter.Int(at + "power", r.power, -kMaxRecordStat, kMaxRecordStat);
    // The lower end is kStatusPermanent, so the mark of a permanent status survives the clamp.
    for (int32_t s = 0; s < kStatusCount; ++s)
        r.status[s] =
            limiter.Int(at + "status counter " + std::to_string(s), r.status[s], kStatusPermanent, kMaxStatusTurns);
    for (int32_t slot = 0; slot < kBonusSlotCount; ++slot)
        r.SetBonus(slot, limiter.Float(at + "bonus " + std::to_string(slot), r.GetBonus(slot), -kMaxRecordBonusRate,
                                       kMaxRecordBonusRate));
    r.attackType = limiter.Int(at + "attack type", r.attackType, kAttacker, kMulti);
    r.attackOrder = limiter.Int(at + "attack order", r.attackOrder, 0, kMaxAttackOrder);
    r.powerGauge = limiter.Float(at + "POWER", r.powerGauge, 0.0f, kMaxPowerGauge);
}

}  // namespace palvo
