#include "game/atlas/MapMenus.h"

namespace palvo::atlas {

// INTEGRATION SEAM: reserve one camp menu and one exit menu here.
void ReserveMapMenus() {}

// INTEGRATION SEAM: create the camp menu (palvo::menu::MenuObject) owned by the map.
kovolib::Object* OpenCampMenu(kovolib::Object* owner) {
    (void)owner;
    return nullptr;
}

// INTEGRATION SEAM: create the exit menu (palvo::ExitMenuObject) owned by the map.
kovolib::Object* OpenExitMenu(kovolib::Object* owner) {
    (void)owner;
    return nullptr;
}

}  // namespace palvo::atlas
