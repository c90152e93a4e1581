#pragma once

namespace platform {

// Keeps the graphics driver's libraries loaded until the process ends. Video can stop and start again within
// one run (the tests do), and a driver unloaded in between leaves its process-lifetime allocations without a
// name. Called whenever a window or context may have brought a driver library in.
void KeepGraphicsDriverLoaded();

// Keeps the memory the graphics driver frees for its next use within the process. The software renderer records
// the fragment state of every draw that changes it (a texture, a uniform) in blocks of a few hundred kilobytes and
// frees them once the frame is drawn; with the C library's defaults each such block is a fresh mapping whose pages
// fault in again on every use, and a frame of a thousand sprite draws cost a hundred times a frame of a hundred.
// Once per process; called when a device is made.
void KeepDriverMemoryMapped();

}  // namespace platform
