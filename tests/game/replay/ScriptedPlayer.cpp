/*
 * Queues the steps of a script and plays them one frame at a time. The building methods append to
 * steps_ and return the player, so calls chain; Next works on the step at index_ and passes
 * through notes and ended steps within one call until a step gives the input. A step that overruns
 * its limit sets failure_, after which index_ stays put and nothing more is held.
 */
#include "tests/game/replay/ScriptedPlayer.h"

#include <memory>
#include <utility>

namespace replaytest {

HeldInput Pressing(std::vector<int32_t> buttons, int stickX, int stickY) {
    HeldInput h;
    h.buttons = std::move(buttons);
    h.stickX = stickX;
    h.stickY = stickY;
    return h;
}

ScriptedPlayer& ScriptedPlayer::Then(std::string what, Until done, Holding hold, int32_t limit) {
    steps_.push_back(Step{std::move(what), std::move(done), std::move(hold), limit, nullptr});
    return *this;
}

ScriptedPlayer& ScriptedPlayer::Wait(std::string what, Until done, int32_t limit) {
    return Then(std::move(what), std::move(done), [](int32_t) { return HeldInput{}; }, limit);
}

ScriptedPlayer& ScriptedPlayer::Idle(std::string what, int32_t frames) {
    // The step counts its own frames: done is asked before each, with the count of frames it has run.
    auto run = std::make_shared<int32_t>(0);
    // Both closures share the counter through the pointer, as each is stored on its own. For 3
    // frames, hold runs with local 0, 1 and 2, and done is true before a fourth.
    return Then(
        std::move(what), [run, frames] { return *run >= frames; },
        [run](int32_t local) {
            *run = local + 1;
            return HeldInput{};
        },
        frames + 1);
}

ScriptedPlayer& ScriptedPlayer::TapUntil(std::string what, int32_t button, Until done, int32_t limit,
                                         int32_t period) {
    // The first press comes at local 0, then at 6 and 12 for a period of 6. The period must not be
    // 0, as it divides.
    return Then(
        std::move(what), std::move(done),
        [button, period](int32_t local) { return local % period == 0 ? Pressing({button}) : HeldInput{}; }, limit);
}

ScriptedPlayer& ScriptedPlayer::Taps(std::string what, int32_t button, int32_t count, int32_t period) {
    auto run = std::make_shared<int32_t>(0);
    // Two taps with period 6 press at local 0 and 6 and end after 12 frames, so the last tap gets
    // its released frames too.
    return Then(
        std::move(what), [run, count, period] { return *run >= count * period; },
        [run, button, period](int32_t local) {
            *run = local + 1;
            return local % period == 0 ? Pressing({button}) : HeldInput{};
        },
        count * period + 1);
}

ScriptedPlayer& ScriptedPlayer::Hold(std::string what, int stickX, int stickY, std::vector<int32_t> buttons,
                                     Until done, int32_t limit) {
    return Then(
        std::move(what), std::move(done),
        [stickX, stickY, buttons](int32_t) { return Pressing(buttons, stickX, stickY); }, limit);
}

ScriptedPlayer& ScriptedPlayer::Note(std::function<void()> note) {
    Step s;
    s.what = "note";
    // Reached only when the note is an empty function: the step then ends at once.
    s.done = [] { return true; };
    s.note = std::move(note);
    steps_.push_back(std::move(s));
    return *this;
}

HeldInput ScriptedPlayer::Next(int32_t frame) {
    while (index_ < steps_.size() && failure_.empty()) {
        Step& s = steps_[index_];
        if (s.note) {
            s.note();
            ++index_;
            local_ = 0;
            continue;
        }
        // Asked before the limit, so a step may still end right after its last allowed frame.
        if (s.done()) {
            trace_.push_back(std::to_string(frame) + " " + s.what);
            ++index_;
            local_ = 0;
            continue;
        }
        if (local_ >= s.limit) {
            failure_ = s.what;
            break;
        }
        HeldInput held = s.hold(local_++);
        held.frame = frame;
        return held;
    }
    return HeldInput{frame, {}, 0, 0};
}

}  // namespace replaytest
