#pragma once
// The words by which the object manager, the collision list and the scene manager order, filter and pair
// objects whatever the game makes of them: life-cycle flags, collision states, the sentinel key, the draw
// bands, the scene ids that mean no change and the end of the program, the draw mask after a reset and the
// table sizes. The kinds, keys, groups, scene ids and masks of the game's objects are the game's own.
#include <cstdint>

namespace kovolib {

// Object flags.
constexpr uint32_t kFlagNew = 0x80000000;       // created, not yet updated: in every draw mask
constexpr uint32_t kFlagDead = 0x40000000;      // killed; removed by the update pass
constexpr uint32_t kFlagPostPass = 0x20000000;  // drawn by the post pass instead of the banded draw
// The line of the renderer's held frame: what is drawn before this object's Draw (its PreDraw and DrawUnder
// with it, both drawing the same for as long as it lives) may be kept and shown in place of being drawn again,
// the object's Draw and the objects after it drawn over it every frame. A line stands in the main pass's upper
// band or, when the main pass has none, in the post pass.
constexpr uint32_t kFlagHoldLine = 0x10000000;

// Collision states.
constexpr uint32_t kCollisionNone = 0;                 // not listed
constexpr uint32_t kCollisionListed = 0x40000000;      // listed; exactly this value takes part in the pass
constexpr uint32_t kCollisionKilled = 0x80000000;      // the next purge drops the node

// Keys. The sentinels carry kSentinelKey, which ends every walk; no object uses it.
constexpr uint32_t kSentinelKey = 0xFFFFFFFF;

// Draw bands: below kDepthBandBegin drawn in key order, from kDepthBandBegin to below kUpperBandBegin sorted
// by depth every frame, from kUpperBandBegin on in key order again. Draw key 0 is never drawn.
constexpr uint32_t kDrawKeyNone = 0;
constexpr uint32_t kDepthBandBegin = 1000;
constexpr uint32_t kUpperBandBegin = 10000;

// Scene ids. In the next-id field 0 means no change pending and -1 ends the program.
constexpr int32_t kSceneNone = 0;
constexpr int32_t kSceneQuit = -1;

// The object manager's draw mask after a reset.
constexpr uint32_t kDrawMaskReset = kFlagNew;

// Table sizes: entries 0 and 1 of the object table and of the collision list are the two sentinels.
constexpr uint32_t kObjectTableSize = 1024;
constexpr uint32_t kMaxObjects = kObjectTableSize - 2;
constexpr uint32_t kCollisionNodeCount = 1024;
constexpr uint32_t kMaxPoolCapacity = 1024;

}  // namespace kovolib
