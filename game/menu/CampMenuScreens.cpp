/*
 * Holds the one installed record in a function-local static, built on first use and replaced whole
 * by the setter.
 */
#include "game/menu/CampMenuScreens.h"

namespace palvo::menu {
namespace {
CampMenuScreens& Screens() {
    static CampMenuScreens screens;
    return screens;
}
}  // namespace

void SetCampMenuScreens(const CampMenuScreens& screens) { Screens() = screens; }
const CampMenuScreens& GetCampMenuScreens() { return Screens(); }

}  // namespace palvo::menu
