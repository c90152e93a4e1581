#pragma once
// The draw of the battle characters' flat shots: a textured quad through the orthographic camera, with the depth
// test switched on for it alone. Main thread only.
#include "engine/base/Math.h"
#include "engine/render/RenderManager.h"
#include "engine/render/TextureManager.h"

namespace palvo::battle {

// Draws the model with the image at the world transform (with the alpha when it is 0 or more, else as the model
// is) and returns the screen point of the transform's origin, which the shot keeps as its hit centre.
kovolib::Vec2 DrawFlatShot(kovolib::TEX_ID image, kovolib::MDL_ID model, const kovolib::Matrix& world,
                           float alpha = -1.0f);

}  // namespace palvo::battle
