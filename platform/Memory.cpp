/*
 * Trims glibc's heap, asking for no slack at its top.
 */
#include "platform/Memory.h"

#include <malloc.h>

namespace platform {

void ReturnFreeMemory() { malloc_trim(0); }

}  // namespace platform
