#pragma once
// The root object of every scene: a scene-root object (kind 8, update key 10, draw key 300000) with a frame
// counter, the current phase and the scene's fade. A subclass runs its phase from its Update.
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "engine/base/StateFunction.h"
#include "engine/scene/Object.h"
#include "game/object/GameObjectKeys.h"

namespace palvo {

class Fade;

class PhaseObjectBase : public kovolib::Object {
public:
    PhaseObjectBase()
        : Object(kKindSceneRoot, kUpdateKeySceneRoot, kDrawKeySceneRoot) {}

    // Keeps the fade by handle: a fade removes itself once done and its pool hands the same object out again,
    // so GetFade answers null once the fade has left the scene (a missing fade counts as finished). A template
    // only so that this header needs no complete Fade; F is always Fade.
    template <class F>
    void SetFade(F* fade) {
        static_assert(std::is_same_v<F, Fade>, "SetFade takes the scene's Fade");
        fade_ = kovolib::ObjectHandle<Fade>(fade);
    }
    void SetFade(std::nullptr_t) { fade_.Reset(); }
    Fade* GetFade() const { return fade_.Get(); }
    int32_t GetFrameCount() const { return frame_; }

protected:
    // Switches to another phase of the subclass and starts its frame count from 0.
    template <class D>
    void SetPhase(void (D::*phase)()) {
        phase_.Set(phase);
        frame_ = 0;
    }
    // Runs the current phase; nothing while none is set.
    void RunPhase() { phase_.Invoke(this); }

    int32_t frame_ = 0;  // advanced by one in every Update of the subclass
    kovolib::StateFunction<PhaseObjectBase> phase_;
    kovolib::ObjectHandle<Fade> fade_;
    kovolib::ObjectHandle<kovolib::Object> player_;  // the field controller keeps its player unit here
};

}  // namespace palvo
