#pragma once
// The outermost frame of the program: the application runs its four steps in a fixed order, and the game
// application's message loop pumps window messages and ticks the game whenever none is waiting.
#include <cstdint>
#include <memory>

namespace kovolib {

// The game object the message loop drives.
class GameBase {
public:
    virtual ~GameBase() = default;
    virtual bool Initialize() = 0;
    // One call of the frame clock; false ends the program.
    virtual bool Tick() = 0;
    // Must cope with every state a failed Initialize leaves.
    virtual void Finalize() = 0;
};

class ApplicationBase {
public:
    ApplicationBase() = default;
    // Writes the system log to "SYSTEM_LOG.log" and releases it: every run that returns from Run leaves its log.
    virtual ~ApplicationBase();
    ApplicationBase(const ApplicationBase&) = delete;
    ApplicationBase& operator=(const ApplicationBase&) = delete;

    // InitApplication, then InitGame, then MainLoop only when both succeeded; ExitGame in every case. The
    // result is MainLoop's, else 0.
    int32_t Run();

    virtual bool InitApplication() = 0;
    virtual bool InitGame() = 0;
    virtual void ExitGame() = 0;
    virtual int32_t MainLoop() = 0;
};

class GameApplication : public ApplicationBase {
public:
    // Every waiting message is handled before the next tick (the game's tick itself may rest a moment when it
    // is called too early). Ends on the quit message (its code is the result) or when the tick answers false
    // (result 0). -1 at once without a game object.
    int32_t MainLoop() override;

protected:
    // Made by the derived application's InitGame and let go by its ExitGame; deleted through the game class's
    // own operator delete, so a game on a heap goes back to it.
    std::unique_ptr<GameBase> game_;
};

}  // namespace kovolib
