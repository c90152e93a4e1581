#pragma once
// The loading screen: while a scene loads on the main thread, a worker thread keeps the window alive. Every
// interval x 16 ms it clears the screen, draws a full-screen background quad and, from its eleventh step
// on, a small animated icon, then presents. It draws through a second graphics context that shares the
// main one's textures, current on the worker only.
//
// One mutex, made once, serialises the worker's frames with texture creation on the main thread (Lock and
// Unlock); Stop joins the worker, so nothing is drawn after Stop has returned and a Start right after a Stop
// never finds an old worker still running.
#include <cstdint>

namespace platform {
class RenderDevice;
}

namespace kovolib {
namespace LoadingScreen {

// Prepares the screen: the icon frames as shared textures (failures reported by the texture manager), the
// icon's centre in 2D screen units (origin at the screen centre, y up), the number of frames and the time
// between two steps in units of 16 ms; the background quad covers the back buffer, the icon quad takes the
// size of the first icon that loaded. Resets the step count and the current frame, and makes the worker's
// graphics context when there are frames and a device (Start makes it otherwise). Call on the main thread with the
// render manager initialised.
void Initialize(const char* const* names, float iconX, float iconY, int32_t frameCount, int32_t interval);
// Starts the worker unless one runs; without icon frames (or without a device) no worker starts.
void Start();
// Stops the worker and waits for it to end. Without a worker it only takes and gives back the lock.
void Stop();
// Stops the worker, gives the icon textures back and lets the worker's context go (main thread, before the
// render manager and the texture manager shut down).
void Release();
// The loading lock: texture creation and destruction on the main thread and each of the worker's frames.
void Lock();
void Unlock();

// Holds the loading lock while it lives. Given a device, flushes it before the lock goes back, so the worker's
// context sees the textures made meanwhile complete.
class LockGuard {
public:
    explicit LockGuard(platform::RenderDevice* flushDevice = nullptr) : device_(flushDevice) { Lock(); }
    ~LockGuard();
    LockGuard(const LockGuard&) = delete;
    LockGuard& operator=(const LockGuard&) = delete;

private:
    platform::RenderDevice* device_;
};
// The background quad's colour (ARGB) for the following loads.
void SetColor(uint32_t argb);

// Inspection (tests, diagnostics).
bool IsRunning();
int32_t TickCount();
int32_t CurrentFrame();
// Frames the worker has presented since Initialize.
int32_t FramesDrawn();
// The worker's graphics context is made.
bool HasContext();

}  // namespace LoadingScreen
}  // namespace kovolib
