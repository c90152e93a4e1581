/*
 * Runs the camp menu as a state machine: Update calls one phase method per frame, and that method
 * reads the buttons or watches a child screen and picks the next phase. A child is held by an
 * object handle, and its phase ends when the child reports a result or is gone. Panels are killed
 * or hidden when a screen takes their place and come back on the return to the top menu. PreDraw
 * and Draw paint from the pictures that LoadResources must have loaded beforehand, while Init and
 * OnRemove switch the renderer and effects to the menu's settings and back.
 */
#include "game/menu/MenuObject.h"

#include "effects/BMManager.h"
#include "effects/EffectPlayer.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/RenderManager.h"
#include "engine/scene/ObjectManager.h"
#include "engine/scene/SceneManager.h"
#include "game/Buttons.h"
#include "game/battle/interface/HudDraw.h"
#include "game/data/Inventory.h"
#include "game/data/PlayerState.h"
#include "game/data/UseItem.h"
#include "game/menu/ConfigMenuObject.h"
#include "game/menu/EquipmentObject.h"
#include "game/menu/FormationObject.h"
#include "game/menu/ItemList.h"
#include "game/menu/ItemUserSelectObject.h"
#include "game/menu/MenuDraw.h"
#include "game/menu/MenuTexts.h"
#include "game/menu/SaveDataList.h"
#include "game/menu/StatusUnit.h"
#include "game/object/Fade.h"
#include "game/object/PhaseObjectBase.h"
#include "game/widget/CursorParts.h"
#include "game/widget/GraphicsRegistry.h"
#include "game/widget/NumberFont.h"
#include "game/widget/NumberFontParts.h"
#include "platform/Cp932.h"

namespace palvo::menu {
namespace {

// Used for the uncovering fade on opening as well as for the covering and uncovering fades on
// closing.
constexpr int32_t kCloseFrames = 10;
constexpr int32_t kPortraitPlace = 3;

// Where the cursor rests for each entry. The x values match the label positions in PreDraw, -240 +
// 60 * i, so the two have to be changed together.
const kovolib::Vec2 kEntryPoints[MenuObject::kEntries] = {{-240.0f, 220.0f}, {-180.0f, 220.0f}, {-120.0f, 220.0f},
                                                          {-60.0f, 240.0f},  {0.0f, 240.0f},    {60.0f, 240.0f},
                                                          {120.0f, 220.0f}};
const kovolib::Vec2 kStatusPoints[MenuObject::kStatusButtons] = {{-260.0f, 210.0f}, {-130.0f, 210.0f},
                                                                 {50.0f, 210.0f}};
// Each tab is centred 120 to the right of its cursor point in kStatusPoints, for example -260 +
// 120 = -140.
const float kTabX[MenuObject::kStatusButtons] = {-140.0f, -10.0f, 170.0f};
// Texts are drawn at half their font height: 32 gives letters 16 pixels high, as large as the money and VP
// digits above the play time.
constexpr int32_t kPlayTimeFontHeight = 32;

struct MenuResources {
    SheetQuad backdrop;
    SheetQuad statusBackdrop;
    SheetQuad fade;
    SheetQuad labels[8];  // the seven entries, then the grey save label
    SheetQuad tabs[MenuObject::kStatusButtons];
    kovolib::FONT_ID playTime = 0;
};

// One set shared by all menus, built on the first call. LoadResources fills it and PreDraw and
// Draw only read it.
MenuResources& Resources() {
    static MenuResources resources;
    return resources;
}

bool Decided() { return ButtonPressed(kButtonDecide) || ButtonPressed(kButtonStart); }

kovolib::BMManager* Effects() { return kovolib::EffectPlayer::Instance().GetManager(); }

}  // namespace

void MenuObject::LoadResources() {
    MenuResources& r = Resources();
    // The quad is 800 x 600 and the region is cut with the same numbers over 1024, so on a
    // 1024-pixel sheet one texel falls on one pixel.
    r.backdrop.Load("data/game/interface/menu_top.bmp", 400.0f, 300.0f, 0.0f, 800.0f / 1024.0f, 0.0f,
                    600.0f / 1024.0f);
    r.statusBackdrop.Load("data/game/interface/menu_status.bmp", 400.0f, 256.0f, 0.0f, 800.0f / 1024.0f, 0.5f, 1.0f);
    r.fade.Load("data/system/fade.bmp", 400.0f, 300.0f, 0.0f, 1.0f, 0.0f, 0.75f);
    r.labels[0].Load("data/game/interface/menu_list.bmp", 16.0f, 64.0f, 0.0f, 0.125f, 0.0f, 1.0f);
    // Eight equal columns of one sheet: label 2 takes u from 0.25 to 0.375. The first quad loads
    // the picture and the others borrow its id, so labels[0] has to come first.
    for (int32_t i = 1; i < 8; ++i)
        r.labels[i].Cut(r.labels[0].picture, 16.0f, 64.0f, 0.125f * static_cast<float>(i),
                        0.125f * static_cast<float>(i + 1), 0.0f, 1.0f);
    r.tabs[0].Load("data/game/interface/status_list.bmp", 128.0f, 16.0f, 0.0f, 1.0f, 0.0f, 0.125f);
    // Rows an eighth of the sheet high: tab 2 takes v from 0.25 to 0.375.
    for (int32_t i = 1; i < kStatusButtons; ++i)
        r.tabs[i].Cut(r.tabs[0].picture, 128.0f, 16.0f, 0.0f, 1.0f, 0.125f * static_cast<float>(i),
                      0.125f * static_cast<float>(i + 1));
    r.playTime = NewMenuText(230.0f, 180.0f, kPlayTimeFontHeight);
    PartyData::Instance().LoadMemberGraphics();
    kovolib::ObjectManager& objects = kovolib::ObjectManager::Instance();
    objects.Reserve<RegularUnit>(8);
    objects.Reserve<StatusUnit>(1);
    objects.Reserve<EquipmentObject>(1);
    objects.Reserve<FormationObject>(1);
    objects.Reserve<ConfigMenuObject>(1);
    objects.Reserve<ItemList>(1);
    objects.Reserve<SaveDataList>(1);
    objects.Reserve<ItemUserSelectObject>(1);
    objects.Reserve<NumberFont>(50);
    CursorParts::LoadResources();
    NumberFontParts::LoadResources();
}

void MenuObject::ReleaseResources() {
    PartyData::Instance().ReleaseFieldGraphics();
    CursorParts::ReleaseResources();
    NumberFontParts::ReleaseResources();
}

// Builds everything the first phase touches before that phase is set, since the phases and PreDraw
// use the cursors and numbers without a null check.
void MenuObject::Init() {
    // Comes before CreatePanels below, because a figure looks up its motions in PartyData when it
    // is given its member.
    PartyData::Instance().LoadMemberGraphics();
    // Overwrites the flag, so EnableSave only has an effect when it is called after Init.
    saveAllowed_ = kovolib::SceneManager::Instance().GetCurrentScene() == kSceneMap ? 1 : 0;
    const PlayerState& state = PlayerState::Instance();
    vp_ = new NumberFontParts();
    vp_->SetPosition(277.0f, 205.0f, 0.0f);
    vp_->SetColor(5);
    vp_->SetNumber(state.GetPoints(), 12.0f, 0, NumberFontParts::kAlignRight);
    money_ = new NumberFontParts();
    money_->SetPosition(277.0f, 225.0f, 0.0f);
    money_->SetColor(5);
    money_->SetNumber(state.GetMoney(), 12.0f, 0, NumberFontParts::kAlignRight);
    playTime_ = FormatPlayTime(SystemHub::Instance().GetPlayTime());
    entryIndex_ = 0;
    statusIndex_ = 0;
    chosenItem_ = -1;
    frameCounter_ = 0;
    holding_ = false;
    entryCursor_ = new CursorParts();
    entryCursor_->SetPositions(kEntryPoints, 0, kovolib::Vec2(-4.0f, 8.0f));
    statusCursor_ = new CursorParts();
    statusCursor_->SetPositions(kStatusPoints, 0, kovolib::Vec2(0.0f, 8.0f));
    equipment_.Reset();
    formation_.Reset();
    options_.Reset();
    itemList_.Reset();
    itemUse_.Reset();
    saveList_.Reset();
    statusPage_.Reset();
    CreatePanels(panels_, this);
    // If no fade can be made the handle stays empty, which FadeFinished takes as finished, and the
    // menu opens at once.
    Fade* fade = kovolib::ObjectManager::Instance().Create<Fade>();
    if (fade) fade->Start(Fade::kUncover, kCloseFrames);
    fade_ = fade;
    SetPhase(&MenuObject::WaitFadeIn);
    kovolib::RenderManager& renderer = kovolib::RenderManager::Instance();
    renderer.SetBrightnessEnabled(false);
    if (kovolib::GraphicsDevice* device = renderer.GetGraphicsDevice()) {
        // The matrices are copied from the device's 2D view, so effects such as the panels' auras
        // line up with the interface. OnRemove must put the 3D ones back.
        if (kovolib::BMManager* effects = Effects()) {
            effects->SetView(*device->GetView2DMatrix());
            effects->SetProjection(*device->GetProjection2DMatrix());
        }
    }
}

void MenuObject::OnRemove() {
    // The hold is a renderer setting that outlives this object, so a menu removed under a child
    // screen has to release it here.
    if (holding_) kovolib::RenderManager::Instance().SetFrameHold(false);
    holding_ = false;
    KillPanels(panels_);
    if (StatusUnit* page = statusPage_.Get()) page->Kill();
    statusPage_.Reset();
    battle::DeleteOwned(vp_);
    battle::DeleteOwned(money_);
    battle::DeleteOwned(entryCursor_);
    battle::DeleteOwned(statusCursor_);
    kovolib::RenderManager& renderer = kovolib::RenderManager::Instance();
    // The same two conditions decide whether the passes come back: another scene, or the low-spec
    // option, leaves them as they are.
    if (kovolib::SceneManager::Instance().GetCurrentScene() == kSceneField && SystemHub::Instance().GetLowSpec() == 0) {
        renderer.SetShadowMapEnabled(true);
        renderer.SetBrightnessEnabled(true);
    }
    if (kovolib::GraphicsDevice* device = renderer.GetGraphicsDevice()) {
        if (kovolib::BMManager* effects = Effects()) {
            effects->SetView(*device->GetView3DMatrix());
            effects->SetProjection(*device->GetProjectionMatrix());
        }
    }
}

// Everything outside the two phases counts, so this is also true during the opening fade and while
// closing.
bool MenuObject::InChild() const { return !InTopMenu() && !InStatusPage(); }

// A fade that is missing, done or already marked dead counts as finished, so no phase can wait for
// one that will not come back.
bool MenuObject::FadeFinished() const {
    const Fade* fade = fade_.Get();
    return !fade || fade->IsFinished() || (fade->GetFlags() & kovolib::kFlagDead) != 0;
}

void MenuObject::Update() {
    ++frameCounter_;
    playTime_ = FormatPlayTime(SystemHub::Instance().GetPlayTime());
    // Runs before the hold is worked out, so a child opened or closed in this very frame is
    // already taken into account.
    phase_.Invoke(this);
    // The menu stands still under the save list, the item list and the formation and equipment screens: its
    // picture is drawn once and kept while it does (see IsStill).
    const bool hold = (phase_.Is(&MenuObject::SaveLoadPhase) && saveList_.IsAlive()) ||
                      (phase_.Is(&MenuObject::ItemListPhase) && itemList_.IsAlive()) ||
                      (phase_.Is(&MenuObject::FormationPhase) && formation_.IsAlive()) ||
                      (phase_.Is(&MenuObject::EquipmentPhase) && equipment_.IsAlive());
    // The renderer is told only when the answer changes. Both the phase and a live child are
    // required above, so a screen that could not be created never freezes the picture.
    if (hold != holding_) kovolib::RenderManager::Instance().SetFrameHold(hold);
    holding_ = hold;
}

// The cursor is animated, but no button is read until the fade is over.
void MenuObject::WaitFadeIn() {
    entryCursor_->Update();
    if (FadeFinished()) SetPhase(&MenuObject::TopMenu);
}

// Cancel is tested before decide and decide before movement, so one frame carries out only one of
// them.
void MenuObject::TopMenu() {
    entryCursor_->Update();
    SystemHub& hub = SystemHub::Instance();
    kovolib::ObjectManager& objects = kovolib::ObjectManager::Instance();
    if (ButtonPressed(kButtonCancel)) {
        hub.PlaySe(kSeCancel);
        SetPhase(&MenuObject::Close);
        entryCursor_->SetInactive();
        Fade* fade = objects.Create<Fade>();
        if (fade) fade->Start(Fade::kCover, kCloseFrames);
        fade_ = fade;
        return;
    }
    if (!Decided()) {
        entryCursor_->MoveHorizontal(kEntries, &entryIndex_);
        return;
    }
    // An empty bag turns the item entry into a buzzer, and a forbidden save does the same for the
    // save entry.
    const TopAction action =
        DecideTopEntry(entryIndex_, Inventory::Instance().GetOwnedListSize() == 0, saveAllowed_ != 0);
    switch (action) {
        case TopAction::Buzzer:
            hub.PlaySe(kSeBuzzer);
            break;
        case TopAction::Items:
            hub.PlaySe(kSeDecide);
            // The phase is set whether or not the child can be created. Each child phase treats an
            // empty handle as a finished screen, so a failed Create leads back to the top menu
            // instead of a dead end.
            SetPhase(&MenuObject::ItemListPhase);
            // Opening from the top menu starts at 0. The return from ItemUsePhase does this only
            // when the item has run out, so the cursor otherwise stays put.
            ItemList::SetCursor(0);
            itemList_ = objects.Create<ItemList>(this);
            // Panels killed here are made anew by the child's phase when it ends. The save list
            // and the options leave them alive, and so their phases do not call CreatePanels.
            KillPanels(panels_);
            break;
        case TopAction::Equipment:
            hub.PlaySe(kSeDecide);
            SetPhase(&MenuObject::EquipmentPhase);
            equipment_ = objects.Create<EquipmentObject>(this);
            KillPanels(panels_);
            break;
        case TopAction::Status:
            hub.PlaySe(kSeDecide);
            SetPhase(&MenuObject::StatusPhase);
            // Hidden rather than killed, because StatusPhase refreshes and shows the same panels
            // again on cancel.
            HidePanelsForStatus();
            // Starting from 0 asks for the first member. The member has to be chosen before
            // OpenStatusPage, which fills the page and shows the portrait from it.
            statusMember_ = PartyData::Instance().NextMember(0);
            OpenStatusPage();
            break;
        case TopAction::Formation:
            hub.PlaySe(kSeDecide);
            SetPhase(&MenuObject::FormationPhase);
            formation_ = objects.Create<FormationObject>(this);
            KillPanels(panels_);
            break;
        case TopAction::Save:
        case TopAction::Load: {
            hub.PlaySe(kSeDecide);
            SetPhase(&MenuObject::SaveLoadPhase);
            SaveDataList* list = objects.Create<SaveDataList>(this);
            // Saving is the list's default; only the load entry switches it over.
            if (list && action == TopAction::Load) list->SetLoadMode();
            saveList_ = list;
            break;
        }
        case TopAction::Options:
            hub.PlaySe(kSeDecide);
            SetPhase(&MenuObject::OptionsPhase);
            options_ = objects.Create<ConfigMenuObject>(this);
            break;
    }
    entryCursor_->SetInactive();
}

// Waits until the screen is fully covered, so the owner's scene is woken and the menu taken away
// out of sight.
void MenuObject::Close() {
    entryCursor_->Update();
    if (!FadeFinished()) return;
    kovolib::ObjectManager& objects = kovolib::ObjectManager::Instance();
    objects.RemoveFlagsByKind(kKindSceneRoot, kGroupCampMenu, false);
    Kill();
    Fade* fade = objects.Create<Fade>();
    if (fade) fade->Start(Fade::kUncover, kCloseFrames);
    // An owner that is not a PhaseObjectBase takes no fade, and the cast then skips the hand-over.
    if (auto* owner = dynamic_cast<PhaseObjectBase*>(GetOwner())) {
        if (fade) {
            owner->SetFade(fade);
        } else {
            // Passing null explicitly keeps the owner from waiting on an older fade.
            owner->SetFade(nullptr);
        }
    }
}

// The list answers with kBack, kChoosing or the id of an item. A list that is gone reads as kBack,
// so the phase cannot get stuck.
void MenuObject::ItemListPhase() {
    ItemList* list = itemList_.Get();
    chosenItem_ = list ? list->GetResult() : ItemList::kBack;
    if (chosenItem_ == ItemList::kBack) {
        SetPhase(&MenuObject::TopMenu);
        if (list) list->Kill();
        itemList_.Reset();
        CreatePanels(panels_, this);
        return;
    }
    if (chosenItem_ == ItemList::kChoosing) return;
    SystemHub& hub = SystemHub::Instance();
    const auto* use = dynamic_cast<const UseItemBase*>(Inventory::Instance().LookupItem(chosenItem_));
    // The cast yields null for an unknown item or one of another class. Such a choice, and one
    // meant for battle only, buzzes and leaves the list open for another try.
    if (!use || use->GetKind() != kItemUse || use->GetUseScene() == kUseInBattleOnly) {
        hub.PlaySe(kSeBuzzer);
        chosenItem_ = -1;
        return;
    }
    SetPhase(&MenuObject::ItemUsePhase);
    // No null check is needed, because a missing list has already left through kBack above.
    list->Kill();
    itemList_.Reset();
    ItemUserSelectObject* select = kovolib::ObjectManager::Instance().Create<ItemUserSelectObject>(this);
    if (select) select->SetItem(chosenItem_);
    itemUse_ = select;
    hub.PlaySe(kSeDecide);
}

// Reopens the list once the target screen is done. With 2 of the item left the list returns with
// its cursor untouched; with none left the cursor goes to 0; with nothing else in the bag either,
// the new list is dropped again and the top menu returns.
void MenuObject::ItemUsePhase() {
    ItemUserSelectObject* select = itemUse_.Get();
    if (select && !select->IsFinished()) return;
    kovolib::ObjectManager& objects = kovolib::ObjectManager::Instance();
    SetPhase(&MenuObject::ItemListPhase);
    itemList_ = objects.Create<ItemList>(this);
    if (Inventory::Instance().GetCount(chosenItem_) <= 0) {
        chosenItem_ = 0;
        ItemList::SetCursor(0);
        // Keeps the rule of TopMenu that an empty bag has no item list.
        if (Inventory::Instance().GetOwnedListSize() == 0) {
            SetPhase(&MenuObject::TopMenu);
            if (ItemList* list = itemList_.Get()) list->Kill();
            itemList_.Reset();
            CreatePanels(panels_, this);
        }
    }
    if (select) select->Kill();
    itemUse_.Reset();
}

// Ends on the screen's own finished flag or on an empty handle, then kills the screen before the
// panels are rebuilt from the party as it now stands.
void MenuObject::EquipmentPhase() {
    EquipmentObject* screen = equipment_.Get();
    if (screen && !screen->IsFinished()) return;
    SetPhase(&MenuObject::TopMenu);
    if (screen) screen->Kill();
    equipment_.Reset();
    CreatePanels(panels_, this);
}

void MenuObject::FormationPhase() {
    FormationObject* screen = formation_.Get();
    if (screen && !screen->IsFinished()) return;
    SetPhase(&MenuObject::TopMenu);
    if (screen) screen->Kill();
    formation_.Reset();
    CreatePanels(panels_, this);
}

// The save list ends its own life, so this only watches the handle and has nothing to kill.
void MenuObject::SaveLoadPhase() {
    if (!saveList_.IsAlive()) SetPhase(&MenuObject::TopMenu);
}

void MenuObject::OptionsPhase() {
    if (!options_.IsAlive()) SetPhase(&MenuObject::TopMenu);
}

void MenuObject::HidePanelsForStatus() {
    for (auto& handle : panels_) {
        if (RegularUnit* panel = handle.Get()) {
            panel->AddFlags(kGroupCampMenu | kGroupHide);
            // The auras are effects with handles of their own and are given back separately from
            // the panel's flags.
            panel->ReleaseEffectHandle(panel->GetBadAura());
            panel->ReleaseEffectHandle(panel->GetGoodAura());
        }
    }
}

void MenuObject::OpenStatusPage() {
    statusPage_ = kovolib::ObjectManager::Instance().Create<StatusUnit>(this);
    FillStatusPage();
    ShowPortrait();
}

// Reads the member's record from PartyData again, so call it after every change to the record or
// to statusMember_. A member that fails IsCharaId leaves the page as it was.
void MenuObject::FillStatusPage() {
    StatusUnit* page = statusPage_.Get();
    if (!page || !IsCharaId(statusMember_)) return;
    PartyData& party = PartyData::Instance();
    page->SetMember(party.GetStatusRecord(statusMember_), party.GetCharacterData(statusMember_));
}

void MenuObject::ShowPortrait() {
    if (statusMember_ != 0) GraphicsRegistry::Instance().Show(statusMember_, kPortraitPlace, 0);
}

// Hides by the current statusMember_, so it has to run before that changes, or the old portrait
// would stay on screen.
void MenuObject::HidePortrait() {
    if (statusMember_ != 0) GraphicsRegistry::Instance().Hide(statusMember_);
}

void MenuObject::StatusPhase() {
    statusCursor_->Update();
    SystemHub& hub = SystemHub::Instance();
    PartyData& party = PartyData::Instance();
    if (ButtonPressed(kButtonCancel)) {
        hub.PlaySe(kSeCancel);
        HidePortrait();
        SetPhase(&MenuObject::TopMenu);
        statusCursor_->SetInactive();
        if (StatusUnit* page = statusPage_.Get()) page->Kill();
        statusPage_.Reset();
        // The members are read again by slot, so a change of equipment or attack order made on the
        // page shows in the panels.
        for (int32_t slot = 0; slot < kPartySlotCount; ++slot) {
            if (RegularUnit* panel = panels_[slot].Get()) {
                panel->RemoveFlags(kGroupCampMenu | kGroupHide);
                panel->SetMember(party.GetSlotStatus(slot), party.GetSlotData(slot));
            }
        }
        return;
    }
    // A move of the cursor uses up the frame, so decide can't act on a tab that was reached in the
    // same frame.
    if (statusCursor_->MoveHorizontal(kStatusButtons, &statusIndex_)) return;
    if (!Decided()) return;
    switch (statusIndex_) {
        case 0:
            hub.PlaySe(kSeCursor);
            HidePortrait();
            statusMember_ = party.NextMember(statusMember_);
            FillStatusPage();
            ShowPortrait();
            break;
        case 1: {
            hub.PlaySe(kSeDecide);
            SetPhase(&MenuObject::StatusEquipPhase);
            statusCursor_->SetInactive();
            EquipmentObject* screen = kovolib::ObjectManager::Instance().Create<EquipmentObject>(this);
            // The equipment screen opens on the member shown here. statusMember_ is kept, and
            // StatusEquipPhase reopens the page on it.
            if (screen) screen->ShowMember(statusMember_);
            equipment_ = screen;
            if (StatusUnit* page = statusPage_.Get()) page->Kill();
            statusPage_.Reset();
            HidePortrait();
            break;
        }
        default: {
            hub.PlaySe(kSeDecide);
            if (!IsCharaId(statusMember_)) break;
            StatusRecord record = party.GetStatusRecord(statusMember_);
            // Cycles through 0 to 5: 2 becomes 3, and 5 becomes 0. The record is a copy, so it has
            // to be stored before FillStatusPage reads it back.
            record.attackOrder = record.attackOrder + 1 > 5 ? 0 : record.attackOrder + 1;
            party.SetStatusRecord(statusMember_, record);
            FillStatusPage();
            break;
        }
    }
}

// The same wait as EquipmentPhase, but it returns to the status page and therefore hides the
// panels instead of creating them.
void MenuObject::StatusEquipPhase() {
    EquipmentObject* screen = equipment_.Get();
    if (screen && !screen->IsFinished()) return;
    SetPhase(&MenuObject::StatusPhase);
    if (screen) screen->Kill();
    equipment_.Reset();
    HidePanelsForStatus();
    OpenStatusPage();
}

// Painted from back to front: the cursor lies under the labels, and the status page's dimming
// covers all that was drawn before it.
void MenuObject::PreDraw() {
    const MenuResources& r = Resources();
    PointSampling();
    r.backdrop.Draw(0.0f, 0.0f);
    entryCursor_->Draw();
    for (int32_t i = 0; i < kEntries; ++i) {
        // Entry 4 is save; while saving is not allowed it shows the grey label at index 7.
        const int32_t label = i == 4 && saveAllowed_ == 0 ? 7 : i;
        r.labels[label].Draw(-240.0f + 60.0f * static_cast<float>(i), 210.0f);
    }
    vp_->Draw();
    money_->Draw();
    SetMenuText(r.playTime, platform::Cp932("時間：") + playTime_);
    kovolib::FontManager::Instance().Draw(r.playTime);
    if (phase_.Is(&MenuObject::StatusPhase)) {
        // The fade picture at half alpha darkens the top menu behind the status page.
        r.fade.Draw(0.0f, 0.0f, 0.5f);
        r.statusBackdrop.Draw(0.0f, 0.0f);
    }
    // Pairs with PointSampling above, so an early return added between them would leave later
    // drawing on point sampling.
    LinearSampling();
}

bool MenuObject::IsStill(uint64_t* look) const {
    // Nothing of the menu moves while it holds its picture under a list or screen (see Update) but the play time,
    // which PreDraw shows (the panels are gone under all but the save list).
    if (!holding_) return false;
    // The save flag is mixed in because it picks the label in PreDraw, so an EnableSave during a
    // hold also changes the look.
    uint64_t h = 14695981039346656037ull ^ static_cast<uint64_t>(saveAllowed_);
    // The text has whole seconds, so the look changes when the shown second does and the kept
    // picture is redrawn only then.
    for (const char c : playTime_) h = (h ^ static_cast<uint8_t>(c)) * 1099511628211ull;
    if (look) *look = h;
    return true;
}

// The cursor is drawn first, so the tabs lie over it.
void MenuObject::Draw() {
    if (!phase_.Is(&MenuObject::StatusPhase)) return;
    const MenuResources& r = Resources();
    statusCursor_->Draw();
    for (int32_t i = 0; i < kStatusButtons; ++i) r.tabs[i].Draw(kTabX[i], 220.0f);
}

}  // namespace palvo::menu
