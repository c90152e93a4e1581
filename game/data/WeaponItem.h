#pragma once
// A weapon: who can wield it, the attack type and attacks per turn it gives, the spell-card row of the
// wielder's names that its spell uses (-1 none), its four bonuses and the statuses its hits may inflict.
#include "game/data/ItemBase.h"

namespace palvo {

class WeaponItem : public ItemBase {
public:
    WeaponItem() : ItemBase(0, kItemWeapon) {}

    int32_t GetWielder() const { return wielder_; }
    int32_t GetAttackType() const { return attackType_; }
    int32_t GetAttacksPerTurn() const { return attacksPerTurn_; }
    int32_t GetSpellCard() const { return spellCard_; }
    int32_t GetDefence() const { return defence_; }
    int32_t GetAttack() const { return attack_; }
    int32_t GetInt() const { return int_; }
    int32_t GetPower() const { return power_; }
    uint32_t GetStatusMask() const { return statusMask_; }  // bit i: STATUS_ID i, each rolled on its own
    int32_t GetStatusTurns() const { return statusTurns_; }

    void SetWielder(int32_t v) { wielder_ = v; }
    void SetAttackType(int32_t v) { attackType_ = v; }
    void SetAttacksPerTurn(int32_t v) { attacksPerTurn_ = v; }
    void SetSpellCard(int32_t v) { spellCard_ = v; }
    void SetDefence(int32_t v) { defence_ = v; }
    void SetAttack(int32_t v) { attack_ = v; }
    void SetInt(int32_t v) { int_ = v; }
    void SetPower(int32_t v) { power_ = v; }
    void SetStatusMask(uint32_t v) { statusMask_ = v; }
    void SetStatusTurns(int32_t v) { statusTurns_ = v; }

private:
    int32_t wielder_ = 0;
    int32_t attackType_ = 0;
    int32_t attacksPerTurn_ = 0;
    int32_t spellCard_ = -1;
    int32_t defence_ = 0;
    int32_t attack_ = 0;
    int32_t int_ = 0;
    int32_t power_ = 0;
    uint32_t statusMask_ = 0;
    int32_t statusTurns_ = 0;
};

}  // namespace palvo
