/*
 * Creates, refreshes and removes one panel per occupied party slot for the screens that own the
 * handles. The array index is the party slot throughout, tying panel, anchor and member data
 * together.
 */
#include "game/menu/MemberPanels.h"

#include "engine/scene/ObjectManager.h"

namespace palvo::menu {

const kovolib::Vec3 kPanelAnchors[kPartySlotCount] = {
    {-100.0f, 45.0f, 0.0f}, {270.0f, 45.0f, 0.0f}, {-100.0f, -160.0f, 0.0f}, {270.0f, -160.0f, 0.0f}};

void CreatePanels(PanelHandles& panels, kovolib::Object* owner) {
    PartyData& party = PartyData::Instance();
    for (int32_t slot = 0; slot < kPartySlotCount; ++slot) {
        // Cleared first so that a skipped slot does not keep a handle from an earlier call.
        panels[slot].Reset();
        if (party.GetPartySlot(slot) == 0) continue;
        RegularUnit* panel = kovolib::ObjectManager::Instance().Create<RegularUnit>(owner);
        if (!panel) continue;
        panel->SetMember(party.GetSlotStatus(slot), party.GetSlotData(slot));
        panel->SetPosition(kPanelAnchors[slot]);
        panels[slot] = panel;
    }
}

void KillPanels(PanelHandles& panels) {
    for (auto& panel : panels) {
        if (RegularUnit* p = panel.Get()) p->Kill();
        panel.Reset();
    }
}

void RefillPanels(PanelHandles& panels) {
    PartyData& party = PartyData::Instance();
    for (int32_t slot = 0; slot < kPartySlotCount; ++slot)
        if (RegularUnit* p = panels[slot].Get()) p->SetMember(party.GetSlotStatus(slot), party.GetSlotData(slot));
}

}  // namespace palvo::menu
