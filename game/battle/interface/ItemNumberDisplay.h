#pragma once
// The numbers the use items pop up, shown as damage-number objects: over a battle unit as a heal number (the
// battle installs it while its menu uses an item), or rising at a point of the menus' 2D space.
#include <cstdint>

#include "engine/base/Math.h"
#include "game/data/UseItem.h"

namespace palvo::battle {

class ItemNumberDisplay final : public UseItemDisplay {
public:
    // A heal number placed at the point, rising in the menus' y-up space.
    void ShowMenuNumber(int32_t value, const kovolib::Vec3& position) override;
    // A heal number over the unit (a scene object); nothing for anything else.
    void ShowUnitNumber(int32_t value, UseItemTarget& unit) override;
};

// Installs the display for as long as the scope lives, then removes it.
class ScopedItemNumbers {
public:
    ScopedItemNumbers();
    ~ScopedItemNumbers();
    ScopedItemNumbers(const ScopedItemNumbers&) = delete;
    ScopedItemNumbers& operator=(const ScopedItemNumbers&) = delete;

private:
    ItemNumberDisplay display_;
};

}  // namespace palvo::battle
