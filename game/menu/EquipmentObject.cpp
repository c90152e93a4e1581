/*
 * Runs the screen on which a party member's weapon and accessories are looked at and exchanged.
 * Update refreshes the four stats and then runs one of two phases: ChooseSlot picks a slot or
 * another member, ChooseList picks a piece from the candidates, and OpenList and CloseList switch
 * between them. A change goes to PartyData first; Fill then reads the member's record back into
 * the texts and the figure. The pictures and texts sit in one shared static record that
 * LoadResources has to fill before the screen is shown, while cursors and number parts belong to
 * the object from Init to OnRemove.
 */
#include "game/menu/EquipmentObject.h"

#include "engine/scene/ObjectManager.h"
#include "game/Buttons.h"
#include "game/battle/interface/HudDraw.h"
#include "game/data/EquipmentItem.h"
#include "game/data/Inventory.h"
#include "game/data/ItemDatabase.h"
#include "game/data/PartyData.h"
#include "game/data/WeaponItem.h"
#include "game/menu/EquipmentRules.h"
#include "game/menu/FormationUnit.h"
#include "game/menu/MenuDraw.h"
#include "game/menu/MenuTexts.h"
#include "game/menu/StatusUnit.h"
#include "game/widget/CursorParts.h"
#include "game/widget/NumberFontParts.h"
#include "platform/Cp932.h"

namespace palvo::menu {
namespace {

constexpr int32_t kDescriptionLines = 3;

// Index 0 is the weapon and the rest are accessories, so accessory a stands at index a + 1.
const kovolib::Vec2 kSlotPoints[EquipmentObject::kSlots] = {
    {-280.0f, 65.0f}, {-280.0f, 42.0f}, {-280.0f, 18.5f}, {-280.0f, -5.0f}, {-280.0f, -28.5f}};
// In the order attack, intelligence, power, defence, two to a line; Update, BonusesOf and the
// change numbers use the same order.
const kovolib::Vec3 kStatPlaces[4] = {
    {-215.0f, -65.0f, 0.0f}, {-100.0f, -65.0f, 0.0f}, {-215.0f, -88.0f, 0.0f}, {-100.0f, -88.0f, 0.0f}};
// Each place is 25 to the right of its stat, for example -215 becomes -190.
const kovolib::Vec3 kChangePlaces[4] = {
    {-190.0f, -65.0f, 0.0f}, {-75.0f, -65.0f, 0.0f}, {-190.0f, -88.0f, 0.0f}, {-75.0f, -88.0f, 0.0f}};

// The array is static so the returned pointer outlives the call. Rows go down by 20 from y 150, so
// row 3 is at 90; LoadResources repeats this formula for the row texts, and the two have to change
// together.
const kovolib::Vec2* RowPoints() {
    static kovolib::Vec2 points[EquipmentObject::kRows];
    for (int32_t r = 0; r < EquipmentObject::kRows; ++r) points[r].Set(50.0f, 150.0f - 20.0f * static_cast<float>(r));
    return points;
}

struct EquipmentResources {
    SheetQuad backdrop;
    battle::DimmedScreen dim;
    SheetQuad attackLabels[2];
    SheetQuad pips[2];
    SheetQuad arrows[2];  // up, down
    kovolib::FONT_ID spellCard = 0;
    kovolib::FONT_ID slots[EquipmentObject::kSlots] = {};
    kovolib::FONT_ID rowNames[EquipmentObject::kRows] = {};
    kovolib::FONT_ID rowCounts[EquipmentObject::kRows] = {};
    kovolib::FONT_ID description[kDescriptionLines] = {};
};

EquipmentResources& Resources() {
    static EquipmentResources resources;
    return resources;
}

// The candidate lists read the owned list and the item records.
std::vector<OwnedPiece> OwnedPieces() {
    std::vector<OwnedPiece> pieces;
    const Inventory& inventory = Inventory::Instance();
    for (int32_t i = 0; i < inventory.GetOwnedListSize(); ++i) {
        ItemBase* item = nullptr;
        const int32_t bag = inventory.GetOwnedAt(i, item);
        // An owned entry can come back without an item record; it is skipped because its id and
        // kind are read through the pointer.
        if (!item) continue;
        OwnedPiece piece;
        piece.id = item->GetId();
        piece.kind = item->GetKind();
        piece.bag = bag;
        // Just weapons name a wielder; for other kinds the field keeps the default of OwnedPiece.
        if (const auto* weapon = dynamic_cast<const WeaponItem*>(item)) piece.wielder = weapon->GetWielder();
        pieces.push_back(piece);
    }
    return pieces;
}

}  // namespace

// Brings weapons and accessories to one order of four values so that ShowChanges can subtract
// them. A null item, or one of another kind, fails both casts and returns a default ItemBonuses.
ItemBonuses BonusesOf(const ItemBase* item) {
    ItemBonuses b;
    if (const auto* weapon = dynamic_cast<const WeaponItem*>(item)) {
        b.value[0] = weapon->GetAttack();
        b.value[1] = weapon->GetInt();
        b.value[2] = weapon->GetPower();
        b.value[3] = weapon->GetDefence();
    } else if (const auto* accessory = dynamic_cast<const EquipmentItem*>(item)) {
        b.value[0] = accessory->GetAttackBonus();
        b.value[1] = accessory->GetIntBonus();
        b.value[2] = accessory->GetPowerBonus();
        b.value[3] = accessory->GetDefenceBonus();
    }
    return b;
}

void EquipmentObject::LoadResources() {
    EquipmentResources& r = Resources();
    r.backdrop.Load("data/game/interface/menu_status.bmp", 400.0f, 256.0f, 0.0f, 800.0f / 1024.0f, 0.0f, 0.5f);
    r.dim.Load();
    r.attackLabels[0].Load("data/game/interface/attack_type.bmp", 64.0f, 16.0f, 0.5f, 1.0f, 0.0f, 0.25f);
    // Cut from the picture the line above loaded, so index 0 has to be loaded first; the arrows
    // below work the same way. The index is the attack type that Draw looks up.
    r.attackLabels[1].Cut(r.attackLabels[0].picture, 64.0f, 16.0f, 0.5f, 1.0f, 0.25f, 0.5f);
    r.pips[0].Load("data/game/interface/orlen_1.bmp", 16.0f, 16.0f, 0.0f, 1.0f, 0.0f, 1.0f);
    r.pips[1].Load("data/game/interface/orlen_2.bmp", 16.0f, 16.0f, 0.0f, 1.0f, 0.0f, 1.0f);
    r.arrows[0].Load("data/game/interface/scroll_arrow.bmp", 16.0f, 16.0f, 0.5f, 0.75f, 0.0f, 0.5f);
    r.arrows[1].Cut(r.arrows[0].picture, 16.0f, 16.0f, 0.75f, 1.0f, 0.0f, 0.5f);
    r.spellCard = NewMenuText(-230.0f, 95.0f, kMenuTextHeight);
    // The texts take their height from the cursor points, so moving a slot there moves both.
    for (int32_t i = 0; i < kSlots; ++i) r.slots[i] = NewMenuText(-230.0f, kSlotPoints[i].y, kMenuTextHeight);
    for (int32_t row = 0; row < kRows; ++row) {
        const float y = 150.0f - 20.0f * static_cast<float>(row);
        r.rowNames[row] = NewMenuText(50.0f, y, kMenuTextHeight);
        r.rowCounts[row] = NewMenuText(250.0f, y, kMenuTextHeight);
    }
    for (int32_t j = 0; j < kDescriptionLines; ++j)
        r.description[j] = NewMenuText(-290.0f, -180.0f - 20.0f * static_cast<float>(j), kMenuTextHeight);
    CursorParts::LoadResources();
    NumberFontParts::LoadResources();
}

void EquipmentObject::ReleaseResources() {
    CursorParts::ReleaseResources();
    NumberFontParts::ReleaseResources();
}

void EquipmentObject::Init() {
    // A hold line: the camp menu, the dimming, the backdrop and the figures under the screen may be kept by the
    // renderer and shown again while they stand still.
    AddFlags(kovolib::kFlagHoldLine);
    // Update raises the counter before it runs the phase, so the first ChooseSlot sees 1 and
    // ignores the press that opened the screen.
    frameCounter_ = 0;
    partySlot_ = -1;
    slotIndex_ = 0;
    // -1 means the list is closed; Draw tests this index to decide whether the rows, arrows and
    // change numbers appear.
    listIndex_ = -1;
    listTop_ = 0;
    finished_ = 0;
    fixed_ = 0;
    member_ = 0;
    candidates_.clear();
    figure_.Reset();
    phase_.Set(&EquipmentObject::ChooseSlot);
    const kovolib::Vec2 offset(0.0f, 8.0f);
    slotCursor_ = new CursorParts();
    slotCursor_->SetPositions(kSlotPoints, 0, offset);
    listCursor_ = new CursorParts();
    listCursor_->SetPositions(RowPoints(), 0, offset);
    listCursor_->SetScrollArrows(150.0f, 190.0f, 150.0f, -120.0f, 1.0f);
    listCursor_->EnableScrollArrows();
    for (int32_t i = 0; i < 4; ++i) {
        statNumbers_[i] = new NumberFontParts();
        statNumbers_[i]->SetColor(5);
        statNumbers_[i]->SetPosition(kStatPlaces[i]);
        changeNumbers_[i] = new NumberFontParts();
        changeNumbers_[i]->SetPosition(kChangePlaces[i]);
        changes_[i] = 0;
    }
    PartyData& party = PartyData::Instance();
    // Starts on the first occupied party slot, 0 meaning empty. With no one in the party
    // partySlot_ stays -1, which also turns off switching members.
    for (int32_t slot = 0; slot < kPartySlotCount; ++slot) {
        if (party.GetPartySlot(slot) != 0) {
            partySlot_ = slot;
            break;
        }
    }
    if (partySlot_ >= 0) ShowSlotMember();
}

void EquipmentObject::OnRemove() {
    // The figure is held by handle, so one that has already gone gives null here and is not killed
    // twice.
    if (FormationUnit* figure = figure_.Get()) figure->Kill();
    figure_.Reset();
    battle::DeleteOwned(slotCursor_);
    battle::DeleteOwned(listCursor_);
    for (NumberFontParts*& n : statNumbers_) battle::DeleteOwned(n);
    for (NumberFontParts*& n : changeNumbers_) battle::DeleteOwned(n);
}

// Shows one given member and locks the screen to them: fixed_ stops left and right in ChooseSlot.
// Init clears both fields, so this has to be called after it.
void EquipmentObject::ShowMember(int32_t charaId) {
    partySlot_ = -1;
    member_ = charaId;
    fixed_ = 1;
    Fill();
}

// Needs partySlot_ to be 0 or more; both callers check that first.
void EquipmentObject::ShowSlotMember() {
    member_ = PartyData::Instance().GetPartySlot(partySlot_);
    Fill();
}

// Has to run after each change of member or equipment, since the slot names, spell card line and
// figure are copies of the record and do not follow it by themselves. With an invalid member it
// leaves what was there.
void EquipmentObject::Fill() {
    if (!IsCharaId(member_)) return;
    PartyData& party = PartyData::Instance();
    const StatusRecord& record = party.GetStatusRecord(member_);
    FormationUnit* figure = figure_.Get();
    // The figure is made at the first call and then reused for whichever member is shown. If it
    // cannot be made the texts are still filled, and the next call tries again.
    if (!figure) {
        figure = kovolib::ObjectManager::Instance().Create<FormationUnit>(this);
        if (figure) {
            figure->SetPosition(kovolib::Vec3(-260.0f, 100.0f, 0.0f));
            figure_ = figure;
        }
    }
    if (figure) figure->SetMember(record, party.GetCharacterData(member_));
    // An id without a weapon record gives null, and -1 is then passed on as the spell card.
    const auto* weapon = dynamic_cast<const WeaponItem*>(ItemDatabase::Instance().Find(record.weapon));
    spellCard_ = SpellCardLine(party.GetCharacterData(member_), weapon ? weapon->GetSpellCard() : -1);
    slotTexts_[0] = EquipmentName(record.weapon);
    for (int32_t a = 0; a < kAccessorySlotCount; ++a) slotTexts_[1 + a] = EquipmentName(record.accessories[a]);
    EquipmentResources& r = Resources();
    SetMenuText(r.spellCard, spellCard_);
    for (int32_t i = 0; i < kSlots; ++i) SetMenuText(r.slots[i], slotTexts_[i]);
}

// Slot 0 is the weapon and slot n is accessory n - 1, so slot 3 reads accessories[2]. Null stands
// for an invalid member, an empty slot (id -1) or an id that Find does not resolve.
const ItemBase* EquipmentObject::SlotItem(int32_t slot) const {
    if (!IsCharaId(member_)) return nullptr;
    const StatusRecord& record = PartyData::Instance().GetStatusRecord(member_);
    const int32_t id = slot == 0 ? record.weapon : record.accessories[slot - 1];
    return id == -1 ? nullptr : ItemDatabase::Instance().Find(id);
}

void EquipmentObject::Update() {
    if (IsCharaId(member_)) {
        // The stats are read from the record each frame, so a change made by the phase below
        // reaches the numbers on the next Update without a call from Fill.
        const StatusRecord& record = PartyData::Instance().GetStatusRecord(member_);
        const int32_t stats[4] = {record.attack, record.intelligence, record.power, record.defence};
        for (int32_t i = 0; i < 4; ++i) statNumbers_[i]->SetNumber(stats[i], 12.0f, 0, NumberFontParts::kAlignRight);
    }
    ++frameCounter_;
    phase_.Invoke(this);
}

void EquipmentObject::ChooseSlot() {
    if (frameCounter_ == 1) return;  // the key that opened the screen
    slotCursor_->Update();
    SystemHub& hub = SystemHub::Instance();
    if (ButtonPressed(kButtonCancel)) {
        hub.PlaySe(kSeCancel);
        // Leaving is signalled through finished_; the object does not kill itself here. The return
        // keeps other presses of the same frame from acting.
        finished_ = 1;
        return;
    }
    slotCursor_->MoveVertical(kSlots, &slotIndex_);
    if (!fixed_ && partySlot_ >= 0) {
        int32_t step = 0;
        if (ButtonPressed(kButtonRight)) step = 1;
        // Tested second, so left wins when both are pressed.
        if (ButtonPressed(kButtonLeft)) step = -1;
        if (step != 0) {
            // Steps over empty party slots. Adding the count before the remainder keeps it from
            // going negative: from slot 0, a step of -1 lands on the last slot. The bound ends the
            // walk after one full circle, so a lone member comes back to their own slot.
            for (int32_t k = 0; k < kPartySlotCount; ++k) {
                partySlot_ = (partySlot_ + step + kPartySlotCount) % kPartySlotCount;
                if (PartyData::Instance().GetPartySlot(partySlot_) != 0) break;
            }
            ShowSlotMember();
            hub.PlaySe(kSeDecide);
        }
    }
    if (ButtonPressed(kButtonDecide) || ButtonPressed(kButtonStart)) {
        if (slotIndex_ == 0) {
            const std::vector<int32_t> weapons = BuildWeaponList(member_, OwnedPieces());
            // A weapon list with nothing in it is refused with the buzzer; the accessory list
            // below opens without this test, and ChooseList copes with an index outside it.
            if (weapons.empty()) {
                hub.PlaySe(kSeBuzzer);
            } else {
                candidates_ = weapons;
                OpenList(true);
            }
        } else {
            candidates_ = BuildAccessoryList(OwnedPieces());
            OpenList(false);
        }
    } else if (ButtonPressed(kButtonMenu)) {
        // The menu button takes off an accessory directly. The weapon slot is excluded, as is a
        // slot with no item, and both answer with the buzzer.
        if (slotIndex_ > 0 && SlotItem(slotIndex_) && IsCharaId(member_)) {
            PartyData::Instance().Unequip(member_, slotIndex_ - 1);
            Fill();
            hub.PlaySe(kSeDecide);
        } else {
            hub.PlaySe(kSeBuzzer);
        }
    }
    // OpenList may have changed the phase above; the description then belongs to the list and is
    // not overwritten with the worn piece.
    if (phase_.Is(&EquipmentObject::ChooseSlot)) ShowDescription(SlotItem(slotIndex_));
}

// candidates_ has to be filled before the call, because ShowRows reads it at the end. The weapon
// flag is kept for ChooseList, which equips weapons and accessories by different calls.
void EquipmentObject::OpenList(bool weapon) {
    weaponList_ = weapon;
    listIndex_ = 0;
    listTop_ = 0;
    listCursor_->SetPositions(RowPoints(), 0, listCursor_->GetOffset());
    phase_.Set(&EquipmentObject::ChooseList);
    SystemHub::Instance().PlaySe(kSeDecide);
    slotCursor_->SetInactive();
    ShowRows();
}

void EquipmentObject::CloseList() {
    listIndex_ = -1;
    listTop_ = 0;
    // Emptied before ShowRows, which then blanks the row texts.
    candidates_.clear();
    phase_.Set(&EquipmentObject::ChooseSlot);
    ShowRows();
    ShowDescription(nullptr);
    // When a list is opened again, Draw can ask for the arrows before ShowChanges has run, so the
    // old differences must not remain.
    for (int32_t& c : changes_) c = 0;
}

void EquipmentObject::ChooseList() {
    listCursor_->Update();
    SystemHub& hub = SystemHub::Instance();
    const int32_t size = static_cast<int32_t>(candidates_.size());
    if (ButtonPressed(kButtonCancel)) {
        hub.PlaySe(kSeCancel);
        CloseList();
        return;
    }
    listCursor_->MoveVerticalPaged(kRows, size, &listIndex_, &listTop_);
    // listIndex_ is the row on screen and listTop_ the candidate in the first row: top 3 and row 2
    // give candidate 5.
    const int32_t at = listTop_ + listIndex_;
    // A position outside the list is previewed like the remove entry, with no candidate.
    const int32_t id = at >= 0 && at < size ? candidates_[at] : kRemoveEntry;
    const ItemBase* candidate = id == kRemoveEntry ? nullptr : ItemDatabase::Instance().Find(id);
    ShowDescription(candidate);
    ShowChanges(candidate);
    ShowRows();
    // The range is tested again because id falls back to kRemoveEntry outside the list; without
    // the test, deciding on an empty accessory list would take off the worn piece.
    if (!(ButtonPressed(kButtonDecide) || ButtonPressed(kButtonStart)) || at < 0 || at >= size) return;
    PartyData& party = PartyData::Instance();
    if (weaponList_) {
        // The old weapon comes off before the new one goes on. No test for kRemoveEntry is made
        // here, so the weapon list has to hold real item ids.
        party.UnequipWeapon(member_);
        party.EquipWeapon(member_, id);
    } else {
        // slotIndex_ is at least 1 here, since slot 0 opens the weapon list. Choosing the remove
        // entry stops after this call and leaves the slot empty.
        party.Unequip(member_, slotIndex_ - 1);
        if (id != kRemoveEntry) party.Equip(member_, id, slotIndex_ - 1);
    }
    // Follows the change so that the slot texts show the new piece when the list closes.
    Fill();
    hub.PlaySe(kSeDecide);
    CloseList();
    slotCursor_->SetInactive();
}

void EquipmentObject::ShowDescription(const ItemBase* item) {
    const EquipmentResources& r = Resources();
    // A null item writes empty lines, so the text of the last item does not stay on screen.
    for (int32_t j = 0; j < kDescriptionLines; ++j)
        SetMenuText(r.description[j], item ? FieldText(item->GetDescriptionLine(j), kItemDescriptionSize) : "");
}

// Compares the candidate with the piece now in the slot: a worn attack of 10 against 7 gives -3.
// With a null candidate, as for the remove entry, the worn bonuses are what is lost.
void EquipmentObject::ShowChanges(const ItemBase* candidate) {
    const ItemBonuses now = BonusesOf(SlotItem(slotIndex_));
    const ItemBonuses then = BonusesOf(candidate);
    for (int32_t i = 0; i < 4; ++i) {
        changes_[i] = then.value[i] - now.value[i];
        const ChangeLook look = LookOfChange(changes_[i]);
        changeNumbers_[i]->SetColor(look.colour);
        changeNumbers_[i]->SetNumber(look.shown ? look.value : -1, weaponList_ ? 12.0f : 13.0f, 0,
                                     NumberFontParts::kAlignLeft);
    }
}

// Rewrites the whole visible page, blank rows included, because the texts are shared and would
// otherwise keep names from an earlier page or list.
void EquipmentObject::ShowRows() {
    const EquipmentResources& r = Resources();
    kovolib::FontManager& fonts = kovolib::FontManager::Instance();
    const int32_t size = static_cast<int32_t>(candidates_.size());
    bool ended = false;  // no row after the remove entry
    for (int32_t row = 0; row < kRows; ++row) {
        const int32_t at = listTop_ + row;
        if (ended || at >= size) {
            SetMenuText(r.rowNames[row], "");
            SetMenuText(r.rowCounts[row], "");
            continue;
        }
        const int32_t id = candidates_[at];
        if (id == kRemoveEntry) {
            SetMenuText(r.rowNames[row], platform::Cp932("はずす"));
            SetMenuText(r.rowCounts[row], "");
            // Candidates behind the remove entry would be left blank, so it has to be the last one
            // in the list.
            ended = true;
            continue;
        }
        const ItemBase* item = ItemDatabase::Instance().Find(id);
        SetMenuText(r.rowNames[row], item ? FieldText(item->GetName(), kItemNameSize) : "");
        fonts.Printf(r.rowCounts[row], "%d", static_cast<int>(Inventory::Instance().GetFreeCount(id)));
    }
}

void EquipmentObject::PreDraw() {
    const EquipmentResources& r = Resources();
    r.dim.Draw();
    // Point sampling is for the backdrop; linear is set again afterwards so the setting does not
    // carry over into later drawing.
    PointSampling();
    r.backdrop.Draw(0.0f, -50.0f);
    LinearSampling();
}

void EquipmentObject::Draw() {
    const EquipmentResources& r = Resources();
    kovolib::FontManager& fonts = kovolib::FontManager::Instance();
    if (IsCharaId(member_)) {
        const StatusRecord& record = PartyData::Instance().GetStatusRecord(member_);
        const SheetQuad& pip = r.pips[record.attackType == 0 ? 0 : 1];
        // One pip per attack, 30 apart from x -110, so the third is at -50; at most 16 are drawn
        // whatever the record says.
        for (int32_t i = 0; i < record.attacksPerTurn && i < 16; ++i)
            pip.Draw(30.0f * static_cast<float>(i) - 110.0f, 155.0f);
        // There are two labels, so the type is checked before it is used as an index; the pip
        // above takes its second picture for any type but 0.
        if (record.attackType == 0 || record.attackType == 1) r.attackLabels[record.attackType].Draw(-150.0f, 180.0f);
    }
    slotCursor_->Draw();
    fonts.Draw(r.spellCard);
    fonts.Draw(r.slots[0]);
    for (NumberFontParts* n : statNumbers_) n->Draw();
    for (int32_t i = 1; i < kSlots; ++i) fonts.Draw(r.slots[i]);
    if (listIndex_ >= 0) {
        listCursor_->Draw();
        for (int32_t row = 0; row < kRows; ++row) {
            fonts.Draw(r.rowNames[row]);
            fonts.Draw(r.rowCounts[row]);
        }
        for (int32_t i = 0; i < 4; ++i) {
            changeNumbers_[i]->Draw();
            const ChangeLook look = LookOfChange(changes_[i]);
            // The arrow stands 10 left of and 10 above its change number, for example at -200, -55
            // for attack.
            if (look.shown) r.arrows[look.up ? 0 : 1].Draw(kChangePlaces[i].x - 10.0f, kChangePlaces[i].y + 10.0f);
        }
    }
    for (kovolib::FONT_ID line : r.description) fonts.Draw(line);
    if (IsCharaId(member_)) {
        const uint32_t guards = PartyData::Instance().GetStatusRecord(member_).guardMask;
        float x = -230.0f;
        for (int32_t s = 0; s < kStatusCount; ++s) {
            // Bit s of the mask stands for status s; 1, 2 and 6 are left out even when their bits
            // are set. x moves on after a drawn icon, so there are no gaps: with bits 0, 1 and 3
            // set, status 0 is at -230 and status 3 at -198.
            if (s == 1 || s == 2 || s == 6 || (guards & (1u << s)) == 0) continue;
            PartyData::Instance().DrawStatusIcon(s, kovolib::Vec2(x, -120.0f));
            x += 32.0f;
        }
    }
}

}  // namespace palvo::menu
