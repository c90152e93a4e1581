#pragma once
// Use items: applied to a StatusRecord from the camp menu (ApplyToRecord) or to a unit in battle (UseOnUnit).
// The use kind of the item table selects the class: 0 recovery, 1 extend, 2 medical, 3 give.
#include <cstdint>

#include "engine/base/Math.h"
#include "game/data/ItemBase.h"
#include "game/data/StatusRecord.h"

namespace palvo {

namespace battle {
class BattleUnit;
}

enum UseKind : int32_t { kUseRecovery = 0, kUseExtend = 1, kUseMedical = 2, kUseGive = 3 };
// Use scenes: 0 battle only, 1 camp menu only, anything else both.
constexpr int32_t kUseInBattleOnly = 0;
constexpr int32_t kUseInMenuOnly = 1;

// How the camp menu shows the number an item pops up (healed HP, lives added). The menu installs one while it
// is open; without one nothing is shown. Main thread.
class UseItemDisplay {
public:
    virtual ~UseItemDisplay() = default;
    // A rising number at a point of the menu's 2D space.
    virtual void ShowMenuNumber(int32_t value, const kovolib::Vec3& position) = 0;
};
// Not owned; null removes it.
void SetUseItemDisplay(UseItemDisplay* display);

class UseItemBase : public ItemBase {
public:
    UseItemBase() : ItemBase(0, kItemUse) {}

    virtual int32_t GetUseKind() const = 0;
    // Applies the item to a record from the camp menu; position is where its number pops up.
    virtual void ApplyToRecord(StatusRecord& record, const kovolib::Vec3& position) = 0;
    // Applies the item to a battle unit. Nothing by default: what an item does in battle comes with the units.
    virtual void UseOnUnit(battle::BattleUnit* unit) { (void)unit; }

    int32_t GetUseScene() const { return useScene_; }
    int32_t GetWholeParty() const { return wholeParty_; }
    bool IsUsableInBattle() const { return useScene_ != kUseInMenuOnly; }
    void SetUseScene(int32_t v) { useScene_ = v; }
    void SetWholeParty(int32_t v) { wholeParty_ = v; }

private:
    int32_t useScene_ = 0;
    int32_t wholeParty_ = 0;
};

// Heals a fraction of MaxHP.
class RecoveryItem : public UseItemBase {
public:
    int32_t GetUseKind() const override { return kUseRecovery; }
    void ApplyToRecord(StatusRecord& record, const kovolib::Vec3& position) override;
    float GetRate() const { return rate_; }
    void SetRate(float v) { rate_ = v; }

private:
    float rate_ = 0.0f;
};

// Gives back lives, up to the maximum.
class ExtendItem : public UseItemBase {
public:
    int32_t GetUseKind() const override { return kUseExtend; }
    void ApplyToRecord(StatusRecord& record, const kovolib::Vec3& position) override;
    int32_t GetLives() const { return lives_; }
    void SetLives(int32_t v) { lives_ = v; }

private:
    int32_t lives_ = 0;
};

// Cures the statuses of its mask that are not permanent.
class MedicalItem : public UseItemBase {
public:
    int32_t GetUseKind() const override { return kUseMedical; }
    void ApplyToRecord(StatusRecord& record, const kovolib::Vec3& position) override;
    uint32_t GetCureMask() const { return cureMask_; }
    void SetCureMask(uint32_t v) { cureMask_ = v; }

private:
    uint32_t cureMask_ = 0;
};

// Gives the statuses of its mask for a number of turns (lengthening, never shortening).
class GiveItem : public UseItemBase {
public:
    int32_t GetUseKind() const override { return kUseGive; }
    void ApplyToRecord(StatusRecord& record, const kovolib::Vec3& position) override;
    uint32_t GetStatusMask() const { return statusMask_; }
    int32_t GetTurns() const { return turns_; }
    void SetStatusMask(uint32_t v) { statusMask_ = v; }
    void SetTurns(int32_t v) { turns_ = v; }

private:
    uint32_t statusMask_ = 0;
    int32_t turns_ = 0;
};

}  // namespace palvo
