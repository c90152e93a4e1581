#pragma once
// The common shape of a boss's small familiars (Drusa's fairies, Skarvel's orbiting bits): an object of kind 128
// (update key 501, draw key 5000) drawn as a textured quad standing at its position in the 3D scene, whose
// projected centre is its hit centre. The class keeps its images and quad; the bit draws the ones it was given.
// Main thread only.
#include <cstdint>

#include "engine/render/RenderManager.h"
#include "engine/render/TextureManager.h"
#include "engine/scene/Object.h"

namespace palvo::battle {

class BossBit : public kovolib::Object {
public:
    BossBit();

    // The image on the quad at the position (perspective, depth test on for the quad); the point projected
    // becomes the hit centre.
    void Draw() override;

    int32_t GetAge() const { return age_; }
    kovolib::TEX_ID GetImage() const { return image_; }

protected:
    // Age 0, the image and quad, hit centre off the field (1000, 1000) until the first draw.
    void InitBit(kovolib::TEX_ID image, kovolib::MDL_ID quad);

    int32_t age_ = 0;
    kovolib::TEX_ID image_ = 0;
    kovolib::MDL_ID model_ = 0;
};

}  // namespace palvo::battle
