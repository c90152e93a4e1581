#pragma once
// The ranges the game can use for the numbers of its records, and the one rule every reader of a stat file,
// an item table or a save applies to them: a value outside its field's range is clamped to the nearest end,
// NaN to 0 (infinities are outside like any large value), and each clamp is logged with the file and the
// field. The ranges lie far above anything real data holds and keep every sum the game forms of them (a stat
// with its weapon and four accessories, a bonus slot with four accessories) well inside 32 bits; the sums
// themselves saturate as well (Saturating.h).
#include <cstdint>
#include <string>
#include <utility>

namespace palvo {

constexpr int32_t kMaxLevel = 9999;
constexpr int32_t kMaxExperience = 99999999;  // experience to the next level, and what an enemy is worth
// MaxHP and the attack, defence, int and power of a level row; also the bound of each equipment bonus to them.
constexpr int32_t kMaxStat = 9999999;
// A record's stat with its equipment (the row plus five pieces of equipment stay below it).
constexpr int32_t kMaxRecordStat = 99999999;
constexpr int32_t kMaxLives = 99;
constexpr int32_t kMaxAttacksPerTurn = 99;
constexpr int32_t kMaxStatusTurns = 9999;  // a status counter, and the turns an item or weapon gives (-1 = permanent)
constexpr int32_t kMaxAttackOrder = 5;
constexpr float kMaxBonusRate = 100.0f;        // a bonus value of a stat file or an accessory (fraction, 1.0 = 100 %)
constexpr float kMaxRecordBonusRate = 500.0f;  // a record's bonus slot with four accessories
constexpr float kMaxRecoveryRate = 100.0f;     // the fraction of MaxHP a recovery item heals
constexpr float kMaxPowerGauge = 5.0f;
constexpr int32_t kMaxPrice = 99999999;
constexpr int32_t kMaxWallet = 999999999;  // points, money, coin jar
constexpr int32_t kMaxEnemyMoney = 99999999;
// A saved bag count. Owned counts stop at 99, but a load restores the bag count as saved, so the range is wider.
constexpr int32_t kMaxBagCount = 9999;
// A position, size or distance in a field, either way from 0 (a place is a few thousand units across).
constexpr float kMaxFieldCoordinate = 1000000.0f;
// A saved play time in seconds: a hundred years.
constexpr double kMaxPlayTime = 100.0 * 365.25 * 24 * 3600;

struct StatusRecord;

// Clamps the fields of one file into their ranges, logging "<file> Warning::<field> ..." for each.
class FieldLimiter {
public:
    explicit FieldLimiter(std::string file) : file_(std::move(file)) {}

    int32_t Int(const std::string& field, int32_t value, int32_t lo, int32_t hi);
    float Float(const std::string& field, float value, float lo, float hi);
    // The same for a value read as a double (a script's number), held before it is narrowed to a float.
    double Double(const std::string& field, double value, double lo, double hi);

private:
    double Hold(const std::string& field, double value, double lo, double hi, int digits);

    std::string file_;
};

// A party record as a save keeps it (level, experience, HP and lives, stats with equipment, counters, bonus
// slots, attack type and order, POWER), each field named after the record ("record <n> <field>").
void LimitPartyRecord(FieldLimiter& limiter, int32_t n, StatusRecord& record);

}  // namespace palvo
