// Tubba's own battle motions. Its bucket effect ("eff_oke_00") is in the common table.
#include "tools/content/MotionWriter.h"

namespace datatool {
namespace {

// SHOT01 drops its buckets at tick 6 of a looping kind-5 frame, which the one drop of each attack then cuts.
void TubbaMotions(MotionWriter& m) {
    m.Add("[SHOT01]", {{Pose::Shot0, 12, 0, kEventPreShot},
                       {Pose::Shot1, 20, 5, 0, false, {m.Fire(0, 6)}},
                       {Pose::Shot0, 12, 6}});
}

const OwnMotionsShelf tubbaMotions(palvo::chara::TUBBA, TubbaMotions);

}  // namespace
}  // namespace datatool
