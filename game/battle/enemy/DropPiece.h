#pragma once
// The pieces an enemy (its owner) throws out when a member's attack hits it: PowerPiece (0.2 POWER for the
// member, at most 5.0) and PointPiece (10 bonus experience). A piece flies and bounces while the attack window
// lasts; once the battle leaves the window it flies at 8 per update straight at its collector's current centre
// and is collected within 5 of it (score 10 either way). A piece whose collector has left the battle vanishes
// unrewarded. Drawn in the post pass.
#include <cstdint>

#include "engine/scene/Object.h"
#include "game/battle/enemy/DropFlight.h"
#include "game/object/GameObjectKeys.h"

namespace palvo::battle {

class BattleUnit;

class DropPiece : public kovolib::Object {
public:
    DropPiece() : Object(kKindDrop, kUpdateKeyEffect, kDrawKeyPlayerBullet) {}

    // At the enemy's frame centre, thrown up and to a random side at 2.
    void Init() override;
    void Update() override;
    // The class's picture standing at the position.
    void Draw() override;

    // Right after Create: the member who earned it (kept by handle).
    void SetTarget(BattleUnit* collector);
    BattleUnit* GetTarget() const;

protected:
    // What the collector gets.
    virtual void Reward(BattleUnit& collector) = 0;
    // The class's picture.
    virtual const DropLook& GetLook() const = 0;

private:
    kovolib::ObjectHandle<BattleUnit> collector_;
};

class PowerPiece final : public DropPiece {
public:
    // The picture on a 16 x 16 quad.
    static void LoadResources();

protected:
    const DropLook& GetLook() const override;
    // POWER + 0.2, set to 5.0 once it reaches 5.0; score 10.
    void Reward(BattleUnit& collector) override;
};

class PointPiece final : public DropPiece {
public:
    static void LoadResources();

protected:
    const DropLook& GetLook() const override;
    // Bonus experience + 10; score 10.
    void Reward(BattleUnit& collector) override;
};

}  // namespace palvo::battle
