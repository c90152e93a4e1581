#include "engine/app/Application.h"

#include "engine/app/GameWindow.h"
#include "engine/base/SystemLog.h"
#include "platform/Window.h"

namespace kovolib {

ApplicationBase::~ApplicationBase() {
    SystemLog::WriteFile("%s", "");
    SystemLog::Release();
}

int32_t ApplicationBase::Run() {
    int32_t result = 0;
    if (InitApplication() && InitGame()) result = MainLoop();
    ExitGame();
    return result;
}

int32_t GameApplication::MainLoop() {
    if (!game_) return -1;
    platform::Message message;
    for (;;) {
        if (platform::PeekMessage(&message)) {
            if (message.message == platform::kMsgQuit) return static_cast<int32_t>(message.wParam);
            WindowBase::WindowProc(message.window, message.message, message.wParam, message.lParam);
            continue;
        }
        // The game ended itself (its quit request or a failed frame): a normal end. The last message's
        // parameter would be whatever came last (a key code, a focus change) and means nothing here.
        if (!game_->Tick()) return 0;
    }
}

}  // namespace kovolib
