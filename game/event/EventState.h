#pragma once
// EventState: the event text interpreter. The map script's EventCheck picks an event text (SetEventText); the
// field steps the interpreter once per frame, at most one command a frame, until the event ends. A single
// instance (Instance), main thread only.
#include <cstdint>
#include <string>

namespace palvo {

class EventState {
public:
    static EventState& Instance();

    // Everything back to the start: a new or loaded game.
    void Reset();
    // Idle, the camera home forgotten: the field releases its objects, program end.
    void Clear();

    // Ask the map script's EventCheck whether an event starts on an area entry (talk id 0) or a talk with the
    // character; true when one is now running.
    bool CheckOnEnter();
    bool CheckTalk(int32_t charaId);
    // Loads the event text at the archive path (SetEventText, EVENT, a DIV branch).
    void LoadText(const std::string& path);
    // Runs a Lua chunk from the archives (SetEventFileName).
    void RunLuaFile(const std::string& path);
    // One frame of the interpreter.
    void Step();

    bool IsRunning() const { return state_ == kRunning; }
    bool IsFinished() const { return state_ == kFinished; }
    // The character being talked to while EventCheck runs for a talk; 0 otherwise (GetNPCId).
    int32_t GetTalkId() const { return talkId_; }

    // The rest of the event text still to run (tests).
    const std::string& text() const { return text_; }

    static constexpr int32_t kIdle = 0;
    static constexpr int32_t kFinished = 1;
    static constexpr int32_t kRunning = 2;
    static constexpr int32_t kEnding = 3;

private:
    EventState() = default;
    EventState(const EventState&) = delete;
    EventState& operator=(const EventState&) = delete;

    int32_t talkId_ = 0;
    int32_t state_ = kIdle;
    std::string text_;
};

}  // namespace palvo
