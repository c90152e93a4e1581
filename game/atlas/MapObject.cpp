/*
 * Runs the world map screen as a chain of phases: wait for the fade-in, let the player pick a
 * place, fade out, then either enter the place or open the camp menu. Select and AfterFadeOut are
 * joined by menuRequested_, which tells the shared fade-out which of the two was asked for. The
 * chosen place is kept in selection_ and mirrored into the PlayerState, and position_ is derived
 * from it for both the drawn figure and the camera that follows it. Entering a place queues the
 * field scene and runs the place's script from the archives.
 */
#include "game/atlas/MapObject.h"

#include "effects/EffectPlayer.h"
#include "engine/assets/ArchiveManager.h"
#include "engine/base/SystemLog.h"
#include "engine/scene/ObjectManager.h"
#include "engine/scene/SceneManager.h"
#include "game/Buttons.h"
#include "game/SystemHub.h"
#include "game/atlas/MapCamera.h"
#include "game/data/EnemyArrangement.h"
#include "game/data/GameFlags.h"
#include "game/data/MapData.h"
#include "game/data/NpcList.h"
#include "game/data/PartyData.h"
#include "game/data/PlayerState.h"
#include "game/event/EventLua.h"
#include "game/menu/MenuObject.h"
#include "game/object/Fade.h"
#include "game/object/SceneFadeSteps.h"
#include "game/widget/ExitMenuObject.h"
#include "game/widget/GraphicsRegistry.h"
#include "game/widget/InstantMessage.h"
#include "game/widget/WidgetDraw.h"

namespace palvo::atlas {
namespace {

struct MapPictures {
    kovolib::TEX_ID map = 0, figure = 0;
    kovolib::TEX_ID places[kPlaceCount] = {};
    kovolib::MDL_ID mapQuad = kovolib::kNoModel, figureQuad = kovolib::kNoModel, placeQuad = kovolib::kNoModel;
};

// One set shared by all map objects; LoadResources has to fill it before Draw uses the ids.
MapPictures& Pictures() {
    static MapPictures pictures;
    return pictures;
}

kovolib::ObjectManager& Objects() { return kovolib::ObjectManager::Instance(); }

// The range check comes first, so a number outside the table never reaches the flag lookup.
bool Released(int32_t place) { return place >= 0 && place < kPlaceCount && GameFlags::Instance().IsMapReleased(place); }

// Bit i stands for place i: with only places 0 and 3 released the mask is 1 + 8 = 9. The 32 bits
// limit the table to 32 places.
uint32_t ReleasedMask() {
    uint32_t mask = 0;
    for (int32_t i = 0; i < kPlaceCount; ++i)
        if (Released(i)) mask |= 1u << i;
    return mask;
}

void SelectPlace(int32_t place) {
    // The map number follows the figure, so a camp-menu save made here remembers the place. A place change
    // some field left pending is dropped: a place entered from the map starts where its own script puts the
    // player.
    PlayerState& player = PlayerState::Instance();
    player.SetMapNo(place);
    player.SetEntryPosition(-1);
}

void DrawOrtho(kovolib::TEX_ID texture, kovolib::MDL_ID quad, const kovolib::Vec3& at) {
    kovolib::RenderManager::Instance().SetWorldOrtho(kovolib::MatrixTranslation(at.x, at.y, at.z));
    SetWidgetTexture(texture);
    kovolib::RenderManager::Instance().DrawModelById(quad);
}

}  // namespace

void MapObject::LoadResources() {
    kovolib::TextureManager& textures = kovolib::TextureManager::Instance();
    kovolib::RenderManager& renderer = kovolib::RenderManager::Instance();
    MapPictures& p = Pictures();
    p.map = textures.Load("data/map/map001.bmp");
    p.mapQuad = renderer.CreateModel2D(514.0f, 388.0f, 0.0f, 0.75f, 0.0f, 1.0f);
    p.figure = textures.Load("data/map/orlen.bmp");
    p.figureQuad = renderer.CreateModel2D(16.0f, 32.0f, 0.0f, 1.0f, 0.0f, 1.0f);
    // The place pictures share one 64 by 16 quad, so each is drawn at that size whatever its
    // texture measures.
    for (int32_t i = 0; i < kPlaceCount; ++i) p.places[i] = textures.Load(GetMapPlace(i).sprite);
    p.placeQuad = renderer.CreateModel2D(64.0f, 16.0f, 0.0f, 1.0f, 0.0f, 1.0f);
}

// The place is not checked here, so callers must pass a valid index. The z of 0 keeps the camera's
// distance test within the map plane.
kovolib::Vec3 MapObject::FigurePosition(int32_t place) {
    const kovolib::Vec2& at = GetMapPlace(place).position;
    return kovolib::Vec3(at.x + kFigureOffsetX, at.y, 0.0f);
}

void MapObject::Init() {
    SystemHub::Instance().PlayBgmEx(kMapMusic, true, 60, 60);
    selection_ = PlayerState::Instance().GetMapNo();
    // A map number from a damaged save or a script must not index the place table.
    if (selection_ < 0 || selection_ >= kPlaceCount) {
        kovolib::SystemLog::Instance().Printf("###Error::MapObject::Init map number %d is no place: place 0",
                                              static_cast<int>(selection_));
        selection_ = 0;
    }
    menuRequested_ = 0;
    EnemyArrangement::Instance().Clear();
    GraphicsRegistry& portraits = GraphicsRegistry::Instance();
    portraits.Clear();
    // The registry is emptied first, so it holds the current party only, and CreateAll runs once
    // every member is registered.
    for (CHARA_ID id : PartyData::Instance().MemberIds()) portraits.Register(id);
    portraits.CreateAll();

    MapHolder& holder = GetMapHolder();
    holder.map = this;
    // Needs the corrected selection_, since FigurePosition indexes the place table with it.
    position_ = FigurePosition(selection_);

    Objects().Reserve<menu::MenuObject>(1);
    Objects().Reserve<ExitMenuObject>(1);
    Objects().Reserve<InstantMessage>(2);
    // The pool is reserved before the camera is created from it on the next line.
    Objects().Reserve<MapCamera>(1);
    holder.camera = Objects().Create<MapCamera>(this);
    SetPhase(&MapObject::WaitFadeIn);
}

void MapObject::Update() {
    ++frame_;
    RunPhase();
}

bool MapObject::InSelect() const { return phase_.Is(&MapObject::Select); }

bool MapObject::InWaitMenu() const { return phase_.Is(&MapObject::WaitMenu); }

void MapObject::WaitFadeIn() {
    if (!SceneFadeFinished(*this)) return;
    SetPhase(&MapObject::Select);
}

void MapObject::Select() {
    SystemHub& hub = SystemHub::Instance();
    // Decide and start are tested before the arrows and always return, so a press in the same
    // frame cannot also move the figure.
    if (ButtonPressed(kButtonDecide) || ButtonPressed(kButtonStart)) {
        // A place whose script the archives lack cannot be entered: the field would start with nothing in it.
        const bool scriptThere =
            Released(selection_) && kovolib::ArchiveManager::Instance().GetFile(GetMapPlace(selection_).script, nullptr);
        // Only a released place without its script is logged; a place not yet released just gets
        // the buzzer.
        if (Released(selection_) && !scriptThere)
            kovolib::SystemLog::Instance().Printf("###Error::MapObject::Select no map script %s",
                                                  GetMapPlace(selection_).script);
        if (scriptThere) {
            hub.PlaySe(kSeDecide);
            // Written again although each move already does it: the player may enter without
            // moving, and Init may have replaced a bad map number with 0.
            SelectPlace(selection_);
            StartSceneFade(*this, Fade::kCover, 60);
            SetPhase(&MapObject::AfterFadeOut);
        } else {
            hub.PlaySe(kSeBuzzer);
        }
        return;
    }
    static constexpr struct {
        int32_t button;
        MapDirection direction;
    } kKeys[] = {{kButtonDown, MapDirection::kDown},
                 {kButtonUp, MapDirection::kUp},
                 {kButtonLeft, MapDirection::kLeft},
                 {kButtonRight, MapDirection::kRight}};
    // The first pressed key in table order wins, so down and left together move down, and there is
    // one move a frame. The cursor sound plays even if the choice comes back as the same place.
    for (const auto& key : kKeys) {
        if (!ButtonPressed(key.button)) continue;
        hub.PlaySe(kSeCursor);
        selection_ = ChooseMapPlace(selection_, key.direction, ReleasedMask());
        SelectPlace(selection_);
        position_ = FigurePosition(selection_);
        return;
    }
    if (ButtonPressed(kButtonMenu)) {
        // Makes AfterFadeOut open the menu; left at 0, the same phase would enter the place.
        menuRequested_ = 1;
        SetPhase(&MapObject::AfterFadeOut);
        StartSceneFade(*this, Fade::kCover, 10);
        // These flags go on while the fade still runs; the hiding flags follow in PauseForMenu
        // once the screen is covered.
        Objects().AddFlagsInRange(50, 2000, kGroupCampMenu, false);
        kovolib::EffectPlayer::Instance().SetFlagsByGroup(200, 500000, kGroupCampMenu);
        // The save thumbnail, taken before the menu covers the map.
        kovolib::RenderManager::Instance().CaptureScreen(0.25f);
        hub.PlaySe(kSeMenu);
    } else if (ButtonPressed(kButtonEscape)) {
        // The exit menu pauses the map itself; null while one is already open.
        if (ExitMenuObject* exitMenu = Objects().Create<ExitMenuObject>(nullptr)) exitMenu_ = exitMenu;
    }
    position_ = FigurePosition(selection_);
}

// Called only after the fade-out has finished, so the objects vanish behind the cover.
void MapObject::PauseForMenu() {
    Objects().AddFlagsInRange(10, 2000, kGroupHide, true);
    Objects().AddFlagsByKind(kKindSceneRoot | kKindCamera, kGroupCampMenu, false);
    kovolib::EffectPlayer::Instance().SetFlagsByGroup(100, 500000, kGroupHide);
}

// The ranges are at least as wide as those in Select and PauseForMenu, so the flags from both
// steps come off together. The scene root's camp menu flag is not lifted here; if the menu fails
// to open, AfterFadeOut removes it.
void MapObject::ResumeFromMenu() {
    Objects().RemoveFlagsInRange(10, 2000, kGroupHide | kGroupCampMenu, true);
    Objects().RemoveFlagsByKind(kKindCamera, kGroupCampMenu, false);
    kovolib::EffectPlayer::Instance().ClearFlagsByGroup(100, 500000, kGroupHide | kGroupCampMenu);
}

void MapObject::AfterFadeOut() {
    if (!SceneFadeFinished(*this)) return;
    if (menuRequested_) {
        // Pausing comes before the menu is created, so the hiding flags are set on what already
        // exists and not on the new menu.
        PauseForMenu();
        campMenu_ = Objects().Create<menu::MenuObject>(this);
        if (!campMenu_.IsAlive()) {
            // Without a menu nothing would lift the pause: the map takes itself back at once.
            Objects().RemoveFlagsByKind(kKindSceneRoot, kGroupCampMenu, false);
            StartSceneFade(*this, Fade::kUncover, 10);
        }
        // Also taken when no menu was made: WaitMenu then undoes the hiding, waits for the
        // uncovering fade and returns to Select.
        SetPhase(&MapObject::WaitMenu);
        return;
    }
    EnterPlace();
    SetPhase(&MapObject::Idle);
}

bool MapObject::EnterPlace() {
    const char* script = GetMapPlace(selection_).script;
    // Checked before any state changes, so a missing script leaves the area, next scene, map data
    // and character list as they were.
    if (!kovolib::ArchiveManager::Instance().GetFile(script, nullptr)) {
        kovolib::SystemLog::Instance().Printf("###Error::MapObject::EnterPlace no map script %s", script);
        return false;
    }
    PlayerState::Instance().SetArea(1);
    kovolib::SceneManager::Instance().SetNextScene(kSceneField);
    // Both stores are emptied before the script runs; clearing them afterwards would wipe whatever
    // it had set up.
    MapData::Instance().ClearMap();
    NpcList::Instance().Clear();
    RunArchiveChunk(script, "MapData Lua Error::");
    return true;
}

void MapObject::WaitMenu() {
    // Restores the objects on the first frame only, while later frames just wait for the fade.
    if (frame_ == 1) ResumeFromMenu();
    if (!SceneFadeFinished(*this)) return;
    // Must be reset before Select, or the next place entered would open the camp menu instead.
    menuRequested_ = 0;
    SetPhase(&MapObject::Select);
}

void MapObject::Draw() {
    const MapPictures& p = Pictures();
    // Drawn back to front, all at z 0: the map, the released places, then the figure on top.
    DrawOrtho(p.map, p.mapQuad, kovolib::Vec3(0.0f, 0.0f, 0.0f));
    for (int32_t i = 0; i < kPlaceCount; ++i) {
        if (!Released(i)) continue;
        const kovolib::Vec2& at = GetMapPlace(i).position;
        DrawOrtho(p.places[i], p.placeQuad, kovolib::Vec3(at.x, at.y, 0.0f));
    }
    DrawOrtho(p.figure, p.figureQuad, position_);
}

}  // namespace palvo::atlas
