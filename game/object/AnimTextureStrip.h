#pragma once
// A row of images played one after another on one quad: a plain record owned by the class that loads it (in
// its pool's load hook) and deleted by that class's release hook. The strip owns only its list of ids; the
// textures and the quad go with the scene's textures and models.
#include <cstdint>
#include <vector>

#include "engine/render/RenderManager.h"
#include "engine/render/TextureManager.h"

namespace palvo {

class AnimTextureStrip {
public:
    // Loads count images by name (no palette) and makes one quad of the half sizes standing on its bottom
    // centre. A negative count loads nothing; an image that fails keeps TEX_ID -1 (reported by the loader).
    void Load(const char* const* names, int32_t count, float halfWidth, float halfHeight);

    int32_t GetCount() const { return static_cast<int32_t>(textures_.size()); }
    kovolib::TEX_ID GetTexture(int32_t i) const { return textures_[static_cast<size_t>(i)]; }
    kovolib::MDL_ID GetModel() const { return model_; }

private:
    std::vector<kovolib::TEX_ID> textures_;
    kovolib::MDL_ID model_ = 0;
};

}  // namespace palvo
