// Nocta's own battle motions. Its shot effects ("eff_zako_shot", "eff_vessa_shot") are in the common table.
#include "tools/content/MotionWriter.h"

namespace datatool {
namespace {

// SHOT01, played once, fires the five spiral arms at tick 4 of its middle frame; SHOT02 holds a looping kind-5
// frame whose fire event sprays a volley on every frame, so the eighteen volleys come one a frame.
void NoctaMotions(MotionWriter& m) {
    m.Add("[SHOT01]", {{Pose::Shot0, 12, 0, kEventPreShot},
                       {Pose::Shot1, 14, 3, 0, false, {m.Fire(0, 4)}},
                       {Pose::Shot0, 10, 6}});
    m.Add("[SHOT02]", {{Pose::Shot0, 10, 0, kEventPreShot},
                       {Pose::Shot1, 30, 5, 0, false, {m.Fire(0, 0)}},
                       {Pose::Shot0, 10, 6}});
}

const OwnMotionsShelf noctaMotions(palvo::chara::NOCTA, NoctaMotions);

}  // namespace
}  // namespace datatool
