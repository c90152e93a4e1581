#pragma once

namespace platform {

// Shows a modal message box with an OK button. Caption and text are UTF-8. Returns false when no box
// could be shown (no display).
bool ShowMessageBox(const char* caption, const char* text);

}  // namespace platform
