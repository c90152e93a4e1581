#pragma once
// The formation screen's rules over the four party slots (a CHARA_ID each, 0 for an empty slot) and the member
// list: the reserve, the stepping over occupied slots, and the three changes (swap two slots, bring a reserve
// member into a slot, empty a slot) with the heroine always kept in the party. Plain data, no input or drawing.
#include <array>
#include <cstdint>
#include <vector>

namespace palvo::menu {

constexpr int32_t kHeroine = 1;        // CHARA_ID of the heroine: she moves but never leaves the party
constexpr int32_t kReplaceWindow = 14;  // the four slots and ten reserve rows shown at once

using PartySlots = std::array<int32_t, 4>;

// The members (in member-list order) that hold none of the slots.
std::vector<int32_t> BuildReserve(const std::vector<int32_t>& members, const PartySlots& slots);

// From index, the next occupied slot in the direction (+1 or -1), wrapping over the four and stopping after a
// full turn; index itself when no other slot is occupied and it is (or stays there when none is).
int32_t StepOccupiedSlot(const PartySlots& slots, int32_t index, int32_t direction);

// The slots exchange their members (an empty slot counts as 0). Always allowed.
void SwapSlots(PartySlots& slots, int32_t a, int32_t b);
// The reserve member takes the slot; refused (false, nothing changed) when the slot holds the heroine.
bool ReplaceFromReserve(PartySlots& slots, int32_t slot, int32_t member);
// The slot is emptied; refused (false) when it holds the heroine.
bool RemoveFromSlot(PartySlots& slots, int32_t slot);

// The replacement cursor over 4 + reserve entries: entry (0..13 on screen) and the reserve's scroll top.
struct ReplacePlace {
    int32_t entry = 0;
    int32_t top = 0;
    bool moved = false;
};
// One step forward (+1) or back (-1) with total = 4 + reserve size entries. Below 14 entries a step wraps;
// otherwise the 14-entry window scrolls the reserve when the cursor would leave it and stops at both ends.
// sideways: the step came from right or left; a sideways step that lands on slot entry 3 while the reserve is
// scrolled pulls the reserve back by one and puts the cursor on the first reserve row instead.
ReplacePlace StepReplace(ReplacePlace at, int32_t direction, int32_t total, bool sideways);

}  // namespace palvo::menu
