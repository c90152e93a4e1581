/*
 * Defines the window title as cp932 text during static initialisation.
 */
#include "game/Screen.h"

#include "platform/Cp932.h"

namespace palvo {

const char* const WINDOW_TITLE = platform::Cp932("Orvane　～ Quellmire").c_str();

}  // namespace palvo
