#pragma once
// EventState: the event text interpreter. The map script's EventCheck picks an event text (SetEventText); the
// field steps the interpreter once per frame, at most one command a frame, until the event ends. A single
// instance (Instance), main thread only.
//
// An event text is a run of commands "WORD args;" each followed by CR LF and an empty line (see EventText.h and
// the command files). A text the interpreter cannot go on with (an unknown word, a text that runs out without
// an ending command, a DIV whose choice window cannot be made) is reported once and its event ends, so neither
// a report repeats every frame nor the player is left in a talk that never finishes.
//
// Field objects are reached only through the EventField the field scene registers (SetField); the fade the
// last FADE made is held by handle and dropped by Clear, so nothing of an ended scene is read by the next one.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/base/Math.h"
#include "engine/scene/Object.h"

namespace palvo {

class EventArgs;
class EventField;
class Fade;

class EventState {
public:
    static EventState& Instance();

    // Everything back to the start: a new or loaded game.
    void Reset();
    // Idle, the camera home forgotten, the pending fade dropped and the field forgotten: the field releases its
    // objects, program end.
    void Clear();

    // Ask the map script's EventCheck whether an event starts on an area entry (talk id 0) or a talk with the
    // character; true when one is now running. While an event runs: false, nothing changed.
    bool CheckOnEnter();
    bool CheckTalk(int32_t charaId);
    // Loads the event text at the archive path (SetEventText, EVENT, a DIV branch); nothing while an event
    // runs. A path not in the archives leaves the text empty (logged).
    void LoadText(const std::string& path);
    // Runs a Lua chunk from the archives (SetEventFileName); the state becomes Finished.
    void RunLuaFile(const std::string& path);
    // One frame of the interpreter.
    void Step();

    bool IsRunning() const { return state_ == kRunning; }
    bool IsFinished() const { return state_ == kFinished; }
    // The character being talked to while EventCheck runs for a talk; 0 otherwise (GetNPCId).
    int32_t GetTalkId() const { return talkId_; }

    // The running field's objects; null (the default) when no field runs. Not owned. The field scene sets it
    // when it starts and clears it (or Clear does) when it releases its objects.
    void SetField(EventField* field) { field_ = field; }
    EventField* GetField() const { return field_; }

    // Inspection (tests).
    const std::string& text() const { return text_; }
    int32_t state() const { return state_; }
    int32_t waitFrames() const { return waitFrames_; }
    Fade* pendingFade() const { return pendingFade_.Get(); }
    const kovolib::Vec3& cameraHome() const { return cameraHome_; }
    const std::string& eventFolder() const { return eventFolder_; }
    const std::string& branchFile(int i) const { return branchFiles_[i & 1]; }

    static constexpr int32_t kIdle = 0;
    static constexpr int32_t kFinished = 1;
    static constexpr int32_t kRunning = 2;
    static constexpr int32_t kEnding = 3;

private:
    EventState() = default;
    EventState(const EventState&) = delete;
    EventState& operator=(const EventState&) = delete;

    using Command = void (EventState::*)(size_t blank);
    struct CommandEntry {
        const char* word;
        Command command;
    };
    static const CommandEntry kCommands[];

    bool Check(int32_t id);
    // Steps 2-4 of a frame: the fade, the pause and the choice; true when the frame ends there.
    bool WaitForFade();
    bool WaitForPause();
    bool WaitForChoice();
    // The end of an event: window reset, portraits hidden, camera home forgotten.
    void FinishEvent();
    // Reports an unreadable text once and ends the event.
    void Abort(const char* report, std::string_view word);
    // "event text error" for a command whose blank or ';' was missing.
    static void ReportTextError(const char* command);
    // The log line for a line that lacks its ';' and so runs on into the next one.
    static void ReportLineRun(const char* command);
    // A command's arguments are read: faulty (a missing blank or ';') gets ReportTextError, else a line that ran
    // on into the next gets ReportLineRun; the command goes on with what it read either way.
    static void CheckArgs(const EventArgs& args, const char* command, bool faulty);
    // Cuts the text `skip` bytes after the command's ';' (the whole text when it has none).
    void Continue(size_t semicolon, size_t skip);
    // A command's arguments are read: CheckArgs, then cuts the text `skip` after the ';'.
    void EndCommand(const EventArgs& args, const char* command, size_t skip);
    // The current area and place of the PlayerState.
    static int32_t CurrentArea();

    // Commands (EventCommands*.cpp), each handed the position of the blank after its word.
    void Talk(size_t blank);
    void Speed(size_t blank);
    void Add(size_t blank);
    void Show(size_t blank);
    void Hide(size_t blank);
    void Dir(size_t blank);
    void Anim(size_t blank);
    void Battle(size_t blank);
    void StandOn(size_t blank);
    void StandOff(size_t blank);
    void StandActive(size_t blank);
    void StandNoActive(size_t blank);
    void PlaySe(size_t blank);
    void PlayBgm(size_t blank);
    void Mess(size_t blank);
    void Telop(size_t blank);
    void Get(size_t blank);
    void Lost(size_t blank);
    void Money(size_t blank);
    void Recover(size_t blank);
    void Shop(size_t blank);
    void Flag(size_t blank);
    void Camera(size_t blank);
    void Shake(size_t blank);
    void Wait(size_t blank);
    void FadeCommand(size_t blank);
    void Div(size_t blank);
    void Event(size_t blank);
    void End(size_t blank);
    void Map(size_t blank);
    void Stage(size_t blank);
    void AreaBg(size_t blank);
    void Ending(size_t blank);
    void MiniGame(size_t blank);

    int32_t talkId_ = 0;
    int32_t state_ = kIdle;
    int32_t waitFrames_ = 0;
    int32_t waitCount_ = 0;
    kovolib::ObjectHandle<Fade> pendingFade_;
    std::string text_;
    kovolib::Vec3 cameraHome_;
    std::string eventFolder_;
    std::string branchFiles_[2];
    EventField* field_ = nullptr;
};

}  // namespace palvo
