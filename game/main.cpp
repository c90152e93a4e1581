// The game's entry point.
#include <cstdlib>
#include <cstring>

#include "engine/base/ReportError.h"
#include "game/PalvoApp.h"

int main() {
    // Message boxes need a screen; the headless video drivers have none.
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    const bool headless = driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
    kovolib::SetInteractiveErrors(!headless);
    int result;
    {
        palvo::PalvoApp app;
        result = app.Run();
    }
    return result;
}
