#pragma once
// The two fade steps every scene root takes: starting a new fade as the scene's fade, and asking whether the
// scene's fade has finished. A fade that could not be made, or that has left the scene, counts as finished.
#include <cstdint>

#include "engine/scene/ObjectManager.h"
#include "game/object/Fade.h"
#include "game/object/PhaseObjectBase.h"

namespace palvo {

// A fade from the scene's fade pool, started in the mode over the frames, becomes the root's fade; without one
// the root keeps none.
inline void StartSceneFade(PhaseObjectBase& root, int32_t mode, int32_t frames) {
    Fade* fade = kovolib::ObjectManager::Instance().Create<Fade>(nullptr);
    if (fade) {
        fade->Start(mode, frames);
        root.SetFade(fade);
    } else {
        root.SetFade(nullptr);
    }
}

inline bool SceneFadeFinished(const PhaseObjectBase& root) {
    const Fade* fade = root.GetFade();
    return !fade || fade->IsFinished();
}

}  // namespace palvo
