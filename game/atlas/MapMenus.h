#pragma once
// The screens the world map opens over itself: the camp menu and the exit menu. Each opener reserves its pool
// in the map's load hook (ReserveMapMenus) and creates its screen owned by the map; null when the screen cannot
// be made, and the map then carries on without it.
//
// INTEGRATION SEAM: the camp menu (palvo::menu::MenuObject) and the exit menu (palvo::ExitMenuObject) are
// built on their own branches; until they are wired in here, both openers answer null.
#include "engine/scene/Object.h"

namespace palvo::atlas {

void ReserveMapMenus();
kovolib::Object* OpenCampMenu(kovolib::Object* owner);
kovolib::Object* OpenExitMenu(kovolib::Object* owner);

}  // namespace palvo::atlas
