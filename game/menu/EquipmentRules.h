#pragma once
// The equipment screen's candidate lists and the look of a stat change, as plain data.
#include <cstdint>
#include <vector>

namespace palvo::menu {

constexpr int32_t kRemoveEntry = -1;  // the accessory list's last entry: take the accessory off

// One owned item as the lists see it.
struct OwnedPiece {
    int32_t id = 0;
    int32_t kind = 0;     // 1 weapon, 2 accessory
    int32_t wielder = 0;  // weapons: the CHARA_ID that may wield it
    int32_t bag = 0;      // owned minus equipped
};

// The member's own weapons with a piece in the bag, in owned-list order (empty: the weapon slot buzzes).
std::vector<int32_t> BuildWeaponList(int32_t member, const std::vector<OwnedPiece>& owned);
// Every accessory with a piece in the bag, in owned-list order, then the remove entry.
std::vector<int32_t> BuildAccessoryList(const std::vector<OwnedPiece>& owned);

// How a change of a stat is shown: a rise in colour 6 with the up arrow, a fall as its size in colour 7 with
// the down arrow, no change as nothing at all.
struct ChangeLook {
    bool shown = false;
    int32_t value = 0;   // the size shown
    int32_t colour = 0;  // number style
    bool up = false;     // the up arrow (else the down arrow)
};
ChangeLook LookOfChange(int32_t change);

}  // namespace palvo::menu
