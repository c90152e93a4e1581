#pragma once
// Use items: applied to a StatusRecord from the camp menu (ApplyToRecord) or to a unit in battle (UseOnUnit).
// The use kind of the item table selects the class: 0 recovery, 1 extend, 2 medical, 3 give.
#include <cstdint>

#include "engine/base/Math.h"
#include "game/data/ItemBase.h"
#include "game/data/StatusId.h"
#include "game/data/StatusRecord.h"

namespace palvo {

// A battle unit as the use items see it. The game's units (palvo::Unit, and so every battle unit) implement
// it; the items' rules stay here and reach the unit's own record, status rules and pictures through it.
class UseItemTarget {
public:
    // The unit's own record, which the item changes.
    virtual StatusRecord& GetStatusRecord() = 0;
    // The unit's status rules; ids outside 0..17 change nothing.
    virtual bool ApplyStatus(STATUS_ID id, int32_t turns) = 0;
    virtual void CureStatus(STATUS_ID id) = 0;
    // Restarts the status tint cycle, so that newly given statuses show at once.
    virtual void ResetTint() = 0;
    // The three heal meshes on the unit.
    virtual void PlayHealMeshes() = 0;
    // A common particle effect (an EFFECT_ID) at the unit's position.
    virtual void PlayEffectAtUnit(int32_t effectId) = 0;

protected:
    ~UseItemTarget() = default;
};

enum UseKind : int32_t { kUseRecovery = 0, kUseExtend = 1, kUseMedical = 2, kUseGive = 3 };
// Use scenes: 0 battle only, 1 camp menu only, anything else both.
constexpr int32_t kUseInBattleOnly = 0;
constexpr int32_t kUseInMenuOnly = 1;

// How the number an item pops up (healed HP, lives added) is shown. The camp menu installs one while it is
// open, the battle while its item list is used; without one nothing is shown. Main thread.
class UseItemDisplay {
public:
    virtual ~UseItemDisplay() = default;
    // A rising number at a point of the menu's 2D space.
    virtual void ShowMenuNumber(int32_t value, const kovolib::Vec3& position) = 0;
    // The battle's number over a unit (the unit is a palvo::Unit). Nothing unless the display shows them.
    virtual void ShowUnitNumber(int32_t value, UseItemTarget& unit) {
        (void)value;
        (void)unit;
    }
};
// Not owned; null removes it.
void SetUseItemDisplay(UseItemDisplay* display);

class UseItemBase : public ItemBase {
public:
    UseItemBase() : ItemBase(0, kItemUse) {}

    virtual int32_t GetUseKind() const = 0;
    // Applies the item to a record from the camp menu; position is where its number pops up.
    virtual void ApplyToRecord(StatusRecord& record, const kovolib::Vec3& position) = 0;
    // Applies the item to a battle unit; null does nothing.
    virtual void UseOnUnit(UseItemTarget* unit) = 0;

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
    void UseOnUnit(UseItemTarget* unit) override;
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
    void UseOnUnit(UseItemTarget* unit) override;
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
    void UseOnUnit(UseItemTarget* unit) override;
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
    void UseOnUnit(UseItemTarget* unit) override;
    uint32_t GetStatusMask() const { return statusMask_; }
    int32_t GetTurns() const { return turns_; }
    void SetStatusMask(uint32_t v) { statusMask_ = v; }
    void SetTurns(int32_t v) { turns_ = v; }

private:
    uint32_t statusMask_ = 0;
    int32_t turns_ = 0;
};

}  // namespace palvo
