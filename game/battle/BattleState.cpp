/*
 * Keeps the numbers and object handles that the parts of a battle share. Reset puts the totals
 * back to their starting values and drops two displays, while ClearObjects drops the objects and
 * leaves the totals readable until the next Reset. Amounts are added through SaturatingAdd, and
 * pickups and grazes also feed the score.
 */
#include "game/battle/BattleState.h"

#include "game/battle/BattleCamera.h"
#include "game/battle/BattleMath.h"
#include "game/battle/BattleObject.h"
#include "game/battle/interface/HitCountDraw.h"
#include "game/battle/interface/HpMeter.h"
#include "game/battle/interface/SpellMeter.h"
#include "game/battle/interface/TotalDamageDraw.h"

namespace palvo::battle {
namespace {

constexpr int32_t kPickupScore = 10;

}  // namespace

BattleState& BattleState::Instance() {
    static BattleState state;
    return state;
}

void BattleState::Reset() {
    spellGauge_ = 0;
    hitCount_ = 0;
    hitCountDraw_.Reset();
    totalDamageDraw_.Reset();
    totalDamage_ = 0;
    exp_ = 0;
    bonusExp_ = 0;
    score_ = 0;
    pointPickups_ = 0;
    powerPickups_ = 0;
    grazeCount_ = 0;
    money_ = 0;
    // The one number here that does not restart at zero.
    spellBonus_ = kSpellBonusAtStart;
}

void BattleState::ClearObjects() {
    camera_.Reset();
    battleObject_.Reset();
    board_ = nullptr;
    testBoard_ = nullptr;
    hitCountDraw_.Reset();
    hpMeter_.Reset();
    spellMeter_.Reset();
    totalDamageDraw_.Reset();
}

// The handle and the board pointer must change together, since GetBoard uses the handle to decide
// whether the plain pointer may still be read. The conversion to BattleBoard needs the full
// BattleObject type, hence its include above.
void BattleState::SetBattleObject(BattleObject* object) {
    battleObject_ = object;
    board_ = object;
}
void BattleState::SetCamera(BattleCamera* camera) { camera_ = camera; }
void BattleState::SetHitCountDraw(HitCountDraw* display) { hitCountDraw_ = display; }
void BattleState::SetHpMeter(HpMeter* meter) { hpMeter_ = meter; }
void BattleState::SetSpellMeter(SpellMeter* meter) { spellMeter_ = meter; }
void BattleState::SetTotalDamageDraw(TotalDamageDraw* display) { totalDamageDraw_ = display; }

// Nothing caps the gauge at 100: 95 plus 10 is kept as 105.
void BattleState::AddSpellGauge(int32_t n) { spellGauge_ = SaturatingAdd(spellGauge_, n); }
void BattleState::AddHitCount() { hitCount_ = SaturatingAdd(hitCount_, 1); }
void BattleState::AddTotalDamage(int32_t n) { totalDamage_ = SaturatingAdd(totalDamage_, n); }
void BattleState::AddExp(int32_t n) { exp_ = SaturatingAdd(exp_, n); }
void BattleState::AddBonusExp(int32_t n) { bonusExp_ = SaturatingAdd(bonusExp_, n); }
void BattleState::AddScore(int32_t n) { score_ = SaturatingAdd(score_, n); }
void BattleState::AddMoney(int32_t n) { money_ = SaturatingAdd(money_, n); }

// Count and score saturate separately, so a count at its limit still lets the score grow. Two
// point pickups, one power pickup and one graze add 40 to the score.
void BattleState::AddPointPickup() {
    pointPickups_ = SaturatingAdd(pointPickups_, 1);
    AddScore(kPickupScore);
}

void BattleState::AddPowerPickup() {
    powerPickups_ = SaturatingAdd(powerPickups_, 1);
    AddScore(kPickupScore);
}

void BattleState::AddGraze() {
    grazeCount_ = SaturatingAdd(grazeCount_, 1);
    AddScore(kPickupScore);
}

}  // namespace palvo::battle
