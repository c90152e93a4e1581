#include "tests/game/replay/SideReplays.h"

#include <cmath>
#include <cstdio>

#include "engine/assets/ArchiveManager.h"
#include "engine/base/Random.h"
#include "engine/scene/ObjectManager.h"
#include "engine/scene/SceneManager.h"
#include "game/Buttons.h"
#include "game/SystemConfig.h"
#include "game/SystemHub.h"
#include "game/action/ActionObject.h"
#include "game/action/PlayerUnit.h"
#include "game/data/ActionFieldState.h"
#include "game/data/CharaId.h"
#include "game/data/GameFlags.h"
#include "game/data/Inventory.h"
#include "game/data/ItemDatabase.h"
#include "game/data/PartyData.h"
#include "game/data/PlayerState.h"
#include "game/data/SaveData.h"
#include "game/data/SkateRules.h"
#include "game/data/SkateStageFile.h"
#include "game/data/UseItem.h"
#include "game/event/EventState.h"
#include "game/menu/EquipmentObject.h"
#include "game/menu/ExitMenuObject.h"
#include "game/menu/FormationObject.h"
#include "game/menu/ItemList.h"
#include "game/menu/ItemUserSelectObject.h"
#include "game/menu/MenuObject.h"
#include "game/menu/SaveDataList.h"
#include "game/object/GameObjectKeys.h"
#include "game/shop/ShopObject.h"
#include "game/skate/SkateObject.h"
#include "game/skate/SkatePlayer.h"
#include "game/skate/SkateState.h"
#include "game/skate/SkateTitleObject.h"
#include "game/title/TitleObject.h"
#include "game/widget/MessageWindow.h"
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

constexpr uint32_t kFrameMs = 20;

uint8_t FixedKey(int32_t id, int32_t mode) {
    for (const kovolib::KeyAssign& k : palvo::SystemConfig::kFixedTable)
        if (k.id == id && k.mode == mode && k.source == 0) return static_cast<uint8_t>(k.code);
    return 0;
}

std::string Format(const char* format, auto... args) {
    char line[256];
    std::snprintf(line, sizeof line, format, args...);
    return line;
}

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

void StartInField(const FieldStart& s) {
    palvo::menu::SaveDataList::ResetCursor();
    palvo::menu::ItemList::resetPlaceForTest();
    palvo::PlayerState& player = palvo::PlayerState::Instance();
    player.SetMapNo(s.map);
    player.SetArea(s.area);
    player.SetMoney(s.money);
    for (const auto& [word, bits] : s.eventWords) palvo::GameFlags::Instance().SetEventFlags(word, bits);
    palvo::PartyData& party = palvo::PartyData::Instance();
    // A member of the new game's party is brought to the level; another joins at it.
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
    palvo::ActionFieldState::Instance().SetPlayerPosition(kovolib::Vec3(s.x, 0.0f, 0.0f));
    palvo::SaveData& saves = palvo::SaveData::Instance();
    saves.Snapshot(palvo::SaveData::kSkateSlot);
    saves.LoadSlot(palvo::SaveData::kSkateSlot);
    palvo::ActionFieldState::Instance().SetPlayerPosition(kovolib::Vec3(s.x, 0.0f, 0.0f));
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
void CampEntry(ScriptedPlayer& p, const std::string& what, int32_t entry, ScriptedPlayer::Done open) {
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

// ---- the driver ----

bool SideReplayer::Step(const HeldInput& held) {
    input_.ReleaseAllKeys();
    for (int32_t button : held.buttons)
        if (const uint8_t key = FixedKey(button, 0)) input_.SetKey(key, true);
    const int stick[2] = {held.stickX, held.stickY};
    for (int32_t axis = 0; axis < 2; ++axis)
        if (stick[axis] != 0)
            if (const uint8_t key = FixedKey(axis, stick[axis] < 0 ? 1 : 2)) input_.SetKey(key, true);
    clock_.Advance(kFrameMs);
    return game_.Tick();
}

bool SideReplayer::Begin(const SideScript& script) {
    const bool running = Step(HeldInput{});
    if (script.start) script.start();
    // The generators as at the start of a run, whatever the game before drew from them.
    kovolib::SeedAllRandom(1);
    return running;
}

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

HeldInput HeldAtFrame(const std::vector<HeldInput>& inputs, int32_t frame) {
    Replay r;
    r.inputs = inputs;
    return r.HeldAt(frame);
}

template <class Source, class Finished>
SideRun SideReplayer::Run(const SideScript& script, int32_t frames, Source&& source, Finished&& finished) {
    SideRun run;
    run.running = Begin(script);
    int32_t frame = 0;
    int32_t seenScene = Scene();
    game_.setDrawGate([&] {
        const bool shown = Scene() != seenScene || script.drawInterval <= 1 || frame % script.drawInterval == 0;
        seenScene = Scene();
        return shown;
    });
    run.scenes.push_back(Scene());
    for (; frame < frames && run.running; ++frame) {
        if (finished()) break;
        HeldInput held = source(frame);
        held.frame = frame;
        if (run.inputs.empty() ? !held.buttons.empty() || held.stickX || held.stickY : !(held == run.inputs.back()))
            run.inputs.push_back(held);
        run.running = Step(held);
        run.frameHashes.push_back(SideFrameHash());
        if (Scene() != run.scenes.back()) run.scenes.push_back(Scene());
    }
    game_.setDrawGate(nullptr);
    run.finished = finished();
    run.end = SideEndState();
    return run;
}

SideRun SideReplayer::Record(const SideScript& script) {
    ScriptedPlayer& player = *script.player;
    SideRun run = Run(
        script, script.limit, [&](int32_t frame) { return player.Next(frame); },
        [&] { return player.Finished() || !player.Failure().empty(); });
    run.finished = player.Finished();
    run.failure = player.Failure();
    return run;
}

SideRun SideReplayer::Play(const SideScript& script, const std::vector<HeldInput>& inputs, int32_t frames) {
    Replay replay;
    replay.inputs = inputs;
    int32_t ran = 0;
    SideRun run = Run(
        script, frames,
        [&](int32_t frame) {
            ran = frame + 1;
            return replay.HeldAt(frame);
        },
        [] { return false; });
    run.finished = ran == frames;
    return run;
}

uint64_t SideFrameHash() {
    uint64_t h = BattleReplayer::FrameHash();
    auto add = [&h](const void* data, size_t n) {
        const auto* p = static_cast<const uint8_t*>(data);
        for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 0x100000001B3ull;
    };
    const int32_t scene = Scene();
    add(&scene, sizeof scene);
    for (const std::string& line : BattleReplayer::EndState()) add(line.data(), line.size());
    const palvo::PlayerState& player = palvo::PlayerState::Instance();
    const int32_t place[2] = {player.GetMapNo(), player.GetArea()};
    add(place, sizeof place);
    if (const palvo::action::PlayerUnit* heroine = Heroine()) {
        const kovolib::Vec3 p = heroine->GetPosition();
        add(&p, sizeof p);
    }
    const palvo::skate::SkateState& skate = palvo::skate::SkateState::Instance();
    const int32_t skating[3] = {skate.stageIndex, skate.steps, static_cast<int32_t>(skate.clearMasks[1])};
    add(skating, sizeof skating);
    return h;
}

std::vector<std::string> SideEndState() {
    std::vector<std::string> lines = BattleReplayer::EndState();
    const palvo::PlayerState& player = palvo::PlayerState::Instance();
    lines.push_back(Format("place %d area %d", player.GetMapNo(), player.GetArea()));
    const palvo::skate::SkateState& skate = palvo::skate::SkateState::Instance();
    lines.push_back(Format("skate course %d stage %d masks %x %x", skate.course, skate.stageIndex,
                           skate.clearMasks[0], skate.clearMasks[1]));
    return lines;
}

// ---- the scripts ----

SideScript SaveAndLoadScript() {
    SideScript s;
    s.name = "save_load";
    s.limit = 3000;
    s.saved = std::make_shared<SavedState>();
    s.notes = std::make_shared<std::vector<std::string>>();
    // The forest's first area, past its arrival, a little right of the save point; an hour and some played.
    s.start = [] {
        FieldStart f;
        f.map = 3;
        f.area = 1;
        f.x = -350.0f;
        f.joins = {{chara::VESSA, 6}};
        f.eventWords = {{0, 0x3}, {1, 0x3}, {2, 0x3}, {3, 0x1}};
        f.money = 1234;
        f.playTime = 3723.0;
        StartInField(f);
    };
    auto p = std::make_shared<ScriptedPlayer>();
    std::shared_ptr<SavedState> saved = s.saved;
    std::shared_ptr<std::vector<std::string>> notes = s.notes;
    p->Wait("the field explores", Exploring, 600);
    p->Hold("walk to the save point", -1, 0, {}, [] { return TalkTarget() == chara::TOVIK; }, 400);
    OpenCampMenu(*p);
    CampEntry(*p, "the save list", 4, [] { return CampMenu() && CampMenu()->saveList(); });
    p->Idle("the list opens", 4);
    p->TapUntil("save in the slot under the cursor", kButtonDecide,
                [] { return palvo::SaveData::Instance().GetRecord(0).valid != 0; }, 100, 20);
    p->Note([saved] {
        saved->records = BattleReplayer::EndState();
        const palvo::SaveRecord& r = palvo::SaveData::Instance().GetRecord(0);
        saved->map = r.mapNo;
        saved->area = r.area;
        saved->x = r.position.x;
        saved->y = r.position.y;
        saved->playTime = r.playTime;
    });
    p->Idle("the notice", 70);
    CloseCampMenu(*p);
    p->Hold("walk away from the save point", 1, 0, {},
            [] { return Heroine() && Heroine()->GetPosition().x > -300.0f; }, 200);
    p->Idle("stand", 10);
    p->Note([notes] { notes->push_back(Format("quit %.3f", palvo::SystemHub::Instance().GetPlayTime())); });
    p->TapUntil("open the exit menu", kButtonEscape, [] { return Field() && Field()->GetExitMenu(); }, 100, 20);
    p->Then(
        "exit menu cursor to the title",
        [] { return Field() && Field()->GetExitMenu() && Field()->GetExitMenu()->GetEntry() == 1; },
        [](int32_t local) { return local % 6 == 0 ? Pressing({kButtonDown}) : HeldInput{}; }, 60);
    p->TapUntil("to the title", kButtonDecide, [] { return Scene() == palvo::kSceneTitle; }, 200, 20);
    p->TapUntil("past the logo to continue's save list", kButtonDecide,
                [] { return Title() && Title()->IsWaitingForLoad(); }, 600, 20);
    p->Idle("the list opens", 4);
    p->TapUntil("load the slot under the cursor", kButtonDecide, [] { return Scene() == palvo::kSceneField; }, 200,
                20);
    p->Note([notes] { notes->push_back(Format("loaded %.3f", palvo::SystemHub::Instance().GetPlayTime())); });
    p->Wait("the field explores", Exploring, 600);
    p->Idle("stand", 10);
    s.player = p;
    return s;
}

namespace {

// The shop's goods list 0 holds this accessory (the only one the party can afford and wear at once), and the
// new game's bag this use item (usable from the camp menu).
constexpr int32_t kShopAccessory = 200110;
constexpr int32_t kMenuItem = 1110;

int32_t Owned(int32_t id) { return palvo::Inventory::Instance().GetCount(id); }

}  // namespace

SideScript ShopAndCampMenuScript() {
    SideScript s;
    s.name = "shop_menu";
    s.limit = 3000;
    s.notes = std::make_shared<std::vector<std::string>>();
    // Ostwen's second area, past the prologue, right of the shopkeeper; the heroine hurt.
    s.start = [] {
        FieldStart f;
        f.map = 0;
        f.area = 2;
        f.x = -300.0f;
        f.eventWords = {{0, 0x1}};
        f.money = 2000;
        f.more = [] { palvo::PartyData::Instance().GetStatusRecord(chara::ORLEN).hp = 20; };
        StartInField(f);
    };
    auto p = std::make_shared<ScriptedPlayer>();
    std::shared_ptr<std::vector<std::string>> notes = s.notes;
    using Phase = palvo::shop::ShopObject::Phase;
    p->Wait("the field explores", Exploring, 600);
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
        [](int32_t local) { return local % 6 == 0 ? Pressing({kButtonDown}) : HeldInput{}; }, 100);
    p->TapUntil("buy one", kButtonDecide, [] { return Owned(kShopAccessory) == 1 && ShopIn(Phase::BuyList); }, 60,
                10);
    p->TapUntil("back to the shop's top", kButtonCancel, [] { return ShopIn(Phase::TopMenu); }, 60, 10);
    // Sell one of the first sellable item, the use item.
    p->Then(
        "shop cursor to sell", [] { return Shop() && Shop()->menuIndex() == 1; },
        [](int32_t local) { return local % 6 == 0 ? Pressing({kButtonDown}) : HeldInput{}; }, 60);
    p->TapUntil("the sell list", kButtonDecide, [] { return ShopIn(Phase::SellList); }, 60, 10);
    p->TapUntil("sell one", kButtonDecide, [] { return Owned(kMenuItem) == 4 && ShopIn(Phase::SellList); }, 60, 10);
    p->TapUntil("back to the shop's top", kButtonCancel, [] { return ShopIn(Phase::TopMenu); }, 60, 10);
    p->TapUntil("leave the shop", kButtonCancel, [] { return Shop() == nullptr; }, 60, 10);
    p->Then(
        "the talk ends", [] { return Exploring() && !palvo::EventState::Instance().IsRunning(); }, TurnPages(), 600);
    p->Note([notes] { notes->push_back(Format("after the shop money %d", palvo::PlayerState::Instance().GetMoney())); });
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
        [](int32_t local) { return local % 6 == 0 ? Pressing({kButtonDown}) : HeldInput{}; }, 60);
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
    s.player = p;
    return s;
}

SideScript FieldGameOverScript() {
    SideScript s;
    s.name = "game_over";
    s.limit = 4000;
    // The misty lake's first area with the heroine alone, at the first level, one life and 1 HP left; two
    // fourth-level ghosts float after her.
    s.start = [] {
        FieldStart f;
        f.map = 4;
        f.area = 1;
        f.x = 0.0f;
        f.eventWords = {{0, 0x3}, {1, 0x3}, {2, 0x3}, {3, 0xF}, {4, 0x1}};
        f.money = 500;
        f.more = [] {
            palvo::PartyData& party = palvo::PartyData::Instance();
            for (int32_t slot = 1; slot < palvo::kPartySlotCount; ++slot) party.SetPartySlot(slot, chara::SYSTEM);
            palvo::StatusRecord& r = party.GetStatusRecord(chara::ORLEN);
            r.hp = 1;
            r.lives = 1;
        };
        StartInField(f);
    };
    auto p = std::make_shared<ScriptedPlayer>();
    p->Wait("the field explores", Exploring, 600);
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
    s.player = p;
    return s;
}

SideScript SkatingCourseScript() {
    SideScript s;
    s.name = "skating";
    s.limit = 20000;
    s.notes = std::make_shared<std::vector<std::string>>();
    // The beginners' course, entered from the game's title screen.
    s.start = [] {
        palvo::skate::SkateState::Instance().StartCourse(9, 0, 0);
        kovolib::SceneManager::Instance().SetNextScene(palvo::kSceneSkateTitle);
    };
    auto p = std::make_shared<ScriptedPlayer>();
    std::shared_ptr<std::vector<std::string>> notes = s.notes;
    auto skateTitle = [] {
        return Scene() == palvo::kSceneSkateTitle ? FindObject<palvo::skate::TitleObject>() : nullptr;
    };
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
            return Scene() == palvo::kSceneSkateTitle && palvo::skate::SkateState::Instance().stageIndex == 0 &&
                   palvo::skate::SkateState::Instance().clearMasks[1] != 0;
        },
        [course, notes](int32_t) {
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
                    const int32_t moves = datatool::SolveSkateBoard(palvo::SkateBoard(file), 64, 400000, &course->path);
                    notes->push_back(Format("stage %d moves %d limits %d %d", state.stageIndex + 1, moves,
                                            file.rankALimit, file.rankBLimit));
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
        [](int32_t local) { return local % 6 == 0 ? Pressing({kButtonDown}) : HeldInput{}; }, 60);
    p->TapUntil("quit to the title", kButtonDecide, [] { return Scene() == palvo::kSceneTitle; }, 300, 30);
    p->Idle("stand", 10);
    s.player = p;
    return s;
}

SideScript MakeSideScript(const std::string& name) {
    if (name == "save_load") return SaveAndLoadScript();
    if (name == "shop_menu") return ShopAndCampMenuScript();
    if (name == "game_over") return FieldGameOverScript();
    if (name == "skating") return SkatingCourseScript();
    return SideScript{};
}

}  // namespace replaytest
