/*
 * Turns backslashes into slashes and picks the runtime folder: the override, then XDG_RUNTIME_DIR,
 * then /tmp.
 */
#include "platform/Paths.h"

#include <cstdlib>

namespace platform {
namespace {
std::string g_runtimeOverride;
}

std::string NativePath(std::string_view path) {
    std::string out(path);
    for (char& c : out)
        if (c == '\\') c = '/';
    return out;
}

std::string RuntimeDir() {
    if (!g_runtimeOverride.empty()) return g_runtimeOverride;
    const char* xdg = std::getenv("XDG_RUNTIME_DIR");
    // A variable set to an empty string counts as unset.
    if (xdg && *xdg) return xdg;
    return "/tmp";
}

void SetRuntimeDirOverride(const std::string& dir) { g_runtimeOverride = dir; }

}  // namespace platform
