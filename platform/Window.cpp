/*
 * Wraps SDL's video system, its windows and its event queue behind a small message interface.
 * AcquireVideo has to succeed before a window is created, and each success is paired with one
 * ReleaseVideo. Window::Create enters the new window in a table by SDL id, and Translate uses that
 * table to give a message its Window. PeekMessage drains the SDL queue through Translate;
 * RequestClose and the wheel and window-change posts feed that queue, while a posted quit waits in
 * globals. None of the shared state is locked, so all of this belongs on the thread that started
 * video.
 */
#include "platform/Window.h"

#include <SDL.h>

#include <map>

#include "platform/DriverLibraries.h"
#include "platform/Keys.h"

namespace platform {
namespace {

int g_videoUsers = 0;
// Holds bare pointers; the destructor takes its entry out, so a late event for a destroyed window
// finds null instead of a dead object.
std::map<uint32_t, Window*> g_windows;
bool g_quitPosted = false;
int g_quitCode = 0;

// Keeps the low 16 bits of each coordinate: x 300, y 200 gives 300 + 200 * 65536 = 13107500.
// Negative values survive as 16-bit two's complement, so x -1, y 2 gives 0x2FFFF, and a reader
// must sign-extend each half to get them back.
int64_t PackXY(int x, int y) {
    return static_cast<int64_t>((static_cast<uint32_t>(x) & 0xFFFFu) | ((static_cast<uint32_t>(y) & 0xFFFFu) << 16));
}

// One SDL event as a window message; false for events that carry no message.
bool Translate(const SDL_Event& e, Message* m) {
    *m = Message{};
    switch (e.type) {
    case SDL_QUIT:
        m->message = kMsgQuit;
        return true;
    case SDL_WINDOWEVENT:
        m->window = Window::FromId(e.window.windowID);
        switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED: m->message = kMsgActivate, m->wParam = 1; return true;
        case SDL_WINDOWEVENT_FOCUS_LOST: m->message = kMsgActivate, m->wParam = 0; return true;
        case SDL_WINDOWEVENT_MINIMIZED: m->message = kMsgSize, m->wParam = kSizeMinimized; return true;
        case SDL_WINDOWEVENT_MAXIMIZED: m->message = kMsgSize, m->wParam = kSizeMaximized; return true;
        case SDL_WINDOWEVENT_RESTORED: m->message = kMsgSize, m->wParam = kSizeRestored; return true;
        case SDL_WINDOWEVENT_MOVED:
            m->message = kMsgMove, m->lParam = PackXY(e.window.data1, e.window.data2);
            return true;
        case SDL_WINDOWEVENT_EXPOSED: m->message = kMsgPaint; return true;
        case SDL_WINDOWEVENT_CLOSE: m->message = kMsgClose; return true;
        default: return false;
        }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        m->window = Window::FromId(e.key.windowID);
        // The scancode tests are there for the Alt key itself: when it is released, SDL has
        // already dropped it from the modifiers, and the release would otherwise come as a plain
        // key up.
        const bool alt = (e.key.keysym.mod & KMOD_ALT) != 0 || e.key.keysym.scancode == SDL_SCANCODE_LALT ||
                         e.key.keysym.scancode == SDL_SCANCODE_RALT;
        const bool down = e.type == SDL_KEYDOWN;
        m->message = alt ? (down ? kMsgSysKeyDown : kMsgSysKeyUp) : (down ? kMsgKeyDown : kMsgKeyUp);
        m->wParam = KeyCodeFromScancode(e.key.keysym.scancode);
        m->lParam = e.key.repeat;
        return true;
    }
    case SDL_MOUSEMOTION:
        m->window = Window::FromId(e.motion.windowID);
        m->message = kMsgMouseMove;
        m->wParam = e.motion.state;
        m->lParam = PackXY(e.motion.x, e.motion.y);
        return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        m->window = Window::FromId(e.button.windowID);
        const bool down = e.type == SDL_MOUSEBUTTONDOWN;
        switch (e.button.button) {
        case SDL_BUTTON_LEFT: m->message = down ? kMsgLButtonDown : kMsgLButtonUp; break;
        case SDL_BUTTON_MIDDLE: m->message = down ? kMsgMButtonDown : kMsgMButtonUp; break;
        case SDL_BUTTON_RIGHT: m->message = down ? kMsgRButtonDown : kMsgRButtonUp; break;
        default: return false;
        }
        m->lParam = PackXY(e.button.x, e.button.y);
        return true;
    }
    case SDL_MOUSEWHEEL:
        m->window = Window::FromId(e.wheel.windowID);
        m->message = kMsgMouseWheel;
        // The sign is kept: -1 becomes 0xFFFFFFFFFFFFFFFF, and casting wParam back to int64_t
        // gives -1 again.
        m->wParam = static_cast<uint64_t>(static_cast<int64_t>(e.wheel.y));
        return true;
    default:
        return false;
    }
}

}  // namespace

bool AcquireVideo(std::string* error) {
    if (g_videoUsers == 0) {
        // The program decides itself what closing its window means; SDL must not turn it into a quit.
        SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            if (error) *error = SDL_GetError();
            return false;
        }
    }
    // Counted only after a successful start, so a failed call must not be matched by ReleaseVideo.
    ++g_videoUsers;
    return true;
}

void ReleaseVideo() {
    if (g_videoUsers == 0) return;
    if (--g_videoUsers == 0) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        // A quit still waiting must not reach a later user of the pump once video is started
        // again.
        g_quitPosted = false;
        // With nothing else of SDL in use, let it free its per-thread data too.
        if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
    }
}

bool GetDesktopSize(int* width, int* height) {
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(0, &mode) != 0) return false;
    *width = mode.w;
    *height = mode.h;
    return true;
}

void ShowCursor(bool show) {
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
}

std::unique_ptr<Window> Window::Create(const std::string& titleUtf8, int clientWidth, int clientHeight, bool centred,
                                       std::string* error) {
    if (clientWidth <= 0 || clientHeight <= 0) {
        if (error) *error = "bad window size";
        return nullptr;
    }
    // Everything is drawn into an off-screen back buffer, so the window itself needs colour only. The context
    // kind is fixed here because some systems choose the window's pixel format by it.
    SDL_GL_ResetAttributes();
    // SDL reads these attributes when a window is created, so they have to be set before
    // SDL_CreateWindow.
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    const int pos = centred ? SDL_WINDOWPOS_CENTERED : SDL_WINDOWPOS_UNDEFINED;
    SDL_Window* sdl = SDL_CreateWindow(titleUtf8.c_str(), pos, pos, clientWidth, clientHeight,
                                       SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!sdl) {
        if (error) *error = SDL_GetError();
        return nullptr;
    }
    KeepGraphicsDriverLoaded();
    // The constructor is private, which rules out make_unique. Once window_ is set, the object
    // owns the SDL window and its destructor destroys it.
    std::unique_ptr<Window> w(new Window());
    w->window_ = sdl;
    w->id_ = SDL_GetWindowID(sdl);
    g_windows[w->id_] = w.get();
    return w;
}

Window::~Window() {
    g_windows.erase(id_);
    if (window_) SDL_DestroyWindow(window_);
}

void Window::Show() { SDL_ShowWindow(window_); }
void Window::Hide() { SDL_HideWindow(window_); }
bool Window::IsVisible() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_SHOWN) != 0; }

bool Window::SetFullScreen(bool on) {
    if (on == IsFullScreen()) return false;
    if (on) {
        // Saved before the switch, because the way back needs the framed window's rectangle and
        // not the full-screen one.
        SDL_GetWindowPosition(window_, &windowedX_, &windowedY_);
        SDL_GetWindowSize(window_, &windowedWidth_, &windowedHeight_);
    }
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) return false;
    if (!on) {
        // Back to the rectangle the window had, whatever the system did to it meanwhile.
        SDL_SetWindowSize(window_, windowedWidth_, windowedHeight_);
        SDL_SetWindowPosition(window_, windowedX_, windowedY_);
    }
    return true;
}

// SDL_WINDOW_FULLSCREEN_DESKTOP contains the SDL_WINDOW_FULLSCREEN bit, so this one test
// recognises the mode SetFullScreen uses.
bool Window::IsFullScreen() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0; }

void Window::GetClientSize(int* width, int* height) const { SDL_GetWindowSize(window_, width, height); }
void Window::GetPosition(int* x, int* y) const { SDL_GetWindowPosition(window_, x, y); }
bool Window::HasFocus() const { return SDL_GetKeyboardFocus() == window_; }

// Nothing is closed here: the event comes out of PeekMessage as kMsgClose, and the program decides
// what to do with it.
void Window::RequestClose() {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = id_;
    e.window.event = SDL_WINDOWEVENT_CLOSE;
    SDL_PushEvent(&e);
}

Window* Window::FromId(uint32_t id) {
    auto it = g_windows.find(id);
    return it == g_windows.end() ? nullptr : it->second;
}

bool PeekMessage(Message* out) {
    SDL_Event e;
    while (SDL_PollEvent(&e))
        if (Translate(e, out)) return true;
    if (g_quitPosted) {
        // Cleared on delivery, so one post gives one quit message.
        g_quitPosted = false;
        *out = Message{};
        out->message = kMsgQuit;
        out->wParam = static_cast<uint64_t>(static_cast<int64_t>(g_quitCode));
        return true;
    }
    return false;
}

// A second post before the first is taken just replaces the exit code.
void PostQuitMessage(int exitCode) {
    g_quitPosted = true;
    g_quitCode = exitCode;
}

bool PostMouseWheel(Window* window, int steps) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    // SDL's window ids start at 1, so 0 finds no entry in the table and the message arrives with a
    // null window.
    e.wheel.windowID = window ? window->id() : 0;
    e.wheel.y = steps;
    return SDL_PushEvent(&e) == 1;
}

bool PostWindowChange(Window* window, WindowChange change) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = window ? window->id() : 0;
    switch (change) {
    case WindowChange::FocusGained: e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED; break;
    case WindowChange::FocusLost: e.window.event = SDL_WINDOWEVENT_FOCUS_LOST; break;
    case WindowChange::Minimized: e.window.event = SDL_WINDOWEVENT_MINIMIZED; break;
    case WindowChange::Maximized: e.window.event = SDL_WINDOWEVENT_MAXIMIZED; break;
    case WindowChange::Restored: e.window.event = SDL_WINDOWEVENT_RESTORED; break;
    }
    // SDL_PushEvent returns 0 when an event filter drops the event and a negative value on error;
    // both count as a refusal.
    return SDL_PushEvent(&e) == 1;
}

}  // namespace platform
