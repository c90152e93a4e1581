#include "game/battle/interface/ItemNumberDisplay.h"

#include "engine/scene/Object.h"
#include "engine/scene/ObjectManager.h"
#include "game/battle/interface/DamageDraw.h"

namespace palvo::battle {

void ItemNumberDisplay::ShowMenuNumber(int32_t value, const kovolib::Vec3& position) {
    DamageDraw* number = kovolib::ObjectManager::Instance().Create<DamageDraw>();
    if (!number) return;
    number->ShowHeal(value);
    number->SetPosition(position);
    number->SetMenuMode();
}

void ItemNumberDisplay::ShowUnitNumber(int32_t value, UseItemTarget& unit) {
    // Every unit of the game is a scene object; a target that is not one has no place to show a number.
    auto* object = dynamic_cast<kovolib::Object*>(&unit);
    if (!object) return;
    if (DamageDraw* number = kovolib::ObjectManager::Instance().Create<DamageDraw>(object)) number->ShowHeal(value);
}

ScopedItemNumbers::ScopedItemNumbers() { SetUseItemDisplay(&display_); }

ScopedItemNumbers::~ScopedItemNumbers() { SetUseItemDisplay(nullptr); }

}  // namespace palvo::battle
