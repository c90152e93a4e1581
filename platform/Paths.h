#pragma once
#include <string>
#include <string_view>

namespace platform {

// Paths written with '\' (save names, folders) become '/' paths relative to the game folder, which is the
// working directory.
std::string NativePath(std::string_view path);

// The folder for per-user runtime files such as the single-instance lock: $XDG_RUNTIME_DIR, else /tmp.
// A test may override it so that parallel runs do not collide; an empty override restores the default.
std::string RuntimeDir();
void SetRuntimeDirOverride(const std::string& dir);

}  // namespace platform
