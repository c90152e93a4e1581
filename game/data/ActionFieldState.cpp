/*
 * Holds the one shared field state, built on first use.
 */
#include "game/data/ActionFieldState.h"

namespace palvo {

ActionFieldState& ActionFieldState::Instance() {
    static ActionFieldState state;
    return state;
}

}  // namespace palvo
