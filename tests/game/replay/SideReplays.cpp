#include "tests/game/replay/SideReplays.h"

#include <cstdio>
#include <filesystem>

#include "engine/assets/ArchiveManager.h"
#include "engine/scene/ObjectManager.h"
#include "engine/scene/SceneManager.h"
#include "game/Buttons.h"
#include "game/SystemHub.h"
#include "game/action/ActionObject.h"
#include "game/action/PlayerUnit.h"
#include "game/data/ActionFieldState.h"
#include "game/data/CharaId.h"
#include "game/data/GameFlags.h"
#include "game/data/Inventory.h"
#include "game/data/PartyData.h"
#include "game/data/PlayerState.h"
#include "game/data/SaveData.h"
#include "game/data/SkateRules.h"
#include "game/data/SkateStageFile.h"
#include "game/event/EventState.h"
#include "game/menu/EquipmentObject.h"
#include "game/menu/ItemList.h"
#include "game/menu/MenuObject.h"
#include "game/menu/SaveDataList.h"
#include "game/object/GameObjectKeys.h"
#include "game/shop/ShopObject.h"
#include "game/skate/SkateObject.h"
#include "game/skate/SkatePlayer.h"
#include "game/skate/SkateState.h"
#include "game/skate/SkateTitleObject.h"
#include "game/title/TitleObject.h"
#include "game/widget/ExitMenuObject.h"
#include "game/widget/MessageWindow.h"
#include "game/widget/SelectMessage.h"
#include "tests/game/replay/BattleReplayer.h"
#include "tools/content/SkateSolver.h"

namespace replaytest {
namespace {

using palvo::kButtonCancel;
using palvo::kButtonDecide;
using palvo::kButtonDown;
using palvo::kButtonEscape;
using palvo::kButtonLeft;
using palvo::kButtonMenu;
using palvo::kButtonRight;
using palvo::kButtonUp;
namespace chara = palvo::chara;

// ---- what the players look at ----

int32_t Scene() { return kovolib::SceneManager::Instance().GetCurrentScene(); }

template <class T>
T* FindObject() {
    const kovolib::ObjectManager& objects = kovolib::ObjectManager::Instance();
    for (const kovolib::ObjectEntry* e = objects.Head().updateNext; e && e != &objects.Tail(); e = e->updateNext)
        if (T* found = e->object ? dynamic_cast<T*>(e->object) : nullptr) return found;
    return nullptr;
}

palvo::action::ActionObject* Field() {
    return Scene() == palvo::kSceneField ? palvo::action::ActionObject::Current() : nullptr;
}
palvo::action::PlayerUnit* Heroine() {
    return dynamic_cast<palvo::action::PlayerUnit*>(
        kovolib::ObjectManager::Instance().FindByKind(palvo::kKindPlayerUnit));
}
bool Exploring() { return Field() && Field()->IsExploring(); }
palvo::menu::MenuObject* CampMenu() { return Field() ? Field()->GetCampMenu() : nullptr; }
bool InCampTop() { return CampMenu() && CampMenu()->InTopMenu(); }
palvo::shop::ShopObject* Shop() { return Field() ? Field()->GetShop() : nullptr; }
bool ShopIn(palvo::shop::ShopObject::Phase p) { return Shop() && Shop()->phase() == p; }
palvo::title::TitleObject* Title() {
    return Scene() == palvo::kSceneTitle ? FindObject<palvo::title::TitleObject>() : nullptr;
}
int32_t TalkTarget() { return Heroine() ? Heroine()->GetTalkTargetCharaId() : -1; }

}  // namespace

void LayOutField(const FieldStart& s) {
    palvo::PlayerState& player = palvo::PlayerState::Instance();
    player.SetMapNo(s.map);
    player.SetArea(s.area);
    player.SetMoney(s.money);
    for (const auto& [word, bits] : s.eventWords) palvo::GameFlags::Instance().SetEventFlags(word, bits);
    palvo::PartyData& party = palvo::PartyData::Instance();
    for (const auto& [id, level] : s.joins) {
        if (party.IsMember(id)) {
            party.LoadStatFile(id, level);
            palvo::StatusRecord& r = party.GetStatusRecord(id);
            r.hp = r.maxHp;
            r.lives = r.maxLives;
        } else {
            party.JoinParty(id, level);
        }
        if (party.FindPartySlot(id) < 0)
            if (const int32_t slot = party.FindPartySlot(0); slot >= 0) party.SetPartySlot(slot, id);
    }
    if (s.more) s.more();
    palvo::SystemHub::Instance().SetPlayTime(s.playTime);
    // Where a save made in the field puts the heroine (the field's own record of her for a load made at once).
    player.SetPosition(kovolib::Vec3(s.x, 0.0f, 0.0f));
    palvo::ActionFieldState::Instance().SetPlayerPosition(kovolib::Vec3(s.x, 0.0f, 0.0f));
}

void StartInField(const FieldStart& s) {
    palvo::menu::SaveDataList::ResetCursor();
    palvo::menu::ItemList::resetPlaceForTest();
    LayOutField(s);
    palvo::SaveData& saves = palvo::SaveData::Instance();
    saves.Snapshot(palvo::SaveData::kSkateSlot);
    saves.LoadSlot(palvo::SaveData::kSkateSlot);
    palvo::ActionFieldState::Instance().SetPlayerPosition(kovolib::Vec3(s.x, 0.0f, 0.0f));
}

bool WriteSideSave(const std::string& name, const FieldStart& s) {
    LayOutField(s);
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path file = palvo::SaveData::SaveFilePath(0);
    if (!palvo::SaveData::Instance().WriteSlot(0)) return false;
    fs::create_directories(GameReplayer::ChainFolder(), ec);
    fs::copy_file(file, fs::path(GameReplayer::ChainFolder()) / name, fs::copy_options::overwrite_existing, ec);
    fs::remove_all(file.parent_path(), ec);
    palvo::SaveData::Instance().Reset();
    return !ec;
}

namespace {

// The frames of a running event: each message turned with the menu button (which only turns pages while an
// event runs), until the event is over and the field explores again.
ScriptedPlayer::Holding TurnPages() {
    return [](int32_t local) {
        const palvo::MessageWindow* window = palvo::SystemHub::Instance().GetFieldMessageWindow();
        const bool talking = palvo::EventState::Instance().IsRunning() && window && !window->IsIdle();
        return talking && local % 8 == 0 ? Pressing({kButtonMenu}) : HeldInput{};
    };
}

// The camp menu from the field: the menu button until its top menu shows.
void OpenCampMenu(ScriptedPlayer& p) {
    p.Idle("stand still", 10);
    p.TapUntil("open the camp menu", kButtonMenu, InCampTop, 200, 40);
}

// Moves the camp menu's entry cursor to the entry and opens it (done when `open` holds).
void CampEntry(ScriptedPlayer& p, const std::string& what, int32_t entry, ScriptedPlayer::Until open) {
    p.Then(
        "camp menu cursor to " + what, [entry] { return CampMenu() && CampMenu()->entryIndex() == entry; },
        [entry](int32_t local) {
            if (local % 6 != 0 || !CampMenu()) return HeldInput{};
            return Pressing({CampMenu()->entryIndex() < entry ? kButtonRight : kButtonLeft});
        },
        100);
    p.TapUntil("open " + what, kButtonDecide, std::move(open), 100, 20);
}

void CloseCampMenu(ScriptedPlayer& p) {
    p.TapUntil("back to the camp menu's top", kButtonCancel, InCampTop, 200, 20);
    p.TapUntil("close the camp menu", kButtonCancel, Exploring, 200, 40);
}

}  // namespace

bool SideScreenOpen(SideScreen screen) {
    switch (screen) {
    case SideScreen::kTitleMenu: return Title() && Title()->IsInMenu();
    case SideScreen::kCampTop: return InCampTop();
    case SideScreen::kItemList: return CampMenu() && CampMenu()->itemList();
    case SideScreen::kFormation: return CampMenu() && CampMenu()->formation();
    case SideScreen::kEquipmentList:
        return CampMenu() && CampMenu()->equipment() && CampMenu()->equipment()->listIndex() >= 0;
    case SideScreen::kSaveList: return CampMenu() && CampMenu()->saveList();
    case SideScreen::kShopBuyList: return ShopIn(palvo::shop::ShopObject::Phase::BuyList);
    }
    return false;
}

bool SideExploring() { return Exploring(); }

// ---- the scripts ----

namespace {

// From the title (which GameReplayer enters afresh): past the logo to continue, whose save list opens on the kept
// save (the newest, and the only one), and that save loaded into the field.
void ContinueFromTitle(ScriptedPlayer& p) {
    p.TapUntil("past the logo to continue's save list", kButtonDecide,
               [] { return Title() && Title()->IsWaitingForLoad(); }, 600, 20);
    p.Idle("the list opens", 4);
    p.TapUntil("load the slot under the cursor", kButtonDecide, [] { return Scene() == palvo::kSceneField; }, 200,
               20);
    p.Wait("the field explores", Exploring, 600);
}

// The event words of the places before the one a save is made in: their arrivals and errands done, their
// scripted battles won; the place's own arrival seen.
std::vector<std::pair<int32_t, uint32_t>> StoryUpTo(int32_t place) {
    std::vector<std::pair<int32_t, uint32_t>> words;
    for (int32_t p = 0; p < place; ++p) words.push_back({p, p < 3 ? 0x3u : 0xFu});
    words.push_back({place, 0x1});
    return words;
}

// A side script from a save in the place's area at x, with the story done up to the place; its player continues
// from the title into that save.
SideScript FromSave(const char* name, int32_t map, int32_t area, float x) {
    SideScript s;
    s.name = name;
    s.save.map = map;
    s.save.area = area;
    s.save.x = x;
    s.save.eventWords = StoryUpTo(map);
    s.player = std::make_shared<ScriptedPlayer>();
    ContinueFromTitle(*s.player);
    return s;
}

// The shop's goods list 0 holds this accessory (the only one the party can afford and wear at once), and the
// new game's bag this use item (usable from the camp menu).
constexpr int32_t kShopAccessory = 200110;
constexpr int32_t kMenuItem = 1110;
constexpr int32_t kSkateShoes = 960;

int32_t Owned(int32_t id) { return palvo::Inventory::Instance().GetCount(id); }

HeldInput Every(int32_t local, int32_t period, int32_t button) {
    return local % period == 0 ? Pressing({button}) : HeldInput{};
}

}  // namespace

// The forest's first area, a little right of the save point, with Vessa at level 6 and an hour and some played:
// saved beside the save point into the slot under the save list's cursor, quit to the title through the exit
// menu a few seconds later, and continued from that slot.
SideScript SaveAndLoadScript() {
    SideScript s = FromSave("side_save_load", 3, 1, -350.0f);
    s.save.joins = {{chara::VESSA, 6}};
    s.save.money = 1234;
    s.save.playTime = 3723.0;
    ScriptedPlayer* p = s.player.get();
    p->Hold("walk to the save point", -1, 0, {}, [] { return TalkTarget() == chara::TOVIK; }, 400);
    OpenCampMenu(*p);
    CampEntry(*p, "the save list", 4, [] { return CampMenu() && CampMenu()->saveList(); });
    p->Idle("the list opens", 4);
    p->TapUntil("save in the slot under the cursor", kButtonDecide,
                [] { return palvo::SaveData::Instance().GetRecord(0).position.x < -400.0f; }, 100, 20);
    p->Idle("the notice", 70);
    CloseCampMenu(*p);
    p->Hold("walk away from the save point", 1, 0, {},
            [] { return Heroine() && Heroine()->GetPosition().x > -300.0f; }, 200);
    p->Idle("play on a while", 200);
    p->TapUntil("open the exit menu", kButtonEscape, [] { return Field() && Field()->GetExitMenu(); }, 100, 20);
    p->Then(
        "exit menu cursor to the title",
        [] { return Field() && Field()->GetExitMenu() && Field()->GetExitMenu()->GetEntry() == 1; },
        [](int32_t local) { return Every(local, 6, kButtonDown); }, 60);
    p->TapUntil("to the title", kButtonDecide, [] { return Scene() == palvo::kSceneTitle; }, 200, 20);
    ContinueFromTitle(*p);
    p->Idle("stand", 10);
    return s;
}

// Ostwen's second area, past the prologue, right of the shopkeeper, with the heroine hurt and 2000 in hand.
SideScript ShopAndCampMenuScript() {
    SideScript s = FromSave("side_shop_menu", 0, 2, -300.0f);
    s.save.money = 2000;
    s.save.more = [] { palvo::PartyData::Instance().GetStatusRecord(chara::ORLEN).hp = 20; };
    ScriptedPlayer* p = s.player.get();
    using Phase = palvo::shop::ShopObject::Phase;
    p->Hold("walk to the shopkeeper", -1, 0, {}, [] { return TalkTarget() == chara::RASMOL; }, 400);
    p->Idle("stand still", 10);
    p->TapUntil("talk to the shopkeeper", kButtonDecide, [] { return palvo::EventState::Instance().IsRunning(); },
                60, 10);
    p->Then("the talk until the shop opens", [] { return Shop() != nullptr; }, TurnPages(), 600);
    p->Idle("the shop opens", 10);
    // Buy the accessory on the sixth row, one of it.
    p->TapUntil("the buy list", kButtonDecide, [] { return ShopIn(Phase::BuyList); }, 60, 10);
    p->Then(
        "buy list cursor to the accessory", [] { return Shop() && Shop()->listTop() + Shop()->listRow() == 5; },
        [](int32_t local) { return Every(local, 6, kButtonDown); }, 100);
    p->TapUntil("buy one", kButtonDecide, [] { return Owned(kShopAccessory) == 1 && ShopIn(Phase::BuyList); }, 60,
                10);
    p->TapUntil("back to the shop's top", kButtonCancel, [] { return ShopIn(Phase::TopMenu); }, 60, 10);
    // Sell one of the first sellable item, the use item.
    p->Then(
        "shop cursor to sell", [] { return Shop() && Shop()->menuIndex() == 1; },
        [](int32_t local) { return Every(local, 6, kButtonDown); }, 60);
    p->TapUntil("the sell list", kButtonDecide, [] { return ShopIn(Phase::SellList); }, 60, 10);
    p->TapUntil("sell one", kButtonDecide, [] { return Owned(kMenuItem) == 4 && ShopIn(Phase::SellList); }, 60, 10);
    p->TapUntil("back to the shop's top", kButtonCancel, [] { return ShopIn(Phase::TopMenu); }, 60, 10);
    p->TapUntil("leave the shop", kButtonCancel, [] { return Shop() == nullptr; }, 60, 10);
    p->Then(
        "the talk ends", [] { return Exploring() && !palvo::EventState::Instance().IsRunning(); }, TurnPages(), 600);
    OpenCampMenu(*p);
    // The use item on the heroine (first cell of the list, first slot).
    CampEntry(*p, "the item list", 0, [] { return CampMenu() && CampMenu()->itemList(); });
    p->Idle("the list opens", 4);
    p->TapUntil("choose the use item", kButtonDecide, [] { return CampMenu() && CampMenu()->itemUse(); }, 60, 10);
    p->Idle("the panels", 4);
    p->TapUntil("use it on the heroine", kButtonDecide, [] { return Owned(kMenuItem) == 3; }, 60, 10);
    p->Idle("its number rises", 30);
    p->TapUntil("back to the camp menu's top", kButtonCancel, InCampTop, 120, 10);
    // Formation: the first two slots change places.
    CampEntry(*p, "the formation", 3, [] { return CampMenu() && CampMenu()->formation(); });
    p->Idle("the formation opens", 4);
    p->Taps("swap", kButtonDecide, 1, 10);
    p->Taps("the first slot", kButtonDecide, 1, 10);
    p->Taps("the second slot as its replacement", kButtonRight, 1, 10);
    p->TapUntil("change them", kButtonDecide,
                [] { return palvo::PartyData::Instance().GetPartySlot(0) == chara::VESSA; }, 30, 10);
    p->TapUntil("back to the camp menu's top", kButtonCancel, InCampTop, 120, 10);
    // Equipment: the bought accessory into the first accessory slot of the first slot's member.
    CampEntry(*p, "the equipment", 1, [] { return CampMenu() && CampMenu()->equipment(); });
    p->Idle("the equipment opens", 4);
    p->Then(
        "equipment cursor to the first accessory",
        [] { return CampMenu() && CampMenu()->equipment() && CampMenu()->equipment()->slotIndex() == 1; },
        [](int32_t local) { return Every(local, 6, kButtonDown); }, 60);
    p->TapUntil("the accessory list", kButtonDecide,
                [] { return CampMenu() && CampMenu()->equipment() && CampMenu()->equipment()->listIndex() >= 0; }, 60,
                10);
    p->TapUntil("wear the accessory", kButtonDecide,
                [] {
                    return palvo::PartyData::Instance().GetStatusRecord(chara::VESSA).accessories[0] == kShopAccessory;
                },
                30, 10);
    CloseCampMenu(*p);
    p->Idle("stand", 10);
    return s;
}

// The misty lake's first area with the heroine alone, at the first level, one life and 1 HP left; two
// fourth-level ghosts float after her. She runs into them, never steers clear of a shot, and the game is over.
SideScript FieldGameOverScript() {
    SideScript s = FromSave("side_game_over", 4, 1, 0.0f);
    s.save.money = 500;
    s.save.more = [] {
        palvo::PartyData& party = palvo::PartyData::Instance();
        for (int32_t slot = 1; slot < palvo::kPartySlotCount; ++slot) party.SetPartySlot(slot, chara::SYSTEM);
        palvo::StatusRecord& r = party.GetStatusRecord(chara::ORLEN);
        r.hp = 1;
        r.lives = 1;
    };
    ScriptedPlayer* p = s.player.get();
    p->Hold("run into a field enemy", 1, 0, {}, [] { return Scene() == palvo::kSceneBattle; }, 600);
    // The party's turns as the battle replays fight them, but the heroine never steers clear of a shot.
    std::shared_ptr<ReplayPolicy> fight = MakePolicy("fight");
    p->Then(
        "fight until the battle is lost", [] { return Scene() == palvo::kSceneTitle; },
        [fight](int32_t local) {
            HeldInput held = fight->Next(local);
            held.stickX = held.stickY = 0;
            return held;
        },
        3000);
    p->Wait("the title's menu", [] { return Title() && Title()->IsInMenu(); }, 400);
    p->Idle("stand", 10);
    return s;
}

// The misty lake's second area with the skating shoes, right of the frozen lake's edge: the lake asks whether
// to skate, the beginners' course starts from its title, each of its ten stages is solved from the stage file
// when it starts (a search over the tile grid for the fewest moves) and its moves fed one by one while the
// skater waits; back at the skating title the player quits, and the game comes back where it was.
SideScript SkatingCourseScript() {
    SideScript s = FromSave("side_skating", 4, 2, 0.0f);
    s.save.more = [] { palvo::Inventory::Instance().Add(kSkateShoes, 1, 1); };
    ScriptedPlayer* p = s.player.get();
    auto skateTitle = [] {
        return Scene() == palvo::kSceneSkateTitle ? FindObject<palvo::skate::TitleObject>() : nullptr;
    };
    p->Hold("walk to the lake's edge", -1, 0, {}, [] { return TalkTarget() == chara::DUMMY; }, 400);
    p->Idle("stand still", 10);
    p->TapUntil("look at the lake", kButtonDecide, [] { return palvo::EventState::Instance().IsRunning(); }, 60,
                10);
    // The pages turned with the menu button; the choice (skate, the first) taken with decide.
    p->Then(
        "the talk until the skating title", [] { return Scene() == palvo::kSceneSkateTitle; },
        [](int32_t local) {
            if (local % 8 != 0) return HeldInput{};
            return Pressing({FindObject<palvo::SelectMessage>() ? kButtonDecide : kButtonMenu});
        },
        900);
    p->Wait("the skating title's menu", [skateTitle] { return skateTitle() && skateTitle()->InMenu(); }, 400);
    p->TapUntil("start the course", kButtonDecide, [] { return Scene() == palvo::kSceneSkate; }, 200, 30);
    // Each stage solved from its file when it starts; the moves fed one by one while the skater waits.
    struct Course {
        int32_t stage = -1;
        std::vector<int32_t> path;
        bool pressed = false;
    };
    auto course = std::make_shared<Course>();
    p->Then(
        "the ten stages",
        [] {
            const palvo::skate::SkateState& state = palvo::skate::SkateState::Instance();
            return Scene() == palvo::kSceneSkateTitle && state.stageIndex == 0 && state.clearMasks[1] == 0x3FF;
        },
        [course](int32_t) {
            const palvo::skate::SkateState& state = palvo::skate::SkateState::Instance();
            palvo::skate::SkateObject* stage = Scene() == palvo::kSceneSkate ? state.owner.Get() : nullptr;
            const bool pressed = course->pressed;
            course->pressed = false;
            if (!stage || pressed) return HeldInput{};
            if (stage->IsShowingResult()) {
                course->pressed = true;
                return Pressing({kButtonDecide});
            }
            palvo::skate::Player* skater = stage->GetSkater();
            if (!stage->IsPlaying() || !skater || skater->IsMoving() || skater->IsFinished()) return HeldInput{};
            if (course->stage != state.stageIndex) {
                course->stage = state.stageIndex;
                course->path.clear();
                char path[64];
                std::snprintf(path, sizeof path, "data/skate/stage/stage%02d.stg", 1 + state.stageIndex);
                int32_t size = 0;
                const uint8_t* bytes = kovolib::ArchiveManager::Instance().GetFile(path, &size);
                palvo::SkateStage file;
                std::string error;
                if (bytes && palvo::ReadSkateStage(bytes, static_cast<size_t>(size), &file, &error)) {
                    datatool::SolveSkateBoard(palvo::SkateBoard(file), 64, 400000, &course->path);
                }
            }
            if (state.steps < 0 || state.steps >= static_cast<int32_t>(course->path.size())) return HeldInput{};
            static constexpr int32_t kDirectionButton[5] = {0, kButtonUp, kButtonDown, kButtonRight, kButtonLeft};
            course->pressed = true;
            return Pressing({kDirectionButton[course->path[static_cast<size_t>(state.steps)]]});
        },
        15000);
    p->Wait("the skating title's menu", [skateTitle] { return skateTitle() && skateTitle()->InMenu(); }, 400);
    p->Then(
        "cursor to quit", [skateTitle] { return skateTitle() && skateTitle()->GetSelection() == 2; },
        [](int32_t local) { return Every(local, 6, kButtonDown); }, 60);
    p->TapUntil("quit to the lake", kButtonDecide, [] { return Scene() == palvo::kSceneField; }, 300, 30);
    p->Wait("the field explores", Exploring, 600);
    p->Idle("stand", 10);
    return s;
}

const char* const kSideReplays[4] = {"side_save_load", "side_shop_menu", "side_game_over", "side_skating"};

SideScript MakeSideScript(const std::string& name) {
    if (name == "side_save_load") return SaveAndLoadScript();
    if (name == "side_shop_menu") return ShopAndCampMenuScript();
    if (name == "side_game_over") return FieldGameOverScript();
    if (name == "side_skating") return SkatingCourseScript();
    return SideScript{};
}

}  // namespace replaytest
