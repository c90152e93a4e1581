#pragma once
// The member panels of the four party slots, as the camp menu's top and the item-use screen show them.
#include "engine/base/Math.h"
#include "engine/scene/Object.h"
#include "game/data/PartyData.h"
#include "game/menu/RegularUnit.h"

namespace palvo::menu {

using PanelHandles = kovolib::ObjectHandle<RegularUnit>[kPartySlotCount];

// The panel anchors of party slots 0..3.
extern const kovolib::Vec3 kPanelAnchors[kPartySlotCount];

// A panel per occupied slot, filled from the slot's record and data and placed at its anchor; an empty slot,
// or a full pool, leaves the handle empty.
void CreatePanels(PanelHandles& panels, kovolib::Object* owner);
// Kills the live panels and empties the handles.
void KillPanels(PanelHandles& panels);
// Each live panel filled again from its slot.
void RefillPanels(PanelHandles& panels);

}  // namespace palvo::menu
