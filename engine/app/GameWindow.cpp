#include "engine/app/GameWindow.h"

#include <algorithm>
#include <vector>

#include "engine/base/Constants.h"
#include "engine/base/MemoryManager.h"
#include "engine/base/ReportError.h"
#include "engine/base/SystemLog.h"
#include "platform/Cp932.h"

namespace kovolib {
namespace {

// The windows that receive messages, in the order they were created. It lives on the container heap, which
// outlasts every file-scope object.
using WindowList = std::vector<WindowBase*, ContainerAllocator<WindowBase*>>;
WindowList g_windowList;

}  // namespace

WindowBase::~WindowBase() { WindowBase::Destroy(); }

bool WindowBase::Create(const WindowCreateParams& params) {
    Destroy();
    std::string error;
    window_ = platform::Window::Create(platform::Cp932ToUtf8(params.title), params.width, params.height,
                                       params.centred, &error);
    if (!window_) {
        SystemLog::Instance().Printf("###Error::WindowBase::Create %s", error.c_str());
        ReportError("Error", platform::Cp932("ウィンドウの生成に失敗しました"));
        return false;
    }
    // Listed only now: nothing sent during creation reaches the object.
    g_windowList.push_back(this);
    return true;
}

void WindowBase::Destroy() {
    if (!window_) return;
    // Unlisted first, so the destruction itself reaches no handler.
    auto it = std::find(g_windowList.begin(), g_windowList.end(), this);
    if (it != g_windowList.end()) g_windowList.erase(it);
    window_.reset();
}

int64_t WindowBase::WindowProc(WindowHandle window, uint32_t message, uint64_t wParam, int64_t lParam) {
    if (window)
        for (WindowBase* w : g_windowList)
            if (w->window_.get() == window) return w->HandleMessage(message, wParam, lParam);
    return DefWindowProc(window, message, wParam, lParam);
}

int64_t WindowBase::DefWindowProc(WindowHandle window, uint32_t message, uint64_t, int64_t) {
    if (message == platform::kMsgClose && window) {
        // The window goes away: its object hears of it first, then it leaves the screen. The system window
        // itself stays until the object destroys it, since the drawing context lives on it.
        WindowProc(window, platform::kMsgDestroy, 0, 0);
        window->Hide();
    }
    return 0;
}

GameWindow::~GameWindow() { GameWindow::Destroy(); }

bool GameWindow::Create(const char* className, const char* title, int sizeIndex, bool centre, bool maximizeBox,
                        bool minimizeBox) {
    // A negative index would read before the tables as surely as 5 reads after them.
    if (!className || !title || sizeIndex < 0 || sizeIndex >= kResolutionCount) return false;
    style_ = (maximizeBox ? kStyleMaximizeBox : 0) | (minimizeBox ? kStyleMinimizeBox : 0);
    WindowCreateParams params;
    params.title = title;
    params.width = RESOLUTION_WIDTHS[sizeIndex];
    params.height = RESOLUTION_HEIGHTS[sizeIndex];
    params.centred = centre;
    if (!WindowBase::Create(params)) return false;
    fullScreen_ = false;
    return true;
}

bool GameWindow::SetFullScreen(bool on) {
    if (GetHandle() && on != fullScreen_) {
        GetHandle()->SetFullScreen(on);
        fullScreen_ = on;
    }
    return fullScreen_;
}

void GameWindow::Destroy() {
    if (fullScreen_) SetFullScreen(false);
    WindowBase::Destroy();
}

GameWindowEx::~GameWindowEx() = default;

int64_t GameWindowEx::HandleMessage(uint32_t message, uint64_t wParam, int64_t lParam) {
    WindowHandle h = GetHandle();
    if (!listener_) return DefWindowProc(h, message, wParam, lParam);
    GameWindowListener& l = *listener_;
    using namespace platform;
    if (message >= kMsgUserFirst && message <= kMsgUserLast) {
        l.OnUserMessage(h, wParam, lParam);
    } else {
        switch (message) {
        case kMsgActivate:
            // The low word says how the window was activated; 0 is deactivation.
            if ((wParam & 0xFFFF) != 0)
                l.OnActivate(h, wParam, lParam);
            else
                l.OnDeactivate(h, wParam, lParam);
            break;
        case kMsgChar: l.OnChar(h, wParam, lParam); break;
        case kMsgClose: l.OnClose(h, wParam, lParam); break;
        case kMsgCommand: l.OnCommand(h, wParam, lParam); break;
        case kMsgCreate: l.OnCreate(h, wParam, lParam); break;
        case kMsgDestroy: l.OnDestroy(h, wParam, lParam); break;
        case kMsgKeyDown: l.OnKeyDown(h, wParam, lParam); break;
        case kMsgKeyUp: l.OnKeyUp(h, wParam, lParam); break;
        case kMsgLButtonDown: l.OnLButtonDown(h, wParam, lParam); break;
        case kMsgLButtonUp: l.OnLButtonUp(h, wParam, lParam); break;
        case kMsgLButtonDblClk: l.OnLButtonDblClk(h, wParam, lParam); break;
        case kMsgMButtonDown: l.OnMButtonDown(h, wParam, lParam); break;
        case kMsgMButtonUp: l.OnMButtonUp(h, wParam, lParam); break;
        case kMsgMButtonDblClk: l.OnMButtonDblClk(h, wParam, lParam); break;
        case kMsgRButtonDown: l.OnRButtonDown(h, wParam, lParam); break;
        case kMsgRButtonUp: l.OnRButtonUp(h, wParam, lParam); break;
        case kMsgRButtonDblClk: l.OnRButtonDblClk(h, wParam, lParam); break;
        case kMsgMouseMove: l.OnMouseMove(h, wParam, lParam); break;
        case kMsgMouseWheel: l.OnMouseWheel(h, wParam, lParam); break;
        case kMsgMove: l.OnMove(h, wParam, lParam); break;
        case kMsgPaint: l.OnPaint(h, wParam, lParam); break;
        case kMsgSize: l.OnSize(h, wParam, lParam); break;
        case kMsgSysChar: l.OnSysChar(h, wParam, lParam); break;
        case kMsgSysCommand: l.OnSysCommand(h, wParam, lParam); break;
        case kMsgSysKeyDown: l.OnSysKeyDown(h, wParam, lParam); break;
        case kMsgSysKeyUp: l.OnSysKeyUp(h, wParam, lParam); break;
        default: break;
        }
    }
    // The handlers' results never replace the default processing.
    return DefWindowProc(h, message, wParam, lParam);
}

int32_t GameWindowAdapter::OnDestroy(WindowHandle window, uint64_t, int64_t) {
    if (window) window->Hide();
    platform::PostQuitMessage(0);
    return -1;
}

}  // namespace kovolib
