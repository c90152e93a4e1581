#pragma once
// The program's top-level window on SDL, and the message pump that turns SDL events into window messages.
#include <cstdint>
#include <memory>
#include <string>

struct SDL_Window;

namespace platform {

// SDL's video system, started by the first caller and stopped when the last one lets go.
bool AcquireVideo(std::string* error);
void ReleaseVideo();
// The desktop's display mode; false when there is none.
bool GetDesktopSize(int* width, int* height);
// Shows or hides the mouse pointer over the program's windows (hidden in full screen).
void ShowCursor(bool show);

class Window {
public:
    // Creates a hidden window whose client area is width x height, centred on the desktop or placed by the
    // system, able to carry an OpenGL context. Needs AcquireVideo. Null (with the reason) on failure.
    static std::unique_ptr<Window> Create(const std::string& titleUtf8, int clientWidth, int clientHeight,
                                          bool centred, std::string* error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    void Show();
    void Hide();
    bool IsVisible() const;

    // Covers the desktop without a frame (the drawing is scaled to fit), or goes back to the framed window at
    // the place it had before. Returns whether the switch was made.
    bool SetFullScreen(bool on);
    bool IsFullScreen() const;

    void GetClientSize(int* width, int* height) const;
    void GetPosition(int* x, int* y) const;
    // True while the window holds the keyboard focus (it is the foreground window).
    bool HasFocus() const;

    // Queues a close request, as if the user had closed the window.
    void RequestClose();

    uint32_t id() const { return id_; }
    SDL_Window* sdl() const { return window_; }
    static Window* FromId(uint32_t id);

private:
    Window() = default;
    SDL_Window* window_ = nullptr;
    uint32_t id_ = 0;
    int windowedX_ = 0, windowedY_ = 0, windowedWidth_ = 0, windowedHeight_ = 0;
};

// Window messages. Messages kUserFirst..kUserLast are the application's own.
enum MessageId : uint32_t {
    kMsgNull = 0,
    kMsgActivate,  // wParam 1 when the window gains the focus, 0 when it loses it
    kMsgChar,
    kMsgClose,
    kMsgCommand,
    kMsgCreate,
    kMsgDestroy,
    kMsgKeyDown,  // wParam the key code
    kMsgKeyUp,
    kMsgLButtonDown,  // lParam x | y << 16 in client pixels
    kMsgLButtonUp,
    kMsgLButtonDblClk,
    kMsgMButtonDown,
    kMsgMButtonUp,
    kMsgMButtonDblClk,
    kMsgRButtonDown,
    kMsgRButtonUp,
    kMsgRButtonDblClk,
    kMsgMouseMove,
    kMsgMouseWheel,  // wParam the wheel steps (signed)
    kMsgMove,        // lParam x | y << 16
    kMsgPaint,
    kMsgSize,  // wParam kSizeRestored, kSizeMinimized or kSizeMaximized
    kMsgSysChar,
    kMsgSysCommand,
    kMsgSysKeyDown,  // a key pressed while Alt is held
    kMsgSysKeyUp,
    kMsgQuit,  // wParam the exit code
    kMsgUserFirst = 0x400,
    kMsgUserLast = 0x7FFF,
};

constexpr uint64_t kSizeRestored = 0;
constexpr uint64_t kSizeMinimized = 1;
constexpr uint64_t kSizeMaximized = 2;

struct Message {
    Window* window = nullptr;  // null for messages to no window of ours
    uint32_t message = kMsgNull;
    uint64_t wParam = 0;
    int64_t lParam = 0;
};

// Takes the next waiting message without blocking; false when none waits. A quit posted with PostQuitMessage
// comes once every waiting event has been taken; a quit request of the system (a signal) comes as kMsgQuit
// with code 0.
bool PeekMessage(Message* out);
void PostQuitMessage(int exitCode);
// Queues the message a turn of the mouse wheel over the window (null: over none of ours) makes, as the system
// would; tests feed the pump with it. False when the event queue refuses it.
bool PostMouseWheel(Window* window, int steps);
// What the system tells a window about its focus and its size.
enum class WindowChange { FocusGained, FocusLost, Minimized, Maximized, Restored };
// Queues the event such a change of the window makes, as the system would (it reaches the pump through the same
// translation); tests feed the pump with it. False when the event queue refuses it.
bool PostWindowChange(Window* window, WindowChange change);

}  // namespace platform
