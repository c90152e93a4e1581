/*
 * Works out party changes and cursor steps on plain values passed in by the caller, keeping no
 * state between calls. The three slot changes edit the caller's array in place, while the steppers
 * return the new position. Slot indices given to the change functions must be 0 to 3, as they are
 * not checked.
 */
#include "game/menu/FormationRules.h"

#include <algorithm>

namespace palvo::menu {

std::vector<int32_t> BuildReserve(const std::vector<int32_t>& members, const PartySlots& slots) {
    std::vector<int32_t> reserve;
    for (int32_t id : members)
        if (std::find(slots.begin(), slots.end(), id) == slots.end()) reserve.push_back(id);
    return reserve;
}

int32_t StepOccupiedSlot(const PartySlots& slots, int32_t index, int32_t direction) {
    const int32_t n = static_cast<int32_t>(slots.size());
    // Brings an index outside the range into it, -1 becoming 3. The loop's last pass tests the
    // starting slot itself.
    int32_t i = ((index % n) + n) % n;
    for (int32_t k = 0; k < n; ++k) {
        i = (i + direction + n) % n;
        if (slots[i] != 0) return i;
    }
    return ((index % n) + n) % n;
}

void SwapSlots(PartySlots& slots, int32_t a, int32_t b) { std::swap(slots[a], slots[b]); }

bool ReplaceFromReserve(PartySlots& slots, int32_t slot, int32_t member) {
    if (slots[slot] == kHeroine) return false;
    slots[slot] = member;
    return true;
}

bool RemoveFromSlot(PartySlots& slots, int32_t slot) {
    if (slots[slot] == kHeroine) return false;
    slots[slot] = 0;
    return true;
}

ReplacePlace StepReplace(ReplacePlace at, int32_t direction, int32_t total, bool sideways) {
    ReplacePlace out = at;
    out.moved = false;
    if (total <= 0) return out;
    if (total < kReplaceWindow) {
        out.entry = (at.entry + direction + total) % total;
        out.top = 0;
        out.moved = true;
    } else {
        const int32_t entry = at.entry + direction;
        if (entry >= kReplaceWindow) {
            // With total 16, top stops at 2; entry stays 13 while scrolling.
            if (at.top + kReplaceWindow < total) {
                ++out.top;
                out.moved = true;
            }
        } else if (entry < 0) {
            if (at.top > 0) {
                --out.top;
                out.moved = true;
            }
        } else {
            out.entry = entry;
            out.moved = true;
        }
    }
    // Left from entry 4 with top 3 gives top 2, entry 4.
    if (sideways && out.top > 0 && out.entry == 3) {
        --out.top;
        out.entry = 4;
    }
    return out;
}

}  // namespace palvo::menu
