#pragma once
// An accessory: four bonuses, guard bits or'ed into the wearer's guard mask, and a value added to every bonus
// slot its bonus mask selects.
#include "game/data/ItemBase.h"

namespace palvo {

class EquipmentItem : public ItemBase {
public:
    EquipmentItem() : ItemBase(0, kItemEquipment) {}

    int32_t GetDefenceBonus() const { return defence_; }
    int32_t GetAttackBonus() const { return attack_; }
    int32_t GetIntBonus() const { return int_; }
    int32_t GetPowerBonus() const { return power_; }
    uint32_t GetGuardBits() const { return guardBits_; }
    uint32_t GetBonusMask() const { return bonusMask_; }  // bit i selects bonus slot i (0..15)
    float GetBonusValue() const { return bonusValue_; }

    void SetDefenceBonus(int32_t v) { defence_ = v; }
    void SetAttackBonus(int32_t v) { attack_ = v; }
    void SetIntBonus(int32_t v) { int_ = v; }
    void SetPowerBonus(int32_t v) { power_ = v; }
    void SetGuardBits(uint32_t v) { guardBits_ = v; }
    void SetBonusMask(uint32_t v) { bonusMask_ = v; }
    void SetBonusValue(float v) { bonusValue_ = v; }

private:
    int32_t defence_ = 0;
    int32_t attack_ = 0;
    int32_t int_ = 0;
    int32_t power_ = 0;
    uint32_t guardBits_ = 0;
    uint32_t bonusMask_ = 0;
    float bonusValue_ = 0.0f;
};

}  // namespace palvo
