/*
 * Maps a status number to the path of its icon through a constant table, with a range check in
 * front.
 */
#include "game/data/StatusId.h"

namespace palvo {
namespace {

// Ordered like the STATUS_ID values, so entry 3 is SLUMBER's icon. A status added to the enum and
// the count needs its path at the same place; a missing one would leave a null pointer.
constexpr const char* kIconPaths[kStatusCount] = {
    "data/game/interface/poison_icon.bmp",      "data/game/interface/regene_icon.bmp",
    "data/game/interface/drunk_icon.bmp",       "data/game/interface/slumber_icon.bmp",
    "data/game/interface/dall_icon.bmp",        "data/game/interface/chain_icon.bmp",
    "data/game/interface/bless_icon.bmp",       "data/game/interface/curse_icon.bmp",
    "data/game/interface/burn_icon.bmp",        "data/game/interface/frost_icon.bmp",
    "data/game/interface/magic_up_icon.bmp",    "data/game/interface/mental_up_icon.bmp",
    "data/game/interface/power_up_icon.bmp",    "data/game/interface/int_up_icon.bmp",
    "data/game/interface/magic_down_icon.bmp",  "data/game/interface/mental_down_icon.bmp",
    "data/game/interface/power_down_icon.bmp",  "data/game/interface/int_down_icon.bmp",
};

}  // namespace

const char* GetStatusIconPath(STATUS_ID s) { return IsStatusId(s) ? kIconPaths[s] : ""; }

}  // namespace palvo
