// Briss's own battle motions. Its warning effect ("eff_vessa_laser") and ring shot effect ("eff_zako_shot") are
// in the common table.
#include "tools/content/MotionWriter.h"

namespace datatool {
namespace {

// SHOT01: the wind-up carries the laser's warning (an effect event at tick 4); the looping kind-5 frame of 12
// fires at tick 6: the beam once (held for 90 frames), or one ring a loop until four are fired.
void BrissMotions(MotionWriter& m) {
    m.Add("[SHOT01]", {{Pose::Shot0, 12, 0, 0, false, {m.PreShot(0, 4)}},
                       {Pose::Shot1, 12, 5, 0, false, {m.Fire(0, 6)}},
                       {Pose::Shot0, 10, 6}});
}

const OwnMotionsShelf brissMotions(palvo::chara::BRISS, BrissMotions);

}  // namespace
}  // namespace datatool
