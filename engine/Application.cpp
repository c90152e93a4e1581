#include "engine/Application.h"

#include "engine/SystemLog.h"
#include "engine/Window.h"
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
    // Without a message the loop's result would be undefined; a run ended by its tick before any message
    // exits with 0.
    uint64_t lastWParam = 0;
    platform::Message message;
    for (;;) {
        if (platform::PeekMessage(&message)) {
            lastWParam = message.wParam;
            if (message.message == platform::kMsgQuit) break;
            WindowBase::WindowProc(message.window, message.message, message.wParam, message.lParam);
            continue;
        }
        if (!game_->Tick()) break;
    }
    return static_cast<int32_t>(lastWParam);
}

}  // namespace kovolib
