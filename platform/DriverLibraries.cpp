#include "platform/DriverLibraries.h"

#include <dlfcn.h>
#include <link.h>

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

}  // namespace platform
