#include "game/event/EventState.h"

#include "game/event/EventLua.h"

namespace palvo {

EventState& EventState::Instance() {
    static EventState instance;
    return instance;
}

void EventState::Reset() {
    talkId_ = 0;
    state_ = kIdle;
    text_.clear();
}

void EventState::Clear() { state_ = kIdle; }

bool EventState::CheckOnEnter() { return false; }

bool EventState::CheckTalk(int32_t) { return false; }

void EventState::LoadText(const std::string&) {}

void EventState::RunLuaFile(const std::string& path) { RunArchiveChunk(path, "Event Lua Error::"); }

void EventState::Step() {}

}  // namespace palvo
