#pragma once
// Scripted players for whole-game replays (GameReplayer): a script is a list of steps, each with what it holds while it runs
// and the state of the game that ends it. Every frame the player looks at the game as the last frame left it and
// says what to hold in the next one (a ReplayPolicy). A step that does not end within its limit stops the
// script with its name as the failure.
//
// Presses are edges: a tap holds the button for one frame and lets it go for the rest of its period, so that a
// screen sees every press as a new one and has time to answer it before the next.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tests/game/replay/GameReplayer.h"

namespace replaytest {

class ScriptedPlayer : public GamePolicy {
public:
    using Until = std::function<bool()>;
    using Holding = std::function<HeldInput(int32_t local)>;  // local: frames since the step began

    // A step of its own making; `limit` frames at most.
    ScriptedPlayer& Then(std::string what, Until done, Holding hold, int32_t limit);
    // Nothing held until done.
    ScriptedPlayer& Wait(std::string what, Until done, int32_t limit = 600);
    // Nothing held for the frames.
    ScriptedPlayer& Idle(std::string what, int32_t frames);
    // The button tapped every `period` frames until done.
    ScriptedPlayer& TapUntil(std::string what, int32_t button, Until done, int32_t limit = 300, int32_t period = 6);
    // The button tapped `count` times, `period` frames apart.
    ScriptedPlayer& Taps(std::string what, int32_t button, int32_t count, int32_t period = 6);
    // The stick (and the buttons) held until done.
    ScriptedPlayer& Hold(std::string what, int stickX, int stickY, std::vector<int32_t> buttons, Until done,
                         int32_t limit = 600);
    // Something the script notes at this point of the game (no frame passes).
    ScriptedPlayer& Note(std::function<void()> note);

    HeldInput Next(int32_t frame) override;
    // Every step has ended.
    bool Done() const override { return index_ >= steps_.size(); }
    // "did not manage to " and the step that did not end within its limit; empty while none has failed.
    std::string Fault() const override { return failure_.empty() ? "" : "did not manage to " + failure_; }
    // Each step that ended, with the frame it ended before: "frame what".
    const std::vector<std::string>& Trace() const { return trace_; }

private:
    struct Step {
        std::string what;
        Until done;
        Holding hold;
        int32_t limit = 0;
        std::function<void()> note;
    };
    std::vector<Step> steps_;
    size_t index_ = 0;
    int32_t local_ = 0;
    std::string failure_;
    std::vector<std::string> trace_;
};

HeldInput Pressing(std::vector<int32_t> buttons, int stickX = 0, int stickY = 0);

}  // namespace replaytest
