#pragma once
// The scripted players a replay is recorded from. Each frame a policy looks at the battle as the last frame left
// it (through the battle board: the controller's state, the units) and says what to hold in the next one.
//   fight   every member's button in the party's turn and its attack windows, the caster's button when a spell
//           card is offered, the stick steering the dodging member clear of the enemies' shots, decide on the
//           result;
//   escape  the battle menu's escape in every party turn (dodging and deciding as fight does);
//   party   the battle menu in the first party turn: the first item of its list used by the first slot's member
//           on itself (which costs that member an attack and 1 POWER); then as fight, each spell card offered
//           going to a ready member that has not cast one yet;
//   late    as fight, but dodging as a person does: seeing the shots 200 ms late, changing the stick five times a
//           second at most, and holding the slow button when half speed is safer.
#include <cstdint>
#include <memory>
#include <string>

#include "tests/game/replay/Replay.h"

namespace replaytest {

class ReplayPolicy {
public:
    virtual ~ReplayPolicy() = default;
    // What to hold in battle frame `frame`.
    virtual HeldInput Next(int32_t frame) = 0;
};

// The policy of that name; null for a name no policy has.
std::unique_ptr<ReplayPolicy> MakePolicy(const std::string& name);

}  // namespace replaytest
