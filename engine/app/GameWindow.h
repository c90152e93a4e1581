#pragma once
// The engine's window classes: a window object found by its handle for every message, a game window of one of
// the five fixed sizes that can switch to full screen, and a game window that hands its messages to a listener.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/Window.h"

namespace kovolib {

using WindowHandle = platform::Window*;

struct WindowCreateParams {
    std::string title;  // cp932
    int width = 0;      // client area
    int height = 0;
    bool centred = true;
};

class WindowBase {
public:
    WindowBase() = default;
    virtual ~WindowBase();
    WindowBase(const WindowBase&) = delete;
    WindowBase& operator=(const WindowBase&) = delete;

    // Destroys a window this object already has, then creates the window (hidden) and lists this object.
    // False after the message "ウィンドウの生成に失敗しました" when the system refuses.
    virtual bool Create(const WindowCreateParams& params);
    // Unlists the object, then destroys its window, if it has one.
    virtual void Destroy();
    virtual int64_t HandleMessage(uint32_t message, uint64_t wParam, int64_t lParam) = 0;

    // Hands a message to the listed window object with that handle, or to the default processing.
    static int64_t WindowProc(WindowHandle window, uint32_t message, uint64_t wParam, int64_t lParam);
    // What the system does with a message nobody handles: closing a window destroys it (the window object
    // gets the destroy message and the window disappears).
    static int64_t DefWindowProc(WindowHandle window, uint32_t message, uint64_t wParam, int64_t lParam);

    WindowHandle GetHandle() const { return window_.get(); }

private:
    std::unique_ptr<platform::Window> window_;
};

// A window whose client area has one of the sizes of RESOLUTION_WIDTHS x RESOLUTION_HEIGHTS.
class GameWindow : public WindowBase {
public:
    ~GameWindow() override;
    // False, with no window, for a null name or title or a size index outside 0..4. The title is cp932. The
    // window is created hidden. The boxes are kept as the window's style; the system decides its frame.
    bool Create(const char* className, const char* title, int sizeIndex, bool centre, bool maximizeBox,
                bool minimizeBox);
    using WindowBase::Create;
    // Switches the display between the window and full screen; returns the full-screen flag afterwards.
    bool SetFullScreen(bool on);
    bool IsFullScreen() const { return fullScreen_; }
    // Leaves full screen first.
    void Destroy() override;

    uint32_t style() const { return style_; }
    static constexpr uint32_t kStyleMaximizeBox = 0x10000;
    static constexpr uint32_t kStyleMinimizeBox = 0x20000;

private:
    uint32_t style_ = 0;
    bool fullScreen_ = false;
};

class GameWindowListener;

// A game window that hands every message to its listener's handler, then to the default processing.
class GameWindowEx : public GameWindow {
public:
    ~GameWindowEx() override;
    void SetListener(GameWindowListener* listener) { listener_ = listener; }
    GameWindowListener* GetListener() const { return listener_; }
    int64_t HandleMessage(uint32_t message, uint64_t wParam, int64_t lParam) override;

private:
    GameWindowListener* listener_ = nullptr;
};

// One handler per message kind, in the order of the table they are dispatched by.
class GameWindowListener {
public:
    virtual int32_t OnActivate(WindowHandle window, uint64_t wParam, int64_t lParam) = 0;
    virtual int32_t OnDeactivate(WindowHandle window, uint64_t wParam, int64_t lParam) = 0;
    virtual int32_t OnChar(WindowHandle window, uint64_t wParam, int64_t lParam) = 0;
    virtual int32_t OnClose(WindowHandle window, uint64_t wParam, int64_t lParam) = 0;
    virtual int32_t OnCommand(WindowHandle window, uint64_t wParam, int64_t lParam) = 0;
    virtual int32_t OnCreate(WindowHandle window, uint64_t wParam, int64_t lParam) = 0;
    virtual int32_t OnDestroy(WindowHandle window, uint64_t wParam, int64_t lParam) = 0;
    virtual int32_t OnKeyDown(WindowHandle window, uint64_t wParam, int64_t lParam) = 0;
    virtual int32_t OnKeyUp(WindowHandle window, uint64_t wParam, int64_t lParam) = 0;
    virtual int32_t OnLButtonDown(WindowHandle window, uint64_t wParam, int64_t lParam) = 0;
    virtual int32_t OnLButtonUp(WindowHandle window, uint64_t wParam, int64_t lParam) = 0;
    virtual int32_t OnLButtonDblClk(WindowHandle window, uint64_t wParam, int64_t lParam) = 0;
    virtual int32_t OnMButtonDown(WindowHandle window, uint64_t wParam, int64_t lParam) = 0;
    virtual int32_t OnMButtonUp(WindowHandle window, uint64_t wParam, int64_t lParam) = 0;
    virtual int32_t OnMButtonDblClk(WindowHandle window, uint64_t wParam, int64_t lParam) = 0;
    virtual int32_t OnRButtonDown(WindowHandle window, uint64_t wParam, int64_t lParam) = 0;
    virtual int32_t OnRButtonUp(WindowHandle window, uint64_t wParam, int64_t lParam) = 0;
    virtual int32_t OnRButtonDblClk(WindowHandle window, uint64_t wParam, int64_t lParam) = 0;
    virtual int32_t OnMouseMove(WindowHandle window, uint64_t wParam, int64_t lParam) = 0;
    virtual int32_t OnMouseWheel(WindowHandle window, uint64_t wParam, int64_t lParam) = 0;
    virtual int32_t OnMove(WindowHandle window, uint64_t wParam, int64_t lParam) = 0;
    virtual int32_t OnPaint(WindowHandle window, uint64_t wParam, int64_t lParam) = 0;
    virtual int32_t OnSize(WindowHandle window, uint64_t wParam, int64_t lParam) = 0;
    virtual int32_t OnSysChar(WindowHandle window, uint64_t wParam, int64_t lParam) = 0;
    virtual int32_t OnSysCommand(WindowHandle window, uint64_t wParam, int64_t lParam) = 0;
    virtual int32_t OnSysKeyDown(WindowHandle window, uint64_t wParam, int64_t lParam) = 0;
    virtual int32_t OnSysKeyUp(WindowHandle window, uint64_t wParam, int64_t lParam) = 0;
    // Every message numbered platform::kMsgUserFirst..kMsgUserLast; the number itself is not passed.
    virtual int32_t OnUserMessage(WindowHandle window, uint64_t wParam, int64_t lParam) = 0;

protected:
    ~GameWindowListener() = default;  // never deleted through the interface
};

// Every handler does nothing and answers -1, except OnDestroy, which hides the window and posts the quit
// message with code 0: closing the game window ends the message loop.
class GameWindowAdapter : public GameWindowListener {
public:
    int32_t OnActivate(WindowHandle, uint64_t, int64_t) override { return -1; }
    int32_t OnDeactivate(WindowHandle, uint64_t, int64_t) override { return -1; }
    int32_t OnChar(WindowHandle, uint64_t, int64_t) override { return -1; }
    int32_t OnClose(WindowHandle, uint64_t, int64_t) override { return -1; }
    int32_t OnCommand(WindowHandle, uint64_t, int64_t) override { return -1; }
    int32_t OnCreate(WindowHandle, uint64_t, int64_t) override { return -1; }
    int32_t OnDestroy(WindowHandle window, uint64_t wParam, int64_t lParam) override;
    int32_t OnKeyDown(WindowHandle, uint64_t, int64_t) override { return -1; }
    int32_t OnKeyUp(WindowHandle, uint64_t, int64_t) override { return -1; }
    int32_t OnLButtonDown(WindowHandle, uint64_t, int64_t) override { return -1; }
    int32_t OnLButtonUp(WindowHandle, uint64_t, int64_t) override { return -1; }
    int32_t OnLButtonDblClk(WindowHandle, uint64_t, int64_t) override { return -1; }
    int32_t OnMButtonDown(WindowHandle, uint64_t, int64_t) override { return -1; }
    int32_t OnMButtonUp(WindowHandle, uint64_t, int64_t) override { return -1; }
    int32_t OnMButtonDblClk(WindowHandle, uint64_t, int64_t) override { return -1; }
    int32_t OnRButtonDown(WindowHandle, uint64_t, int64_t) override { return -1; }
    int32_t OnRButtonUp(WindowHandle, uint64_t, int64_t) override { return -1; }
    int32_t OnRButtonDblClk(WindowHandle, uint64_t, int64_t) override { return -1; }
    int32_t OnMouseMove(WindowHandle, uint64_t, int64_t) override { return -1; }
    int32_t OnMouseWheel(WindowHandle, uint64_t, int64_t) override { return -1; }
    int32_t OnMove(WindowHandle, uint64_t, int64_t) override { return -1; }
    int32_t OnPaint(WindowHandle, uint64_t, int64_t) override { return -1; }
    int32_t OnSize(WindowHandle, uint64_t, int64_t) override { return -1; }
    int32_t OnSysChar(WindowHandle, uint64_t, int64_t) override { return -1; }
    int32_t OnSysCommand(WindowHandle, uint64_t, int64_t) override { return -1; }
    int32_t OnSysKeyDown(WindowHandle, uint64_t, int64_t) override { return -1; }
    int32_t OnSysKeyUp(WindowHandle, uint64_t, int64_t) override { return -1; }
    int32_t OnUserMessage(WindowHandle, uint64_t, int64_t) override { return -1; }

protected:
    ~GameWindowAdapter() = default;
};

}  // namespace kovolib
