/*
 * Answers SaveData's calls by passing each one on to the singleton that holds the state concerned.
 * The link has no fields of its own, so one static object serves the whole run once
 * InstallGameSaveLink has handed it over.
 */
#include "game/GameSaveLink.h"

#include "effects/EffectPlayer.h"
#include "engine/assets/ArchiveManager.h"
#include "engine/scene/ObjectManager.h"
#include "engine/scene/SceneManager.h"
#include "game/SceneSteps.h"
#include "game/SystemHub.h"
#include "game/data/EnemyArrangement.h"
#include "game/data/NpcList.h"
#include "game/data/SaveData.h"
#include "game/event/EventLua.h"
#include "game/object/GameObjectKeys.h"
#include "game/widget/GraphicsRegistry.h"

namespace palvo {

double GameSaveLink::GetPlayTime() const { return SystemHub::Instance().GetPlayTime(); }
void GameSaveLink::SetPlayTime(double seconds) { SystemHub::Instance().SetPlayTime(seconds); }

SaveLink::Scene GameSaveLink::GetScene() const {
    const int32_t current = kovolib::SceneManager::Instance().GetCurrentScene();
    if (current == kSceneMap) return Scene::kWorldMap;
    if (current == kSceneField) return Scene::kField;
    return Scene::kOther;
}

// Scene::kOther matches neither test, so asking for it leaves the scene manager's next scene as it
// was.
void GameSaveLink::RequestScene(Scene scene) {
    if (scene == Scene::kWorldMap) kovolib::SceneManager::Instance().SetNextScene(kSceneMap);
    if (scene == Scene::kField) kovolib::SceneManager::Instance().SetNextScene(kSceneField);
}

void GameSaveLink::FreezeScene() {
    // The collision state gets the bit too: a load frees the party's field graphics, which the frozen field's
    // characters still point at until the scene ends, so none of them may be hit-tested meanwhile.
    kovolib::ObjectManager::Instance().AddFlagsInRange(50, 5000, kGroupTransition, true);
    // Effects are chosen by group number, not by update key, so they need a call and a range of
    // their own.
    kovolib::EffectPlayer::Instance().SetFlagsByGroup(200, 400000, kGroupTransition);
}

void GameSaveLink::RegisterPortraits(const std::vector<CHARA_ID>& members) {
    GraphicsRegistry& registry = GraphicsRegistry::Instance();
    // Cleared first so that only the given members are registered; an empty list leaves the
    // registry empty.
    registry.Clear();
    for (CHARA_ID id : members) registry.Register(id);
}

void GameSaveLink::ClearPlaceLists() {
    EnemyArrangement::Instance().Clear();
    NpcList::Instance().Clear();
}

void GameSaveLink::RunMapScript(const std::string& path) { RunArchiveChunk(path, "MapData Lua Error::"); }

void GameSaveLink::ResetBgm() { SystemHub::Instance().ResetBgm(); }

// This slot lies above the start-up archives in slots 0 to 5, which therefore stay loaded when a
// place is dropped.
void GameSaveLink::UnloadPlaceArchive() { kovolib::ArchiveManager::Instance().Unload(kModeArchiveSlot); }

void InstallGameSaveLink() {
    // SaveData is given the address, so the link has to outlive this call; a local without static
    // would leave a dangling pointer. Calling again hands over the same object.
    static GameSaveLink link;
    SaveData::Instance().SetLink(&link);
}

}  // namespace palvo
