#pragma once
// The status panel of one party member: name plate, lives as stars, HP, MaxHP and POWER. The controller creates
// one per filled party slot at the battle's start and attaches it to the member. Hidden while a member dodges
// or a spell card runs. Drawn in the post pass.
#include <cstdint>

#include "engine/base/Math.h"
#include "engine/scene/Object.h"
#include "game/object/GameObjectKeys.h"

namespace palvo::battle {

class BattleUnit;

class PlayerStatus final : public kovolib::Object {
public:
    PlayerStatus() : Object(kKindWidget, kUpdateKeyWidget, kDrawKeyWidget) {}

    // Post-pass flag; no unit.
    void Init() override;
    void Update() override {}

    // Binds the panel to a party unit (kept by handle) at a point of the 2D interface space.
    void Attach(BattleUnit* unit, const kovolib::Vec3& panelPosition);
    // Null when none or gone.
    BattleUnit* GetUnit() const;
    const kovolib::Vec3& GetPanelPosition() const { return panelPosition_; }

private:
    kovolib::ObjectHandle<BattleUnit> unit_;
    kovolib::Vec3 panelPosition_;
};

}  // namespace palvo::battle
