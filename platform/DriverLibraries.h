#pragma once

namespace platform {

// Keeps the graphics driver's libraries loaded until the process ends. Video can stop and start again within
// one run (the tests do), and a driver unloaded in between leaves its process-lifetime allocations without a
// name. Called whenever a window or context may have brought a driver library in.
void KeepGraphicsDriverLoaded();

}  // namespace platform
