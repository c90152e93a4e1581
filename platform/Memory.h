#pragma once
// The C library's allocator, set for a program whose large blocks (decoded pictures, the software renderer's
// textures and targets) come and go with its scenes.
namespace platform {

// Blocks of kSeparateBlockBytes and more are mapped on their own and go back to the system as soon as they are
// freed, where the allocator would otherwise raise that bound to the largest block freed so far and keep every
// later large block in its heaps, holding their pages after the scene that used them. Once, at start-up.
constexpr int kSeparateBlockBytes = 1024 * 1024;
void SetUpAllocator();

// Gives the pages the allocator holds free, in every thread's heap, back to the system. Between scenes, when
// what a scene freed would otherwise stay resident through the next one.
void ReturnFreeMemory();

}  // namespace platform
