#pragma once
// What the title, the save list, the options, the key configuration and the exit menu share: the screen
// shaded by the fade picture behind a menu, the sampler switch menu pictures are drawn with, and the pause of
// the scene behind the exit and options menus. Main thread; the drawing calls inside the draw pass, Load in a
// pool's load hook.
#include <cstdint>

#include "engine/render/RenderManager.h"
#include "engine/render/TextureManager.h"

namespace palvo {

// The fade picture ("data/system/fade.bmp") on a quad of the whole 800 x 600 screen, its upper three quarters.
struct ScreenShade {
    kovolib::TEX_ID picture = kovolib::kFailedTexture;
    kovolib::MDL_ID quad = kovolib::kNoModel;

    void Load();
    // Centred at the alpha (0 clear, 1 opaque black); leaves the 2D transform at the identity.
    void Draw(float alpha) const;
};

// Magnification and minification of stage 0: point (menu pictures keep their pixels) or linear (the standing
// state, given back after every menu draw).
void SetPointSampling(bool point);

// Group bit 2 (with the collision state) on every object whose update key lies in 10..20000 and on the particle
// effects of groups 100..900000: the scene behind an exit or options menu stands still. Resume clears exactly
// that bit there.
void PauseSceneBehindMenu();
void ResumeSceneBehindMenu();

}  // namespace palvo
