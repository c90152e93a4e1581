// The damage of a shot: the shooter's own formula, found through the shot's owner. Lives with the battle
// because the shot base (game/object) knows nothing of battle units.
#include "engine/scene/ObjectConstants.h"
#include "game/battle/BattleUnit.h"
#include "game/object/BulletBase.h"
#include "game/object/GameObjectKeys.h"

namespace palvo::battle {
namespace {

constexpr uint32_t kBattleUnitKinds = kKindPlayerUnit | kKindEnemy;

bool IsLiveBattleUnit(const kovolib::Object* object) {
    return object && object->GetEntrySerial() != 0 && (object->GetFlags() & kovolib::kFlagDead) == 0 &&
           (object->GetKind() & kBattleUnitKinds) != 0;
}

}  // namespace

BattleUnit* ShooterOf(const palvo::BulletBase& shot) {
    kovolib::Object* owner = shot.GetLiveOwner();
    if (!owner) return nullptr;
    if (owner->GetKind() & kBattleUnitKinds) return static_cast<BattleUnit*>(owner);
    if ((owner->GetKind() & kKindOptionUnit) && (owner->GetFlags() & kovolib::kFlagDead) == 0) {
        // A familiar or a bit: its own owner shoots. That one is kept only as the familiar's owner word; a
        // familiar dies with its owner, so a live familiar's owner is taken while it is a live battle unit.
        kovolib::Object* shooter = owner->GetOwner();
        return IsLiveBattleUnit(shooter) ? static_cast<BattleUnit*>(shooter) : nullptr;
    }
    return nullptr;
}

}  // namespace palvo::battle

namespace palvo {

int32_t BulletBase::ComputeDamage(int32_t defence) const {
    battle::BattleUnit* shooter = battle::ShooterOf(*this);
    return shooter ? shooter->ComputeDamage(defence, true, damageMultiplier_) : 0;
}

}  // namespace palvo
