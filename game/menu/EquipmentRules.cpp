/*
 * Filters owned items into candidate lists that keep the input order, and turns the sign of a stat
 * change into its drawing data.
 */
#include "game/menu/EquipmentRules.h"

namespace palvo::menu {

std::vector<int32_t> BuildWeaponList(int32_t member, const std::vector<OwnedPiece>& owned) {
    std::vector<int32_t> list;
    for (const OwnedPiece& piece : owned)
        if (piece.kind == 1 && piece.wielder == member && piece.bag > 0) list.push_back(piece.id);
    return list;
}

std::vector<int32_t> BuildAccessoryList(const std::vector<OwnedPiece>& owned) {
    std::vector<int32_t> list;
    for (const OwnedPiece& piece : owned)
        if (piece.kind == 2 && piece.bag > 0) list.push_back(piece.id);
    // Added unconditionally, so this list is never empty, unlike the weapon list.
    list.push_back(kRemoveEntry);
    return list;
}

ChangeLook LookOfChange(int32_t change) {
    // Zero keeps the defaults and stays hidden; -5 gives value 5 in colour 7.
    ChangeLook look;
    if (change > 0) {
        look = {true, change, 6, true};
    } else if (change < 0) {
        look = {true, -change, 7, false};
    }
    return look;
}

}  // namespace palvo::menu
