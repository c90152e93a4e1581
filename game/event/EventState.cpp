/*
 * Runs an event written as a text of commands, at most one command per Step. Check calls the
 * script function EventCheck, which can load the text through LoadText while it runs, and a true
 * result starts the event. Step first lets a pending fade, a pause, an open choice and the message
 * window hold it back, then looks up the first word and calls its handler with the word's length.
 * The handlers share text_ and the wait fields, and the helpers at the end report faulty arguments
 * and cut a finished command off the text. FinishEvent puts the window, portraits and camera home
 * back.
 */
#include "game/event/EventState.h"

#include <algorithm>

extern "C" {
#include <lua.h>
}

#include "engine/assets/ArchiveManager.h"
#include "engine/base/ReportError.h"
#include "engine/base/SystemLog.h"
#include "game/Buttons.h"
#include "game/SystemHub.h"
#include "game/data/PlayerState.h"
#include "game/event/EventLua.h"
#include "game/data/EventText.h"
#include "game/object/Fade.h"
#include "game/widget/GraphicsRegistry.h"
#include "game/widget/MessageWindow.h"
#include "game/widget/SelectMessage.h"

namespace palvo {
namespace {

// Words in log lines are cut, so a text of any length logs one short line.
constexpr size_t kLoggedWordMax = 32;

// A missing window counts as idle, so a scene without one does not hold its event up for ever.
bool WindowIdle() {
    const MessageWindow* window = SystemHub::Instance().GetFieldMessageWindow();
    return !window || window->IsIdle();
}

}  // namespace

// The words in the order they are tested.
const EventState::CommandEntry EventState::kCommands[] = {
    {"TALK", &EventState::Talk},
    {"SPEED", &EventState::Speed},
    {"ADD", &EventState::Add},
    {"SHOW", &EventState::Show},
    {"HIDE", &EventState::Hide},
    {"DIR", &EventState::Dir},
    {"ANIM", &EventState::Anim},
    {"BATTLE", &EventState::Battle},
    {"STAND_ON", &EventState::StandOn},
    {"STAND_OFF", &EventState::StandOff},
    {"STAND_ACTIVE", &EventState::StandActive},
    {"STAND_NO_ACTIVE", &EventState::StandNoActive},
    {"PLAY_SE", &EventState::PlaySe},
    {"PLAY_BGM", &EventState::PlayBgm},
    {"MESS", &EventState::Mess},
    {"TELOP", &EventState::Telop},
    {"GET", &EventState::Get},
    {"LOST", &EventState::Lost},
    {"MONEY", &EventState::Money},
    {"RECOVER", &EventState::Recover},
    {"SHOP", &EventState::Shop},
    {"FLAG", &EventState::Flag},
    {"CAMERA", &EventState::Camera},
    {"SHAKE", &EventState::Shake},
    {"WAIT", &EventState::Wait},
    {"FADE", &EventState::FadeCommand},
    {"DIV", &EventState::Div},
    {"EVENT", &EventState::Event},
    {"END", &EventState::End},
    {"MAP", &EventState::Map},
    {"STAGE", &EventState::Stage},
    {"AREABG", &EventState::AreaBg},
    {"ENDING", &EventState::Ending},
    {"MINIGAME", &EventState::MiniGame},
};

EventState& EventState::Instance() {
    static EventState instance;
    return instance;
}

// Leaves the field pointer, the event folder and the branch files as they are; Clear is the one
// that drops the field.
void EventState::Reset() {
    talkId_ = 0;
    state_ = kIdle;
    waitFrames_ = 0;
    waitCount_ = 0;
    pendingFade_.Reset();
    text_.clear();
    cameraHome_.Clear();
}

// The pending fade and the field belong to the scene that is ending; forgetting them here keeps the next
// scene (or a title event) from reaching them.
void EventState::Clear() {
    state_ = kIdle;
    cameraHome_.Clear();
    pendingFade_.Reset();
    field_ = nullptr;
}

bool EventState::CheckOnEnter() { return Check(0); }

bool EventState::CheckTalk(int32_t charaId) { return Check(charaId); }

// Id 0 stands for entering a place, any other id for the character spoken to. A running event is
// never interrupted by a new check.
bool EventState::Check(int32_t id) {
    if (state_ == kRunning) return false;
    lua_State* L = SystemHub::Instance().GetLuaState();
    if (!L) {
        kovolib::SystemLog::Instance().Printf("###Error::EventState::Check no script state (id %d)", id);
        return false;
    }
    const int base = lua_gettop(L);
    // Set before the call because the script can ask for it through GetNPCId. The text is emptied
    // so that a check which loads none cannot leave an earlier event's commands behind.
    talkId_ = id;
    text_.clear();
    // A check that no map script has defined fails like any other broken call: reported, and nothing starts.
    lua_getfield(L, LUA_GLOBALSINDEX, "EventCheck");
    if (CallScript(L, 0, 1) != 0) {
        // An error value that is neither a string nor a number gives null here.
        const char* message = lua_tostring(L, -1);
        kovolib::ReportError("Error", std::string("EventCheck Lua Error::") + (message ? message : ""));
        // Pops the error value, which brings the height back to base, so the test below reads a
        // failed call as false instead of taking its message for a true result.
        lua_settop(L, -2);
    }
    talkId_ = 0;
    const bool result = lua_gettop(L) > base && lua_toboolean(L, base + 1) != 0;
    lua_settop(L, base);
    if (!result) return false;
    // Set only after the script has returned, since LoadText ignores calls made while an event is
    // running.
    state_ = kRunning;
    return true;
}

void EventState::LoadText(const std::string& path) {
    // Keeps a script from replacing the text that Step is working through.
    if (state_ == kRunning) return;
    int32_t size = 0;
    const uint8_t* data = kovolib::ArchiveManager::Instance().GetFile(path, &size);
    if (data && size > 0) {
        text_.assign(reinterpret_cast<const char*>(data), static_cast<size_t>(size));
    } else {
        text_.clear();
        if (!data) kovolib::SystemLog::Instance().Printf("###Error::EventState::LoadText no entry %s", path.c_str());
    }
    // The folder is kept with its slash, so "a/b/c.txt" gives "a/b/". It is updated even when the
    // file was not found.
    const size_t slash = path.rfind('/');
    eventFolder_ = slash == std::string::npos ? path : path.substr(0, slash + 1);
}

void EventState::RunLuaFile(const std::string& path) {
    RunArchiveChunk(path, "Event Lua Error::");
    // Set whether or not the chunk loaded. When this happens inside EventCheck, a true result
    // still starts the event afterwards.
    state_ = kFinished;
}

void EventState::Step() {
    if (state_ != kRunning) return;
    // Evaluation stops at the first wait that holds, so a pause does not count down while a fade
    // is still going.
    if (WaitForFade() || WaitForPause() || WaitForChoice()) return;
    if (!WindowIdle()) return;

    const std::string_view word = EventWord(text_);
    Command command = nullptr;
    if (!word.empty()) {
        for (const CommandEntry& entry : kCommands) {
            if (word == entry.word) {
                command = entry.command;
                break;
            }
        }
    }
    // The word may be a view into text_, which the handler can cut, so only its length is passed
    // on.
    if (command) {
        (this->*command)(word.size());
    } else {
        // A text that runs out while the event is still running also ends up here.
        Abort("event text command error!!", text_.empty() ? std::string_view("(end of text)") : word);
    }

    if (state_ == kEnding && WindowIdle()) FinishEvent();
}

bool EventState::WaitForFade() {
    // A fade that has left the scene or was killed counts as finished.
    Fade* fade = pendingFade_.IsAlive() ? pendingFade_.Get() : nullptr;
    if (!fade) {
        pendingFade_.Reset();
        return false;
    }
    // True means the step is held back for this frame.
    if (!fade->IsFinished()) return true;
    // A finished cover (to black or to white) stays on screen until the next FADE replaces it.
    if (fade->GetMode() != Fade::kCover && fade->GetMode() != Fade::kCoverWhite) {
        fade->Kill();
        pendingFade_.Reset();
    }
    return false;
}

bool EventState::WaitForPause() {
    if (waitFrames_ == 0) return false;
    if (ButtonHeld(kButtonMenu)) {
        waitFrames_ = 0;
        waitCount_ = 0;
    } else {
        // With waitFrames_ 3 the count goes 1, 2, 0, and the 0 ends the pause. All three calls
        // return true, so the next command runs on the fourth step. Holding the menu button ends
        // the pause early but still uses up the current step.
        waitCount_ = (waitCount_ + 1) % waitFrames_;
        if (waitCount_ == 0) waitFrames_ = 0;
    }
    return true;
}

bool EventState::WaitForChoice() {
    SystemHub& hub = SystemHub::Instance();
    SelectMessage* choice = hub.GetChoiceWindow();
    if (!choice) return false;
    const int32_t result = choice->GetResult();
    // A negative result means that nothing has been chosen yet.
    if (result < 0) return true;
    // Leaves kRunning for a moment, because LoadText would otherwise refuse the branch's text.
    state_ = kFinished;
    text_.clear();
    // The mask keeps the index at 0 or 1 whatever the window returns.
    LoadText(branchFiles_[result & 1]);
    choice->Kill();
    // Without this the next step would find the killed window again and load the branch a second
    // time.
    hub.SetChoiceWindow(nullptr);
    state_ = kRunning;
    return true;
}

void EventState::FinishEvent() {
    state_ = kFinished;
    if (MessageWindow* window = SystemHub::Instance().GetFieldMessageWindow()) window->Reset();
    GraphicsRegistry::Instance().HideAll();
    cameraHome_.Clear();
}

void EventState::Abort(const char* report, std::string_view word) {
    // Logged before text_ is cleared, since the word may point into it. The view has no
    // terminator, so its length is given as the precision.
    kovolib::SystemLog::Instance().Printf("###Error::EventState::Step cannot go on at '%.*s'; the event ends",
                                          static_cast<int>(std::min(word.size(), kLoggedWordMax)), word.data());
    kovolib::ReportError("Error", report);
    text_.clear();
    // Not kFinished, so that Step still goes on to FinishEvent and its clean-up.
    state_ = kEnding;
}

// Only reports; the state is left alone, so a faulty command does not end the event.
void EventState::ReportTextError(const char* command) {
    kovolib::SystemLog::Instance().Printf("###Error::EventState::%s blank or ';' missing", command);
    kovolib::ReportError("Error", "event text error");
}

void EventState::Continue(size_t semicolon, size_t skip) { CutEventText(&text_, EventSkip(semicolon, skip)); }

void EventState::ReportLineRun(const char* command) {
    kovolib::SystemLog::Instance().Printf(
        "###Error::EventState::%s ';' missing at a line end; the next line is read in", command);
}

// The fault flag comes separately from the arguments, so a caller can pass a test of its own. A
// fault hides the line-run message, so at most one of the two is reported.
void EventState::CheckArgs(const EventArgs& args, const char* command, bool faulty) {
    if (faulty) {
        ReportTextError(command);
    } else if (args.RunsAcrossLines()) {
        ReportLineRun(command);
    }
}

// Cuts the command off even after a fault, so the next step moves on instead of meeting the same
// command again.
void EventState::EndCommand(const EventArgs& args, const char* command, size_t skip) {
    CheckArgs(args, command, args.Faulty());
    Continue(args.Semicolon(), skip);
}

int32_t EventState::CurrentArea() { return PlayerState::Instance().GetArea(); }

}  // namespace palvo
