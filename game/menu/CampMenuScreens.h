#pragma once
// Where the camp menu gets the screens that live outside its folder of screens: the save and load list and the
// options screen. The program installs the makers once at start-up; until a maker is installed its entry is
// refused with the buzzer, as the save entry is where saving is not allowed. Main thread.
#include "engine/scene/Object.h"

namespace palvo::menu {

struct CampMenuScreens {
    // Reserves the pools of the screens below (run from the camp menu's load hook); may be null.
    void (*reserve)() = nullptr;
    // The save list as a child of owner: load false opens it in save mode, true in load mode. Null when it
    // could not be made. The camp menu waits until the object is dead.
    kovolib::Object* (*openSaveList)(kovolib::Object* owner, bool load) = nullptr;
    // The options screen as a child of owner; null when it could not be made. Waited on until dead.
    kovolib::Object* (*openOptions)(kovolib::Object* owner) = nullptr;
};

// Installs the makers (a default-constructed record removes them).
void SetCampMenuScreens(const CampMenuScreens& screens);
const CampMenuScreens& GetCampMenuScreens();

}  // namespace palvo::menu
