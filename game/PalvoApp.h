#pragma once
// The game's application: refuses a second copy of the program, starts the window system, and creates and
// destroys the game object.
#include "engine/app/Application.h"
#include "platform/InstanceLock.h"

namespace palvo {

class PalvoApp : public kovolib::GameApplication {
public:
    PalvoApp() = default;
    ~PalvoApp() override;

    // The single-instance test (the lock named after the window class), then the window system. A second copy
    // gets "Arcadelは既に存在しています" and false.
    bool InitApplication() override;
    // Creates the game object and runs its Initialize.
    bool InitGame() override;
    // The game's Finalize, then its deletion.
    void ExitGame() override;

private:
    platform::InstanceLock lock_;
    bool videoStarted_ = false;
};

}  // namespace palvo
