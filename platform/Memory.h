#pragma once
// The C library's allocator, for a program whose large blocks (decoded pictures, the software renderer's
// textures and targets) come and go with its scenes. How it maps and keeps blocks is set once with the graphics
// device (KeepDriverMemoryMapped), for the driver's per-frame blocks.
namespace platform {

// Gives the pages the allocator holds free, in every thread's heap, back to the system. Between scenes, when
// what a scene freed would otherwise stay resident through the next one.
void ReturnFreeMemory();

}  // namespace platform
