/*
 * Shows SDL's error-styled box without a parent window, turning SDL's 0 into true.
 */
#include "platform/MessageBox.h"

#include <SDL.h>

namespace platform {

bool ShowMessageBox(const char* caption, const char* text) {
    return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption, text, nullptr) == 0;
}

}  // namespace platform
