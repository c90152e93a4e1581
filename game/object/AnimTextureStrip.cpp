/*
 * Loading replaces the list of texture ids and the quad id without unloading the old ones; a null
 * name table leaves the list empty but still makes the quad.
 */
#include "game/object/AnimTextureStrip.h"

namespace palvo {

void AnimTextureStrip::Load(const char* const* names, int32_t count, float halfWidth, float halfHeight) {
    textures_.clear();
    kovolib::TextureManager& textures = kovolib::TextureManager::Instance();
    for (int32_t i = 0; names && i < count; ++i) textures_.push_back(textures.Load(names[i], nullptr, 0));
    model_ = kovolib::RenderManager::Instance().CreateModel2DBottom(halfWidth, halfHeight, 0, 1, 0, 1);
}

}  // namespace palvo
