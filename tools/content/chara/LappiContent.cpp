// Lappi's own battle motions. Its carrot effect ("eff_shot_pimm_00") is in the common table.
#include "tools/content/MotionWriter.h"

namespace datatool {
namespace {

// SP_04, the jump, rises on its kind-3 and kind-4 frames; SHOT01, played once in the air, throws a volley on
// each of its two firing frames; SP_05, the fall, holds a looping kind-5 frame until the ground and closes with a
// landing frame.
void LappiMotions(MotionWriter& m) {
    m.Add("[SP_04]", {{Pose::Float, 6, 3}, {Pose::Float, 6, 4}});
    m.Add("[SHOT01]", {{Pose::Shot0, 8, 0, kEventPreShot},
                       {Pose::Shot1, 14, 3, 0, false, {m.Fire(0, 3)}},
                       {Pose::Shot1, 14, 3, 0, false, {m.Fire(0, 3)}},
                       {Pose::Shot0, 8, 6}});
    m.Add("[SP_05]", {{Pose::Float, 8, 5}, {Pose::Idle0, 10, 6}});
}

const OwnMotionsShelf lappiMotions(palvo::chara::LAPPI, LappiMotions);

}  // namespace
}  // namespace datatool
