#include "platform/DriverLibraries.h"

#include <dlfcn.h>
#include <link.h>
#include <malloc.h>

#include <string>

namespace platform {

void KeepGraphicsDriverLoaded() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            const std::string name = info->dlpi_name ? info->dlpi_name : "";
            for (const char* part : {"/dri/", "libEGL", "libGLX", "libGL.", "libGLdispatch", "libglapi", "libgbm",
                                     "libgallium", "libLLVM"})
                if (name.find(part) != std::string::npos) {
                    // Already loaded: this only marks the library as never to be unloaded.
                    dlopen(name.c_str(), RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
                    break;
                }
            return 0;
        },
        nullptr);
}

void KeepDriverMemoryMapped() {
    static const bool done = [] {
        // Blocks below 32 MB come from the heap instead of a mapping of their own (this also fixes the threshold,
        // which the C library would otherwise keep moving), and up to 256 MB of freed heap stays with the process.
        mallopt(M_MMAP_THRESHOLD, 32 << 20);
        mallopt(M_TRIM_THRESHOLD, 256 << 20);
        return true;
    }();
    (void)done;
}

}  // namespace platform
