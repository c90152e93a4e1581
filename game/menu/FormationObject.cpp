/*
 * Runs the party formation screen as a small state machine: Update calls the current phase method
 * once a frame, and that method reads the buttons and may choose the phase for the next frame.
 * ChooseAction leads to SelectSlot and then SelectReplacement, or to RemoveMember; cancel goes
 * back one step. PartyData holds the real slots, so a change is made on a local copy, written
 * back, and only then are the figures and the reserve list rebuilt from it. slotIndex_ is shared
 * by the swap and remove paths. LoadResources has to run before Init, which already fills the name
 * texts.
 */
#include "game/menu/FormationObject.h"

#include "engine/scene/ObjectManager.h"
#include "game/Buttons.h"
#include "game/battle/interface/HudDraw.h"
#include "game/menu/FormationUnit.h"
#include "game/menu/MenuDraw.h"
#include "game/menu/MenuTexts.h"
#include "game/widget/CursorParts.h"

namespace palvo::menu {
namespace {

const kovolib::Vec2 kActionPoints[2] = {{-120.0f, 150.0f}, {30.0f, 150.0f}};
const kovolib::Vec2 kSlotPoints[kPartySlotCount] = {{-250.0f, -45.0f}, {-150.0f, 25.0f}, {-150.0f, -125.0f},
                                                    {-50.0f, -45.0f}};
const kovolib::Vec3 kFigurePlaces[kPartySlotCount] = {
    {-220.0f, -80.0f, 0.0f}, {-120.0f, -10.0f, 0.0f}, {-120.0f, -160.0f, 0.0f}, {-20.0f, -80.0f, 0.0f}};

kovolib::Vec2* ReplacePoints() {
    static kovolib::Vec2 points[kReplaceWindow] = {{-250.0f, -60.0f}, {-150.0f, 10.0f}, {-150.0f, -140.0f},
                                                   {-50.0f, -60.0f}};
    for (int32_t k = 0; k < FormationObject::kReserveRows; ++k)
        points[4 + k].Set(120.0f, 50.0f - 20.0f * static_cast<float>(k));
    return points;
}

struct FormationResources {
    SheetQuad labels[2];  // swap, remove
    SheetQuad backdrop;
    battle::DimmedScreen dim;
    kovolib::FONT_ID names[FormationObject::kReserveRows] = {};
};

FormationResources& Resources() {
    static FormationResources resources;
    return resources;
}

bool Pressed2(int32_t a, int32_t b) { return ButtonPressed(a) || ButtonPressed(b); }

}  // namespace

void FormationObject::LoadResources() {
    FormationResources& r = Resources();
    // Rows 4 and 5 of the eight 32-pixel rows of the label sheet.
    r.labels[0].Load("data/game/interface/status_list.bmp", 128.0f, 16.0f, 0.0f, 1.0f, 0.5f, 0.625f);
    // Cuts from the picture loaded for labels[0], so that load must come first.
    r.labels[1].Cut(r.labels[0].picture, 128.0f, 16.0f, 0.0f, 1.0f, 0.625f, 0.75f);
    r.backdrop.Load("data/game/interface/regular_status.bmp", 400.0f, 256.0f, 0.0f, 800.0f / 1024.0f, 0.0f, 1.0f);
    r.dim.Load();
    for (int32_t k = 0; k < kReserveRows; ++k) r.names[k] = NewMenuText(110.0f, 50.0f - 20.0f * static_cast<float>(k), kMenuTextHeight);
    CursorParts::LoadResources();
    kovolib::ObjectManager::Instance().Reserve<FormationUnit>(kPartySlotCount);
}

void FormationObject::ReleaseResources() { CursorParts::ReleaseResources(); }

void FormationObject::Init() {
    // A hold line: the camp menu, the dimming, the backdrop and the figures under the screen may be kept by the
    // renderer and shown again while they stand still.
    AddFlags(kovolib::kFlagHoldLine);
    frameCounter_ = 0;
    actionIndex_ = 0;
    slotIndex_ = 0;
    // Reset before RebuildReserve below, because the names are filled starting from replace_.top.
    replace_ = ReplacePlace();
    finished_ = 0;
    const kovolib::Vec2 offset(0.0f, 8.0f);
    actionCursor_ = new CursorParts();
    actionCursor_->SetPositions(kActionPoints, 0, offset);
    slotCursor_ = new CursorParts();
    slotCursor_->SetPositions(kSlotPoints, 0, offset);
    replaceCursor_ = new CursorParts();
    replaceCursor_->SetPositions(ReplacePoints(), 0, offset);
    for (int32_t slot = 0; slot < kPartySlotCount; ++slot) {
        figures_[slot].Reset();
        MatchFigure(slot);
    }
    RebuildReserve();
    phase_.Set(&FormationObject::ChooseAction);
}

void FormationObject::OnRemove() {
    for (auto& figure : figures_) {
        if (FormationUnit* f = figure.Get()) f->Kill();
        figure.Reset();
    }
    battle::DeleteOwned(actionCursor_);
    battle::DeleteOwned(slotCursor_);
    battle::DeleteOwned(replaceCursor_);
}

PartySlots FormationObject::ReadSlots() const {
    PartySlots slots{};
    for (int32_t i = 0; i < kPartySlotCount; ++i) slots[i] = PartyData::Instance().GetPartySlot(i);
    return slots;
}

void FormationObject::WriteSlots(const PartySlots& slots) {
    for (int32_t i = 0; i < kPartySlotCount; ++i) PartyData::Instance().SetPartySlot(i, slots[i]);
}

// Reads PartyData, not a caller's copy, so WriteSlots must come first. An empty slot loses its
// figure, an occupied one without a figure gets a new one at its fixed place, and an existing
// figure is kept and only given the new member. If creation fails, the slot simply stays without a
// figure.
void FormationObject::MatchFigure(int32_t slot) {
    PartyData& party = PartyData::Instance();
    FormationUnit* figure = figures_[slot].Get();
    if (party.GetPartySlot(slot) == 0) {
        if (figure) figure->Kill();
        figures_[slot].Reset();
        return;
    }
    if (!figure) {
        figure = kovolib::ObjectManager::Instance().Create<FormationUnit>(this);
        if (!figure) return;
        figure->SetPosition(kFigurePlaces[slot]);
        figures_[slot] = figure;
    }
    figure->SetMember(party.GetSlotStatus(slot), party.GetSlotData(slot));
}

// Needed after each change of who is in the party, since a member who enters a slot leaves the
// list and one who is displaced returns to it. The scroll top is left as it is.
void FormationObject::RebuildReserve() {
    reserve_ = BuildReserve(PartyData::Instance().MemberIds(), ReadSlots());
    ShowReserveNames();
}

void FormationObject::ShowReserveNames() {
    PartyData& party = PartyData::Instance();
    for (int32_t k = 0; k < kReserveRows; ++k) {
        // With top 2, row 0 shows reserve_[2] and row 9 shows reserve_[11]. Rows past the end get
        // an empty string, which wipes a name left from an earlier, longer list.
        const size_t index = static_cast<size_t>(k + replace_.top);
        SetMenuText(Resources().names[k], index < reserve_.size()
                                              ? FieldText(party.GetCharacterData(reserve_[index]).name, kCharaNameSize)
                                              : std::string());
    }
}

void FormationObject::Update() {
    ++frameCounter_;
    phase_.Invoke(this);
}

void FormationObject::ChooseAction() {
    actionCursor_->Update();
    SystemHub& hub = SystemHub::Instance();
    if (ButtonPressed(kButtonCancel)) {
        hub.PlaySe(kSeCancel);
        finished_ = 1;
        return;
    }
    // A frame that moves the cursor ends here, so the decide button acts on a choice that was
    // already settled.
    if (actionCursor_->MoveHorizontal(2, &actionIndex_)) return;
    if (!Pressed2(kButtonDecide, kButtonStart)) return;
    hub.PlaySe(kSeDecide);
    if (actionIndex_ == 1) {
        const PartySlots slots = ReadSlots();
        // SelectSlot can leave slotIndex_ on an empty slot, where there is nobody to remove. With
        // slots {1, 0, 5, 0} and index 1 the cursor starts on slot 2 instead.
        if (slots[slotIndex_] == 0) slotIndex_ = StepOccupiedSlot(slots, slotIndex_, 1);
        slotCursor_->SetPositions(kSlotPoints, slotIndex_, slotCursor_->GetOffset());
        phase_.Set(&FormationObject::RemoveMember);
    } else {
        phase_.Set(&FormationObject::SelectSlot);
    }
    actionCursor_->SetInactive();
}

void FormationObject::SelectSlot() {
    slotCursor_->Update();
    SystemHub& hub = SystemHub::Instance();
    if (ButtonPressed(kButtonCancel)) {
        hub.PlaySe(kSeCancel);
        phase_.Set(&FormationObject::ChooseAction);
        slotCursor_->SetInactive();
        replace_.top = 0;
        return;
    }
    if (slotCursor_->MoveHorizontal(kPartySlotCount, &slotIndex_)) return;
    if (slotCursor_->MoveVertical(kPartySlotCount, &slotIndex_)) return;
    if (!Pressed2(kButtonDecide, kButtonStart)) return;
    hub.PlaySe(kSeDecide);
    // Each replacement starts at entry 0 with the reserve unscrolled, so place, cursor and names
    // are reset together. slotIndex_ stays untouched and is the slot that SelectReplacement will
    // change.
    replace_ = ReplacePlace();
    replaceCursor_->SetPositions(ReplacePoints(), 0, replaceCursor_->GetOffset());
    ShowReserveNames();
    phase_.Set(&FormationObject::SelectReplacement);
    slotCursor_->SetInactive();
}

void FormationObject::SelectReplacement() {
    replaceCursor_->Update();
    SystemHub& hub = SystemHub::Instance();
    if (ButtonPressed(kButtonCancel)) {
        hub.PlaySe(kSeCancel);
        phase_.Set(&FormationObject::SelectSlot);
        return;
    }
    const int32_t total = kPartySlotCount + static_cast<int32_t>(reserve_.size());
    int32_t direction = 0;
    bool sideways = false;
    // Right and down both step forward, left and up both step back. Only the sideways flag tells
    // them apart, and StepReplace uses it when the reserve is scrolled. If several are held, the
    // first match in this chain wins.
    if (ButtonPressedOrRepeating(kButtonRight)) {
        direction = 1;
        sideways = true;
    } else if (ButtonPressedOrRepeating(kButtonLeft)) {
        direction = -1;
        sideways = true;
    } else if (ButtonPressedOrRepeating(kButtonDown)) {
        direction = 1;
    } else if (ButtonPressedOrRepeating(kButtonUp)) {
        direction = -1;
    }
    if (direction != 0) {
        const ReplacePlace next = StepReplace(replace_, direction, total, sideways);
        if (next.moved) hub.PlaySe(kSeCursor);
        replace_ = next;
        replaceCursor_->SetPositions(ReplacePoints(), replace_.entry, replaceCursor_->GetOffset());
        ShowReserveNames();
        return;
    }
    if (!Pressed2(kButtonDecide, kButtonStart)) return;
    // Set before the outcome is known: a swap, a refusal and picking the same slot again all
    // return to slot selection.
    phase_.Set(&FormationObject::SelectSlot);
    replaceCursor_->SetInactive();
    PartySlots slots = ReadSlots();
    const int32_t entry = replace_.entry;
    if (entry == slotIndex_) {
        hub.PlaySe(kSeCancel);
    } else if (entry < kPartySlotCount) {
        hub.PlaySe(kSeDecide);
        SwapSlots(slots, slotIndex_, entry);
        WriteSlots(slots);
        // Both slots changed hands, so both figures are matched again; either may now be empty if
        // the other slot was.
        MatchFigure(slotIndex_);
        MatchFigure(entry);
        RebuildReserve();
    } else {
        // Turns the window entry into a reserve index: entry 6 with top 3 is 6 - 4 + 3, so
        // reserve_[5]. The bound is tested before reserve_[k] is read. When the heroine's slot
        // refuses, the early return comes before WriteSlots and PartyData keeps its old slots.
        const size_t k = static_cast<size_t>(entry - kPartySlotCount + replace_.top);
        if (k >= reserve_.size() || !ReplaceFromReserve(slots, slotIndex_, reserve_[k])) {
            hub.PlaySe(kSeBuzzer);
            return;
        }
        hub.PlaySe(kSeDecide);
        WriteSlots(slots);
        MatchFigure(slotIndex_);
        RebuildReserve();
    }
}

void FormationObject::RemoveMember() {
    slotCursor_->Update();
    SystemHub& hub = SystemHub::Instance();
    if (ButtonPressed(kButtonCancel)) {
        hub.PlaySe(kSeCancel);
        phase_.Set(&FormationObject::ChooseAction);
        return;
    }
    // Read afresh each frame, so the steps below see earlier removals. The phase does not end
    // after a removal; several members can be taken out in a row until cancel.
    PartySlots slots = ReadSlots();
    if (Pressed2(kButtonDecide, kButtonStart)) {
        if (!RemoveFromSlot(slots, slotIndex_)) {
            hub.PlaySe(kSeBuzzer);
            return;
        }
        hub.PlaySe(kSeDecide);
        WriteSlots(slots);
        // Has to run before slotIndex_ moves on, or the removed member's figure would stay.
        // Removing slot 1 from {1, 4, 0, 6} then steps past empty slot 2 and puts the cursor on
        // slot 3.
        MatchFigure(slotIndex_);
        slotIndex_ = StepOccupiedSlot(slots, slotIndex_, 1);
        RebuildReserve();
    } else if (ButtonPressedOrRepeating(kButtonRight) || ButtonPressedOrRepeating(kButtonDown)) {
        hub.PlaySe(kSeCursor);
        slotIndex_ = StepOccupiedSlot(slots, slotIndex_, 1);
    } else if (ButtonPressedOrRepeating(kButtonLeft) || ButtonPressedOrRepeating(kButtonUp)) {
        hub.PlaySe(kSeCursor);
        slotIndex_ = StepOccupiedSlot(slots, slotIndex_, -1);
    } else {
        return;
    }
    slotCursor_->SetPositions(kSlotPoints, slotIndex_, slotCursor_->GetOffset());
}

void FormationObject::PreDraw() {
    const FormationResources& r = Resources();
    r.dim.Draw();
    PointSampling();
    r.backdrop.Draw(0.0f, -50.0f);
    // Undoes the point sampling chosen for the backdrop, so that it does not carry over into later
    // drawing.
    LinearSampling();
}

void FormationObject::Draw() {
    const FormationResources& r = Resources();
    actionCursor_->Draw();
    const bool choosingAction = phase_.Is(&FormationObject::ChooseAction);
    // Slot selection, replacement and removal all show this cursor, so the target slot stays
    // visible while its replacement is picked.
    if (!choosingAction) slotCursor_->Draw();
    if (phase_.Is(&FormationObject::SelectReplacement)) replaceCursor_->Draw();
    r.labels[0].Draw(0.0f, 160.0f);
    r.labels[1].Draw(150.0f, 160.0f);
    kovolib::FontManager& fonts = kovolib::FontManager::Instance();
    for (kovolib::FONT_ID font : r.names) fonts.Draw(font);
}

}  // namespace palvo::menu
