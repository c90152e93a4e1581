/*
 * Frees a motion class's frame array, taking its length from the motion records because the
 * pointer carries none; with null motions the array is deleted without any image being released.
 */
#include "game/data/MotionData.h"

namespace palvo {

void FreeMotionFrames(MotionFrame* frames, const MotionRecord* motions, int32_t motionCount) {
    if (!frames) return;
    int64_t count = 0;
    for (int32_t m = 0; motions && m < motionCount; ++m) count += motions[m].frameCount > 0 ? motions[m].frameCount : 0;
    kovolib::TextureManager& textures = kovolib::TextureManager::Instance();
    for (int64_t i = 0; i < count; ++i)
        if (frames[i].image > kovolib::kEmptyTexture) textures.Release(frames[i].image);
    delete[] frames;
}

}  // namespace palvo
