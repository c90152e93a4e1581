// Zira's own battle motions. Its buff effects ("eff_dffup_st_00", "eff_strup_st_00") and ring shot effect
// ("eff_vessa_shot") are in the common table.
#include "tools/content/MotionWriter.h"

namespace datatool {
namespace {

// SHOT01 has a kind-5 frame of 16 with a fire event at tick 5: the buffs loop on it until 110 frames have
// passed (casting on its first event); the ring plays it once, firing one ring.
void ZiraMotions(MotionWriter& m) {
    m.Add("[SHOT01]", {{Pose::Shot0, 12, 0, kEventPreShot},
                       {Pose::Shot1, 16, 5, 0, false, {m.Fire(0, 5)}},
                       {Pose::Shot0, 10, 6}});
}

const OwnMotionsShelf ziraMotions(palvo::chara::ZIRA, ZiraMotions);

}  // namespace
}  // namespace datatool
