#pragma once
// The dialogue box of events: a framed panel near the bottom of the screen with the speaker's name and a
// four-line typewriter text. The event interpreter gives it a speaker and a text, opens it and runs its next
// command only while the window is idle: closed, or finished by the reader. While open, decide or start
// completes the page being typed, continues after a page break, and on the complete text finishes the message;
// holding menu runs through a conversation at full speed.
//
// The text box, the panel's quad and picture and the name's text are shared by every message window of the
// scene (one exists per field scene), made by the pool's load hook and freed by its release hook.
#include <cstdint>

#include "engine/scene/Object.h"
#include "engine/scene/ObjectConstants.h"
#include "game/object/GameObjectKeys.h"

namespace kovolib {
class TextBox;
}

namespace palvo {

class MessageWindow : public kovolib::Object {
public:
    enum State : int32_t {
        kClosed = 0,    // closed, reset or given a new text
        kOpened = 1,    // opened this frame
        kTyping = 2,
        kFinished = 3,  // the reader has confirmed the complete text
    };
    static constexpr int32_t kDefaultSpeed = 40;

    MessageWindow() : Object(palvo::kKindMessageWindow, palvo::kUpdateKeyMessage, palvo::kDrawKeyMessage) {}

    static void LoadResources();
    static void ReleaseResources();
    // The shared text box; null outside a scene that reserved the pool.
    static kovolib::TextBox* GetTextBox();

    void Init() override;
    void Update() override;
    void Draw() override;

    void SetSpeaker(const char* name);
    // The text box takes the text (its own line, wrap and page-break rules); closed state, show-all cleared.
    void SetText(const char* text);
    void Open();
    // Reveal speed of the text (the event command SPEED).
    void SetSpeed(int32_t speed);
    bool IsIdle() const { return state_ == kClosed || state_ == kFinished; }
    // Empty text, speed 40, hidden, closed: the end of an event.
    void Reset();

    int32_t GetState() const { return state_; }
    bool IsVisible() const { return visible_ != 0; }

private:
    uint8_t visible_ = 0;
    int32_t state_ = kClosed;
};

}  // namespace palvo
