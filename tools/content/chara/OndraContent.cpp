// Ondra's own battle motions. Its shot effects ("eff_zako_shot", "eff_shot_soulbird") are in the common table.
#include "tools/content/MotionWriter.h"

namespace datatool {
namespace {

// SHOT01 loops one kind-5 frame of 10 with a fire event at tick 4: the aimed stream fires once a loop until it
// is spent, the fan fires on every third frame of it within its 60 frames, and the rings every 20 frames.
void OndraMotions(MotionWriter& m) {
    m.Add("[SHOT01]", {{Pose::Shot0, 12, 0, kEventPreShot},
                       {Pose::Shot1, 10, 5, 0, false, {m.Fire(0, 4)}},
                       {Pose::Shot0, 10, 6}});
}

const OwnMotionsShelf ondraMotions(palvo::chara::ONDRA, OndraMotions);

}  // namespace
}  // namespace datatool
