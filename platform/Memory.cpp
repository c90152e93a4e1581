#include "platform/Memory.h"

#include <malloc.h>

namespace platform {

void SetUpAllocator() { mallopt(M_MMAP_THRESHOLD, kSeparateBlockBytes); }

void ReturnFreeMemory() { malloc_trim(0); }

}  // namespace platform
