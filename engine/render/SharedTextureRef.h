#pragma once
// What a holder of a shared texture keeps: the entry's slot in the texture manager and the entry's generation.
// Holders give their reference back with TextureManager::ReleaseShared (or ReleaseSceneShared for scene-owned
// ones). An entry the manager has freed never comes back under the same generation, so a reference kept past its
// entry's end is recognised and refused even when a new entry has taken the slot.
#include <cstdint>

namespace kovolib {

struct SharedTextureRef {
    uint32_t slot = 0;
    uint32_t generation = 0;  // 0: no entry
    explicit operator bool() const { return generation != 0; }
    friend bool operator==(const SharedTextureRef&, const SharedTextureRef&) = default;
};

}  // namespace kovolib
