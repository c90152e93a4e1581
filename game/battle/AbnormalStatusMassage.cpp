/*
 * Calls Begin, then selects kBadStatus as the picture to show.
 */
#include "game/battle/AbnormalStatusMassage.h"

namespace palvo::battle {

void AbnormalStatusMassage::Init() {
    Begin(0.0f);
    picture_ = kBadStatus;
}

}  // namespace palvo::battle
