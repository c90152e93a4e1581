/*
 * Runs the field scene as a chain of phases: Init builds the objects, Enter fills the current area
 * and places the player, and Update runs one phase per frame. Exploring turns a battle, an area
 * request or the menu button into a fade and a freeze, then hands over to the dispatch phase. Once
 * the fade is done, that phase reads the encounter type, entry position and area request in
 * PlayerState to choose what follows. ActionFieldState carries the player's position, motion and
 * camera eye across the change. Flags set by a freeze must be cleared with the same bits before
 * the field can move again.
 */
#include "game/action/ActionObject.h"

#include <cmath>

#include "effects/EffectPlayer.h"
#include "engine/assets/ArchiveManager.h"
#include "engine/base/SystemLog.h"
#include "engine/render/RenderManager.h"
#include "engine/render/passes/BlurPass.h"
#include "engine/scene/CollisionList.h"
#include "engine/scene/ObjectManager.h"
#include "engine/scene/SceneManager.h"
#include "game/Buttons.h"
#include "game/SystemHub.h"
#include "game/action/ActionCamera.h"
#include "game/action/FieldBase.h"
#include "game/action/FieldHooks.h"
#include "game/action/FieldSpawners.h"
#include "game/action/NameTelop.h"
#include "game/action/PlaceFields.h"
#include "game/action/PlayerUnit.h"
#include "game/data/ActionFieldState.h"
#include "game/data/EnemyArrangement.h"
#include "game/data/MapData.h"
#include "game/data/NpcList.h"
#include "game/data/PartyData.h"
#include "game/data/PlaceTable.h"
#include "game/data/PlayerState.h"
#include "game/data/SaveData.h"
#include "game/event/EventLua.h"
#include "game/event/EventState.h"
#include "game/menu/MenuObject.h"
#include "game/object/EffectLauncher.h"
#include "game/object/Fade.h"
#include "game/object/HitStopWatcher.h"
#include "game/shop/ShopObject.h"
#include "game/widget/ExitMenuObject.h"
#include "game/widget/GraphicsRegistry.h"
#include "game/widget/InstantMessage.h"
#include "game/widget/MessageWindow.h"
#include "game/widget/SelectMessage.h"
#include "platform/Cp932.h"

namespace palvo::action {
namespace {

// Freeze and thaw pass the same two bounds, and likewise the effect group bounds below. Changing
// them in one call alone would leave some objects frozen or clear flags that were not set there.
constexpr uint32_t kFreezeLow = 50;
constexpr uint32_t kFreezeHigh = 2000;
constexpr uint32_t kEffectGroupLow = 200;
constexpr uint32_t kEffectGroupHigh = 500000;
// Lies inside the effect group bounds above, so these effects are frozen along with the others; an
// area switch destroys this group.
constexpr uint32_t kAreaEffectGroup = 5000;
// Field enemies, non-player characters, gimmick and treasure boxes, obstacles and markers; with the effect
// objects for the removal.
constexpr uint32_t kAreaObjectKinds =
    kKindEnemy | kKindNonPlayer | kKindGimmick | kKindTreasureBox | kKindObstacle | kKindMarker;
constexpr int32_t kEnemyNone = 9;
constexpr int32_t kSeBattleStart = 30;
constexpr int32_t kSeMenu = 29;
constexpr float kZoneMoveSpeed = 2.0f;

kovolib::SystemLog& Log() { return kovolib::SystemLog::Instance(); }

// The heroine; a test may put its own player in through the hook.
FieldPlayerLink* CreatePlayer() {
    if (GetFieldHooks().createPlayer) return GetFieldHooks().createPlayer();
    return kovolib::ObjectManager::Instance().Create<Orlen>(nullptr);
}

}  // namespace

FieldHooks& GetFieldHooks() {
    static FieldHooks hooks;
    return hooks;
}

const char* GetFieldArchivePath(int32_t place) {
    // Null for a place without a plan. Build relies on this test before it dereferences the plan.
    const PlacePlan* plan = GetPlacePlan(place);
    return plan ? plan->archive : nullptr;
}

ActionObject* ActionObject::Current() {
    return dynamic_cast<ActionObject*>(ActionFieldState::Instance().GetController());
}

void ActionObject::LoadResources() {
    kovolib::ObjectManager& objects = kovolib::ObjectManager::Instance();
    objects.Reserve<HitStopWatcher>(10);
    objects.Reserve<Orlen>(1);
    objects.Reserve<menu::MenuObject>(1);
    objects.Reserve<ExitMenuObject>(1);
    objects.Reserve<ActionCamera>(1);
    objects.Reserve<MessageWindow>(1);
    // One for each of the hub's two caption lines.
    objects.Reserve<InstantMessage>(2);
    objects.Reserve<SelectMessage>(1);
    objects.Reserve<NameTelop>(1);
    objects.Reserve<shop::ShopObject>(1);
    MapData::Instance().ReservePools(GetFieldObjectSpawner());
    EnemyArrangement::Instance().ReservePool(GetFieldEnemyMaker());
    NpcList& npcs = NpcList::Instance();
    // ReservePools takes no maker, unlike the two reservations above, so the list is given its
    // maker first.
    npcs.SetUnits(&GetFieldNpcMaker());
    npcs.ReservePools();
}

void ActionObject::ReleaseResources() { EffectLauncher::Instance().ReleaseMeshes(); }

// A dynamic_cast, because the handle holds a plain Object and the hook may supply a player of
// another class. The result is null once the player is gone, so callers test it.
FieldPlayerLink* ActionObject::GetPlayer() const { return dynamic_cast<FieldPlayerLink*>(player_.Get()); }

ActionCamera* ActionObject::GetCamera() const { return static_cast<ActionCamera*>(camera_.Get()); }

FieldBase* ActionObject::GetField() const { return static_cast<FieldBase*>(field_.Get()); }

void ActionObject::Init() {
    ActionFieldState::Instance().SetController(this);
    phase_.Clear();
    built_ = false;
    Build();
    // Build leaves built_ false when the place has no plan, having already asked for the world
    // map. Stopping here keeps Enter from filling an area of a field that has no player, camera or
    // archive.
    if (!built_) return;
    // The events get the field before Enter, whose CheckOnEnter may start an event with commands
    // for it.
    EventState::Instance().SetField(this);
    Enter();
}

void ActionObject::Build() {
    PlayerState& state = PlayerState::Instance();
    state.SetAreaRequest(0);
    const int32_t place = state.GetMapNo();
    const char* archive = GetFieldArchivePath(place);
    if (!archive) {
        // A place from a damaged save or zone: the world map is the one safe place to go.
        Log().Printf("ActionObject::Init Error::place %d does not exist; off to the world map", place);
        kovolib::SceneManager::Instance().SetNextScene(kSceneMap);
        return;
    }
    GraphicsRegistry::Instance().CreateAll();
    EffectLauncher::Instance().LoadMeshes();
    kovolib::ObjectManager& objects = kovolib::ObjectManager::Instance();
    FieldPlayerLink* player = CreatePlayer();
    player_ = kovolib::ObjectHandle<kovolib::Object>(player ? player->AsObject() : nullptr);
    ActionCamera* camera = objects.Create<ActionCamera>(nullptr);
    camera_ = kovolib::ObjectHandle<kovolib::Object>(camera);
    // The camera's Init forgets the unit it followed, so the link has to be made after creation.
    if (camera) camera->SetLinkedUnit(player_.Get());
    // Coming back from a battle the place's archive is still in its slot; anything else there gives way.
    kovolib::ArchiveManager& archives = kovolib::ArchiveManager::Instance();
    int32_t size = 0;
    const PlacePlan& plan = *GetPlacePlan(place);
    // The place's first background mesh serves as a probe: if it can be read, the archive is
    // already loaded and is kept. The plan must therefore list at least one background.
    if (!archives.GetFile(PlaceMeshPath(plan, plan.background.front().file), &size)) {
        archives.Unload(kFieldArchiveSlot);
        if (!archives.Load(archive, kFieldArchiveSlot))
            Log().Printf("ActionObject::Init Error::%s did not load", archive);
    }
    field_ = kovolib::ObjectHandle<kovolib::Object>(CreatePlaceField(place));
    if (camera) camera->LoadAreaLimits();
    SystemHub& hub = SystemHub::Instance();
    hub.SetFieldMessageWindow(objects.Create<MessageWindow>(nullptr));
    if (hub.GetLowSpec() == 0) {
        kovolib::RenderManager::Instance().SetShadowMapEnabled(true);
        kovolib::RenderManager::Instance().SetBrightnessEnabled(true);
    }
    built_ = true;
}

void ActionObject::Enter() {
    PlayerState& state = PlayerState::Instance();
    ActionFieldState& entry = ActionFieldState::Instance();
    FieldPlayerLink* player = GetPlayer();
    ActionCamera* camera = GetCamera();
    kovolib::Object* unit = player ? player->AsObject() : nullptr;
    if (unit) {
        unit->SetPosition(entry.GetPlayerPosition());
        player->Stand();
        // A type other than 0 here marks the return from a battle, because PhaseDispatch leaves it
        // set when it changes to the battle scene. Only then are the eye and the protection time
        // restored; another entry starts with the player at rest.
        if (state.GetEncounterType() != 0) {
            if (camera) camera->SetEye(entry.GetCameraEye());
            player->SetProtection(kProtectionAfterBattle);
            // A player that stood on the ground is lifted a little so that it lands on it again.
            const float vy = entry.GetPlayerVelocity().y;
            if (vy >= -0.01f && vy <= 0.01f) {
                kovolib::Vec3 p = unit->GetPosition();
                p.y += 1.0f;
                unit->SetPosition(p);
            }
        } else {
            unit->SetVelocity(0.0f, 0.0f, 0.0f);
        }
        player->SetFacingLeft(entry.GetFacingLeft());
    }
    state.SetAreaRequest(0);
    state.SetEntryPosition(-1);
    // The saved eye is used up: it is reset only after the battle return above has read it.
    entry.SetCameraEye(kovolib::Vec3());
    EnemyArrangement::Instance().SpawnArea(state.GetArea(), GetFieldEnemyMaker());
    // Overwrites every slot, so nothing set for an earlier encounter remains for the next one.
    for (int32_t slot = 0; slot < kEnemySlotCount; ++slot) state.SetEnemy(kEnemyNone, 0, slot);
    NpcList& npcs = NpcList::Instance();
    npcs.SetUnits(&GetFieldNpcMaker());
    npcs.Purge();
    npcs.SpawnArea(state.GetArea());
    entry.SetEncounterFlag(false);
    // Fresh means anything but a direct return from battle: type 0 is fresh, and so is a set type
    // when the previous scene was the world map.
    const bool fresh =
        state.GetEncounterType() == 0 || kovolib::SceneManager::Instance().GetPreviousScene() == kSceneMap;
    FieldBase* field = GetField();
    if (field) field->EnterArea(fresh);
    // An area switch reaches Enter without going through Build, so the limits are loaded here as
    // well.
    if (camera) camera->LoadAreaLimits();
    // Set before the entry events are checked, so that a phase chosen by one of them would not be
    // overwritten.
    SetPhase(&ActionObject::PhaseFadeIn);
    if (EventState::Instance().CheckOnEnter() && player) player->StartTalk();
    // Cleared only now because the position, protection and fresh tests above still need it. Left
    // set, it would make PhaseExplore start another battle at once.
    state.SetEncounterType(0);
    if (field) field->ResetNameCaption();
}

void ActionObject::OnRemove() {
    PartyData::Instance().ReleaseFieldGraphics();
    EventState& events = EventState::Instance();
    // Lets go of the field only while this object is still the registered one, so a controller
    // that has taken over keeps its place.
    if (events.GetField() == this) events.SetField(nullptr);
    events.Clear();
    NpcList::Instance().SetUnits(nullptr);
    kovolib::RenderManager::Instance().SetShadowMapEnabled(false);
    kovolib::RenderManager::Instance().SetBrightnessEnabled(false);
    // A field removed while the shop is open would otherwise leave the held picture to the next
    // scene.
    kovolib::RenderManager::Instance().SetFrameHold(false);
}

void ActionObject::Update() {
    // Counted before the phase runs, because PhaseMenu and PhaseShop thaw the field on the frame
    // where the count is 1.
    ++frame_;
    RunPhase();
}

void ActionObject::StartFade(int32_t mode, int32_t frames) {
    Fade* fade = kovolib::ObjectManager::Instance().Create<Fade>(nullptr);
    if (fade) fade->Start(mode, frames);
    SetFade(fade);
}

bool ActionObject::IsFadeDone() const {
    const Fade* fade = GetFade();
    // A missing fade counts as finished, so when none could be created the dispatch goes on at
    // once instead of waiting for ever.
    return !fade || fade->IsFinished();
}

void ActionObject::Freeze(uint32_t bits, bool collision, bool spareEffectObjects) {
    kovolib::ObjectManager& objects = kovolib::ObjectManager::Instance();
    objects.AddFlagsInRange(kFreezeLow, kFreezeHigh, bits, collision);
    // The range call flags effect objects too, so sparing them means taking the bits back
    // afterwards. The effect player's groups get the bits in either case.
    if (spareEffectObjects) objects.RemoveFlagsByKind(kKindEffect, bits, collision);
    kovolib::EffectPlayer::Instance().SetFlagsByGroup(kEffectGroupLow, kEffectGroupHigh, bits);
}

// Clears both the menu bit from the first freeze and the hide bit added when the camp menu opens.
// Scene roots are not covered, so a caller that has flagged them and could not open its window
// clears them itself.
void ActionObject::ReleaseMenuFreeze() {
    kovolib::ObjectManager& objects = kovolib::ObjectManager::Instance();
    objects.RemoveFlagsInRange(kFreezeLow, kFreezeHigh, kGroupCampMenu | kGroupHide, true);
    objects.RemoveFlagsByKind(kKindCamera, kGroupCampMenu, false);
    kovolib::EffectPlayer::Instance().ClearFlagsByGroup(kEffectGroupLow, kEffectGroupHigh, kGroupCampMenu | kGroupHide);
}

void ActionObject::PhaseFadeIn() {
    EventState::Instance().Step();
    // An entry event may open the shop while the field fades in; the shop gives the field back to exploring.
    if (IsInShop()) return;
    if (IsFadeDone()) SetPhase(&ActionObject::PhaseExplore);
}

void ActionObject::PhaseExplore() {
    EventState& events = EventState::Instance();
    events.Step();
    // SHOP has opened the shop: the field waits for it.
    if (IsInShop()) return;
    PlayerState& state = PlayerState::Instance();
    SystemHub& hub = SystemHub::Instance();
    // A battle goes before an area request, and an area request before the menu. PhaseDispatch
    // tests the encounter type first as well, and the two orders must agree or the fade would lead
    // to the wrong change.
    if (state.GetEncounterType() != 0) {
        SetPhase(&ActionObject::PhaseDispatch);
        hub.PauseBgm(60);
        hub.PlaySe(kSeBattleStart);
        StartFade(Fade::kCoverBlur, 60);
        // The blur grows from where the player stands on the screen.
        if (kovolib::BlurPass* blur = kovolib::RenderManager::Instance().GetBlurPass()) {
            // The centre is a fraction of the screen: a hit centre of (200, 450) on 800 x 600
            // gives (0.25, 0.75). Without a player the blur grows from the middle.
            kovolib::Vec2 centre(0.5f, 0.5f);
            if (const kovolib::Object* unit = player_.Get())
                centre.Set(unit->GetHitCentre().x / CameraBase::kScreenWidth,
                           unit->GetHitCentre().y / CameraBase::kScreenHeight);
            blur->SetCenter(centre);
        }
        Freeze(kGroupTransition, false, true);
        return;
    }
    if (state.GetAreaRequest() != 0) {
        SetPhase(&ActionObject::PhaseDispatch);
        StartFade(Fade::kCover, 30);
        // DispatchAreaSwitch clears this bit again with the same collision argument. The battle's
        // freeze above needs no such step, since the scene ends with it.
        Freeze(kGroupTransition, true, true);
        if (ActionCamera* camera = GetCamera()) {
            // The prompt still shown tells the direction of the zone: 奥へ (to the back) adds 2 to
            // the eye's z each frame, 手前へ (to the front) subtracts 2, and other texts start no
            // glide. The literals are converted to CP932 before the comparison, and the captions
            // must not be emptied until the fade is over.
            const std::string& prompt = hub.GetCaptionText();
            if (prompt == platform::Cp932("奥へ"))
                camera->StartZoneMove(kZoneMoveSpeed);
            else if (prompt == platform::Cp932("手前へ"))
                camera->StartZoneMove(-kZoneMoveSpeed);
            // The camera has to keep updating under the fade, or the glide would not be seen.
            camera->RemoveFlags(kGroupTransition);
        }
        return;
    }
    if (ButtonPressed(kButtonMenu)) {
        // A running event blocks the menu, and the return also skips the exit button for this
        // frame.
        if (events.IsRunning()) return;
        SetPhase(&ActionObject::PhaseDispatch);
        StartFade(Fade::kCover, 10);
        Freeze(kGroupCampMenu, true, false);
        // The camp menu's saves take this picture as their thumbnail.
        kovolib::RenderManager::Instance().CaptureScreen(0.25f);
        if (const kovolib::Object* unit = player_.Get()) state.SetPosition(unit->GetPosition());
        hub.PlaySe(kSeMenu);
        return;
    }
    // The exit menu pauses the field itself; none while one is open (its pool holds one).
    if (ButtonPressed(kButtonEscape)) {
        if (ExitMenuObject* exitMenu = kovolib::ObjectManager::Instance().Create<ExitMenuObject>(nullptr))
            exitMenu_ = exitMenu;
    }
}

// Enter reads the facing and the vertical speed back from ActionFieldState, so this has to run
// before the battle scene or an area switch leads there.
void ActionObject::KeepPlayerMotion() {
    if (FieldPlayerLink* player = GetPlayer())
        ActionFieldState::Instance().SetPlayerMotion(player->AsObject()->GetVelocity(), player->GetFacingLeft());
}

void ActionObject::PhaseDispatch() {
    EventState::Instance().Step();
    if (!IsFadeDone()) return;
    PlayerState& state = PlayerState::Instance();
    const int32_t area = state.GetAreaRequest();
    const int32_t place = state.GetEntryPosition();
    SystemHub& hub = SystemHub::Instance();
    // An empty text also ends the line's display object, so no prompt outlives the place it
    // belonged to.
    hub.SetCaption("");
    hub.SetNotice("");
    // The encounter type stays set, which is how Enter knows the return from battle. The enemies,
    // the player's position and motion and the eye are stored now, while their objects still
    // exist.
    if (state.GetEncounterType() != 0) {
        kovolib::SceneManager::Instance().SetNextScene(kSceneBattle);
        EnemyArrangement::Instance().SaveArea(state.GetArea(), GetFieldEnemyMaker());
        ActionFieldState& entry = ActionFieldState::Instance();
        if (const kovolib::Object* unit = player_.Get()) entry.SetPlayerPosition(unit->GetPosition());
        KeepPlayerMotion();
        if (const ActionCamera* camera = GetCamera()) entry.SetCameraEye(camera->GetEye());
        return;
    }
    // An entry position of -1 means no change of place, and the area then decides: 0 opens the
    // camp menu, -1 leaves for the world map, and another value such as 3 switches to that area.
    // With a place of 4 and an area of 2 the field restarts in area 2 of place 4.
    if (place != -1) {
        DispatchPlaceChange(place, area);
        return;
    }
    if (area == 0) {
        DispatchCampMenu();
        return;
    }
    if (area == -1) {
        kovolib::SceneManager::Instance().SetNextScene(kSceneMap);
        hub.ResetBgm();
        kovolib::ArchiveManager::Instance().Unload(kFieldArchiveSlot);
        return;
    }
    DispatchAreaSwitch(area);
}

void ActionObject::DispatchPlaceChange(int32_t place, int32_t area) {
    SystemHub& hub = SystemHub::Instance();
    kovolib::SceneManager& scenes = kovolib::SceneManager::Instance();
    hub.ResetBgm();
    kovolib::ArchiveManager::Instance().Unload(kFieldArchiveSlot);
    // Checked before PlayerState is changed, so an unknown number is not stored as the current
    // place.
    const char* script = GetMapScriptPath(place);
    if (!script) {
        Log().Printf("ActionObject::PhaseDispatch Error::place %d does not exist; off to the world map", place);
        scenes.SetNextScene(kSceneMap);
        return;
    }
    scenes.SetNextScene(kSceneField);
    PlayerState& state = PlayerState::Instance();
    state.SetMapNo(place);
    state.SetArea(area);
    // The old place's tables are emptied before the script runs, because the script declares the
    // new contents into them. Clearing later would lose those, and not clearing would mix two
    // places.
    MapData::Instance().ClearMap();
    EnemyArrangement::Instance().Clear();
    NpcList::Instance().Clear();
    int32_t size = 0;
    if (kovolib::ArchiveManager::Instance().GetFile(script, &size)) {
        // An error raised by the script is logged there; the place goes on with what it declared.
        RunArchiveChunk(script, "MapData Lua Error::");
    } else {
        Log().Printf("ActionObject::PhaseDispatch Error::%s is missing; the place declares nothing", script);
    }
    SaveData::Instance().RequestTextureRelease();
    if (FieldBase* field = GetField()) field->ResetNameCaption();
}

void ActionObject::DispatchCampMenu() {
    kovolib::ObjectManager& objects = kovolib::ObjectManager::Instance();
    objects.AddFlagsInRange(kFreezeLow, kFreezeHigh, kGroupHide, true);
    objects.AddFlagsByKind(kKindCamera | kKindSceneRoot, kGroupCampMenu, false);
    kovolib::EffectPlayer::Instance().SetFlagsByGroup(kEffectGroupLow, kEffectGroupHigh, kGroupHide);
    // Created after the flags are set, so the freeze does not reach the menu itself.
    menu::MenuObject* menu = objects.Create<menu::MenuObject>(this);
    campMenu_ = menu;
    // Saving only beside the save point.
    const FieldPlayerLink* player = GetPlayer();
    if (menu && player && player->GetTalkTargetCharaId() == menu::MenuObject::kSavePoint) menu->EnableSave();
    KeepPlayerMotion();
    if (!menu) {
        // No menu to show: the field comes back at once.
        Log().Printf("ActionObject::PhaseDispatch Error::the camp menu did not open");
        // Undoes the freeze step by step: this object's own flag, the object range with the camera
        // and effects, then the scene roots. The new fade uncovers the picture that the menu's
        // cover fade had hidden.
        RemoveFlags(kGroupCampMenu);
        ReleaseMenuFreeze();
        objects.RemoveFlagsByKind(kKindSceneRoot, kGroupCampMenu, false);
        StartFade(Fade::kUncover, 10);
        SetPhase(&ActionObject::PhaseExplore);
        return;
    }
    SetPhase(&ActionObject::PhaseMenu);
}

void ActionObject::DispatchAreaSwitch(int32_t area) {
    PlayerState::Instance().SetArea(area);
    kovolib::ObjectManager& objects = kovolib::ObjectManager::Instance();
    objects.RemoveFlagsInRange(kFreezeLow, kFreezeHigh, kGroupTransition, true);
    kovolib::EffectPlayer& effects = kovolib::EffectPlayer::Instance();
    effects.ClearFlagsByGroup(kEffectGroupLow, kEffectGroupHigh, kGroupTransition);
    StartFade(Fade::kUncover, 15);
    SetPhase(&ActionObject::PhaseFadeIn);
    ActionCamera* camera = GetCamera();
    if (camera) {
        // Ends a zone glide and puts the eye back to its starting point, but also drops the
        // followed unit, hence the new link.
        camera->Init();
        camera->SetLinkedUnit(player_.Get());
    }
    KeepPlayerMotion();
    EnemyArrangement::Instance().ResetPositions();
    // The area's objects leave the collision list before they are killed, so the list keeps no
    // entry for an object that is gone.
    kovolib::CollisionList::Instance().RemoveByKind(kAreaObjectKinds);
    objects.KillByKind(kAreaObjectKinds | kKindEffect);
    effects.DestroyGroup(kAreaEffectGroup);
    if (camera) {
        kovolib::Vec3 eye = camera->GetEye();
        // Only the height is taken from the saved eye; x and z stay as Init set them. This has to
        // come before Enter, which resets the saved eye.
        eye.y = ActionFieldState::Instance().GetCameraEye().y;
        camera->SetEye(eye);
    }
    Enter();
    if (FieldBase* field = GetField()) field->ResetNameCaption();
}

void ActionObject::PhaseMenu() {
    // The thaw happens once, on the first frame; later frames only wait for the fade.
    if (frame_ == 1) ReleaseMenuFreeze();
    if (!IsFadeDone()) return;
    SetPhase(&ActionObject::PhaseExplore);
    if (FieldPlayerLink* player = GetPlayer()) player->LoadStatus();
}

void ActionObject::OpenShop(int32_t keeperId, int32_t shopId) {
    (void)keeperId;
    kovolib::ObjectManager& objects = kovolib::ObjectManager::Instance();
    objects.AddFlagsInRange(kFreezeLow, kFreezeHigh, kGroupCampMenu, true);
    objects.AddFlagsByKind(kKindCamera | kKindSceneRoot, kGroupCampMenu, false);
    kovolib::EffectPlayer::Instance().SetFlagsByGroup(kEffectGroupLow, kEffectGroupHigh, kGroupCampMenu);
    shop::ShopObject* shop = objects.Create<shop::ShopObject>(this);
    shop_ = shop;
    if (shop) shop->SetShop(shopId);
    if (!shop) {
        Log().Printf("ActionObject::OpenShop Error::shop %d did not open", shopId);
        // ReleaseMenuFreeze leaves the scene roots out, so they are cleared here. The phase is not
        // changed, and whatever ran when the shop was asked for carries on.
        objects.RemoveFlagsByKind(kKindSceneRoot, kGroupCampMenu, false);
        ReleaseMenuFreeze();
        return;
    }
    // This can happen inside the event step of the fade-in or exploring phase, which is why both
    // test IsInShop right after that step: going on could replace this phase.
    SetPhase(&ActionObject::PhaseShop);
    // The field stands still under the shop, which draws in the post pass: its picture is drawn once and
    // kept while the shop is open.
    kovolib::RenderManager::Instance().SetFrameHold(true);
}

void ActionObject::PhaseShop() {
    // The controller runs again only once the shop has thawed it: the field is about to move.
    kovolib::RenderManager::Instance().SetFrameHold(false);
    if (frame_ == 1) ReleaseMenuFreeze();
    // A shop that has left the pool counts as closed.
    if (!shop_.IsAlive()) {
        shop_.Reset();
        SetPhase(&ActionObject::PhaseExplore);
    }
}

// ---- the event commands on the field ----

void ActionObject::ShowNpc(int32_t id, int32_t area) { NpcList::Instance().Show(id, area); }

void ActionObject::HideNpc(int32_t id, int32_t area) { NpcList::Instance().Hide(id, area); }

void ActionObject::TurnNpc(int32_t id, int32_t area, bool left) { NpcList::Instance().SetDirection(id, area, left); }

void ActionObject::SetNpcMotion(int32_t id, int32_t area, int32_t motion) {
    NpcList::Instance().SetMotion(id, area, motion, true);
}

// Returns false and leaves the output untouched when the character has no unit.
bool ActionObject::GetNpcPosition(int32_t id, int32_t area, kovolib::Vec3* position) const {
    const kovolib::Object* unit = NpcList::Instance().FindUnit(id, area);
    if (!unit) return false;
    *position = unit->GetPosition();
    return true;
}

void ActionObject::TurnPlayer(bool left) {
    if (FieldPlayerLink* player = GetPlayer()) player->SetFacingLeft(left ? 1 : 0);
}

void ActionObject::SetPlayerMotion(int32_t motion) {
    // The heroine loops it while the event holds her in her talk state.
    if (auto* unit = dynamic_cast<Unit*>(player_.Get())) unit->SetMotion(motion);
}

// Without a player the result is a default Vec3, as for the camera eye below; the caller gets no
// other sign of it.
kovolib::Vec3 ActionObject::GetPlayerPosition() const {
    const kovolib::Object* unit = player_.Get();
    return unit ? unit->GetPosition() : kovolib::Vec3();
}

kovolib::Vec3 ActionObject::GetCameraEye() const {
    const ActionCamera* camera = GetCamera();
    return camera ? camera->GetEye() : kovolib::Vec3();
}

void ActionObject::MoveCamera(const kovolib::Vec3& target, int32_t frames, bool resumeFollow) {
    if (ActionCamera* camera = GetCamera()) camera->MoveTo(target, frames, resumeFollow);
}

void ActionObject::ShakeCamera(int32_t frames) {
    // The camera rounds the count down to a multiple of 6, so an event asking for 20 frames gets
    // 18 and one asking for 5 gets no shake.
    if (ActionCamera* camera = GetCamera()) camera->StartShake(frames);
}

bool ActionObject::ShowTelop(const std::string& picture) {
    NameTelop* telop = kovolib::ObjectManager::Instance().Create<NameTelop>(nullptr);
    // LoadResources reserves a single telop, so a second request while one is still up fails here,
    // and the caller learns it from the result.
    if (!telop) return false;
    telop->SetPicture(picture);
    return true;
}

}  // namespace palvo::action
