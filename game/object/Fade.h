#pragma once
// The full-screen fade every mode uses: it covers or uncovers the whole screen with a black or white picture,
// drawn in the post pass over everything else. Scene roots get one at every scene start (a fade-in), controllers
// create one before a scene change (a fade-out) and wait until it reports finished. Modes 2 and 3 cover the
// screen while a blur or a mosaic of the picture grows.
#include <cstdint>

#include "engine/scene/Object.h"
#include "game/object/GameObjectKeys.h"

namespace palvo {

class Fade : public kovolib::Object {
public:
    enum Mode : int32_t {
        kUncover = 0,       // black, from the current cover to clear
        kCover = 1,         // black, from clear to covered
        kCoverBlur = 2,     // a growing blur, then black
        kCoverMosaic = 3,   // a growing mosaic, then black
        kUncoverWhite = 4,  // as kUncover, white
        kCoverWhite = 5,    // as kCover, white
    };

    Fade() : Object(kKindFade, kUpdateKeyFade, kDrawKeyFade) {}

    // Pool hooks: the full-screen quad and the black and white pictures, shared by every fade of the scene.
    // The scene's end releases models and textures, so the release hook has nothing to do.
    static void LoadResources();
    static void ReleaseResources() {}

    // Opaque black, mode 0 over 60 frames, removing itself once done: a fade that is never started clears the
    // screen over 60 frames by itself.
    void Init() override;
    void Update() override;
    void Draw() override;

    // Sets the mode and the length in frames; callers create the fade and start it in the same frame. A length
    // below 1 (scripts pass theirs unchecked) is taken as 1, so the fade still ends.
    void Start(int32_t mode, int32_t frames);
    bool IsFinished() const { return active_ == 0; }
    // Cleared, the fade stays on screen with its last cover once it has finished (scripted covers).
    void SetKillWhenDone(bool kill) { killWhenDone_ = kill ? 1 : 0; }

    int32_t GetMode() const { return mode_; }
    int32_t GetFrames() const { return frames_; }
    int32_t GetFrameCount() const { return frameCount_; }
    float GetAlpha() const { return alpha_; }
    float GetStep() const { return step_; }
    float GetPassLevel() const { return passLevel_; }
    bool KillsWhenDone() const { return killWhenDone_ != 0; }
    // Whether this fade runs the renderer's screen effect (modes 2 and 3 with their pass present).
    bool OwnsScreenEffect() const { return ownsScreenEffect_; }

private:
    // Asks the renderer for the screen effect of modes 2 and 3; only with its pass present.
    void RequestScreenEffect(uint32_t effect, bool passPresent);
    void EndScreenEffect();
    void Cover();

    int32_t frameCount_ = 0;  // updates since Init; modes 2 and 3 wait on it
    int32_t frames_ = 60;
    float alpha_ = 1.0f;      // 0 clear, 1 covered
    float step_ = 0.01667f;
    float passLevel_ = 0.0f;  // blur power (mode 2) or mosaic divisor (mode 3)
    float passStep_ = 0.0f;
    uint8_t active_ = 1;
    uint8_t killWhenDone_ = 1;
    int32_t mode_ = kUncover;
    // Set only when the renderer accepted this fade's request, so the fade never ends a screen effect that
    // something else started (a shimmer, another fade's blur).
    bool ownsScreenEffect_ = false;
};

}  // namespace palvo
