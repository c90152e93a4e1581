#pragma once
// The running battle's shared record: where every battle object finds the controller, the camera and the
// interface objects, and where the numbers of the battle add up (spell gauge, hit count, damage total,
// experience, score, money, pickups, grazes, the spell-card bonus). The controller resets it when a battle
// starts; units, drops and interface objects add to it; the result reads the totals. Outside a battle only the
// field's script binding writes into it: the environment file of the next battle stage.
//
// One instance for the program's life (Instance). Main thread only. The objects are kept by handle: each getter
// answers null once its object has left the scene, so nothing outside a battle (or after its scene ended) can
// reach a stale address. The totals stop at the int32 limits instead of overflowing.
#include <cstdint>
#include <string>

#include "engine/base/Math.h"
#include "engine/scene/Object.h"

namespace palvo::battle {

class BattleBoard;
class BattleCamera;
class BattleObject;
class HitCountDraw;
class HpMeter;
class SpellMeter;
class TotalDamageDraw;

class BattleState {
public:
    static constexpr int32_t kSpellBonusAtStart = 10000;

    static BattleState& Instance();

    // The controller's set-up, before it creates anything: spell gauge, hit count, hit-count display,
    // damage-total display, damage total, experience, bonus experience, score, point and power pickups, graze
    // count and money := 0; spell bonus := 10000. The other objects, the last hit position and the environment
    // file name stay.
    void Reset();
    // Forgets the six objects (the battle scene's end).
    void ClearObjects();

    // Objects of the running battle; null when absent. The controller fills them in this order: battle object,
    // camera, hit-count display, HP meter, spell meter (none when no member holds a spell card).
    void SetBattleObject(BattleObject* object);
    BattleObject* GetBattleObject() const { return battleObject_.Get(); }
    // The controller's board (BattleBoard.h) while the controller is in the scene, else null.
    const BattleBoard* GetBoard() const { return battleObject_.Get() ? board_ : nullptr; }
    void SetCamera(BattleCamera* camera);
    BattleCamera* GetCamera() const { return camera_.Get(); }
    void SetHitCountDraw(HitCountDraw* display);
    HitCountDraw* GetHitCountDraw() const { return hitCountDraw_.Get(); }
    void SetHpMeter(HpMeter* meter);
    HpMeter* GetHpMeter() const { return hpMeter_.Get(); }
    void SetSpellMeter(SpellMeter* meter);
    SpellMeter* GetSpellMeter() const { return spellMeter_.Get(); }
    // Set by the first damage number of an attack; cleared by the display's own Kill and by the controller.
    void SetTotalDamageDraw(TotalDamageDraw* display);
    TotalDamageDraw* GetTotalDamageDraw() const { return totalDamageDraw_.Get(); }

    // The gauge from which a spell card is offered (100 or more).
    void SetSpellGauge(int32_t n) { spellGauge_ = n; }
    int32_t GetSpellGauge() const { return spellGauge_; }
    void AddSpellGauge(int32_t n);
    // Hits of the current party attack phase.
    void SetHitCount(int32_t n) { hitCount_ = n; }
    int32_t GetHitCount() const { return hitCount_; }
    void AddHitCount();
    // The running damage of the current attack.
    void SetTotalDamage(int32_t n) { totalDamage_ = n; }
    int32_t GetTotalDamage() const { return totalDamage_; }
    void AddTotalDamage(int32_t n);
    void AddExp(int32_t n);
    int32_t GetExp() const { return exp_; }
    void AddBonusExp(int32_t n);
    int32_t GetBonusExp() const { return bonusExp_; }
    void AddScore(int32_t n);
    int32_t GetScore() const { return score_; }
    void AddMoney(int32_t n);
    int32_t GetMoney() const { return money_; }
    // Each + 1 and score + 10.
    void AddPointPickup();
    void AddPowerPickup();
    void AddGraze();
    int32_t GetPointPickups() const { return pointPickups_; }
    int32_t GetPowerPickups() const { return powerPickups_; }
    int32_t GetGrazeCount() const { return grazeCount_; }
    // The bonus paid when an enemy's spell card has been dodged.
    void SetSpellBonus(int32_t n) { spellBonus_ = n; }
    int32_t GetSpellBonus() const { return spellBonus_; }
    // Where the member dodging an enemy card was last hit; the origin until then, and never cleared by Reset.
    void SetLastHitPosition(const kovolib::Vec3& position) { lastHitPosition_ = position; }
    void GetLastHitPosition(kovolib::Vec3& out) const { out = lastHitPosition_; }
    // The environment file of the next battle stage; "" when none was named. Survives battles.
    void SetBattleBGEnvFile(const char* path) { bgEnvFile_ = path ? path : ""; }
    const char* GetBattleBGEnvFile() const { return bgEnvFile_.c_str(); }

private:
    BattleState() = default;
    BattleState(const BattleState&) = delete;
    BattleState& operator=(const BattleState&) = delete;

    kovolib::ObjectHandle<BattleCamera> camera_;
    kovolib::ObjectHandle<BattleObject> battleObject_;
    const BattleBoard* board_ = nullptr;  // the controller's, read only while its handle holds
    kovolib::ObjectHandle<HitCountDraw> hitCountDraw_;
    kovolib::ObjectHandle<HpMeter> hpMeter_;
    kovolib::ObjectHandle<SpellMeter> spellMeter_;
    kovolib::ObjectHandle<TotalDamageDraw> totalDamageDraw_;
    kovolib::Vec3 lastHitPosition_;
    int32_t spellGauge_ = 0;
    int32_t hitCount_ = 0;
    int32_t totalDamage_ = 0;
    int32_t exp_ = 0;
    int32_t bonusExp_ = 0;
    int32_t score_ = 0;
    int32_t pointPickups_ = 0;
    int32_t powerPickups_ = 0;
    int32_t grazeCount_ = 0;
    int32_t money_ = 0;
    int32_t spellBonus_ = kSpellBonusAtStart;
    std::string bgEnvFile_;
};

}  // namespace palvo::battle
