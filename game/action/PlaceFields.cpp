/*
 * Turns rows of the place table into loaded meshes and running field scenes. The static load hooks
 * fill one LoadedPlace per place with meshes and model ids; StartPlace and StartFront later copy
 * those ids into the lists of the field or front object, so loading has to come first. The meshes
 * belong to that store and not to the objects, and stay until the release hook clears them.
 * CreatePlaceField picks the class for a place number, and the class brings its own number for its
 * table lookups.
 */
#include "game/action/PlaceFields.h"

#include "effects/EffectPlayer.h"
#include "engine/base/SystemLog.h"
#include "engine/render/SxMesh.h"
#include "game/SystemHub.h"
#include "game/data/PlaceTable.h"
#include "game/data/MapData.h"

namespace palvo::action {
namespace {

constexpr uint32_t kPlaceEffectGroup = 200;
constexpr int32_t kMusicFade = 60;

// What a place's and its front's load hooks made, until their release hooks.
struct LoadedPlace {
    std::vector<std::unique_ptr<kovolib::SxMesh>> meshes;
    std::vector<kovolib::MDL_ID> distant, background;
    std::vector<WallModel> walls;
    // Kept apart from the field's meshes, so loading or releasing the front leaves those alone.
    std::vector<std::unique_ptr<kovolib::SxMesh>> frontMeshes;
    std::vector<kovolib::MDL_ID> front;
    std::vector<WallModel> frontWalls;
};

// The index is not checked here; callers first go through GetPlacePlan or IsPlace.
LoadedPlace& Loaded(int32_t place) {
    static LoadedPlace places[kPlaceCount];
    return places[place];
}

// The model of a listed mesh: 0 for an index with no mesh, or a mesh that did not load.
kovolib::MDL_ID LoadModel(const PlacePlan& plan, const PlaceMesh& entry,
                          std::vector<std::unique_ptr<kovolib::SxMesh>>* meshes) {
    if (entry.file.empty()) return 0;
    const std::string path = PlaceMeshPath(plan, entry.file);
    auto mesh = std::make_unique<kovolib::SxMesh>(path.c_str());
    if (!mesh->IsLoaded()) return 0;
    const kovolib::MDL_ID id = kovolib::RenderManager::Instance().CreateModel3D(mesh.get());
    // The caller's list takes the mesh even when no usable model id came back, so it lives until
    // the list is cleared.
    meshes->push_back(std::move(mesh));
    return id > 0 ? id : 0;
}

void LoadList(const PlacePlan& plan, const std::vector<PlaceMesh>& list, std::vector<kovolib::MDL_ID>* models,
              std::vector<std::unique_ptr<kovolib::SxMesh>>* meshes) {
    models->clear();
    // An entry without a model still pushes 0, so positions match the table: three entries with an
    // empty second one give a, 0, c.
    for (const PlaceMesh& entry : list) models->push_back(LoadModel(plan, entry, meshes));
}

void LoadWalls(const PlacePlan& plan, const std::vector<PlaceMesh>& list, std::vector<WallModel>* walls,
               std::vector<std::unique_ptr<kovolib::SxMesh>>* meshes) {
    walls->clear();
    for (const PlaceMesh& entry : list)
        walls->push_back({LoadModel(plan, entry, meshes), kovolib::kEmptyTexture, entry.scale});
}

}  // namespace

void PlaceField::LoadPlace(int32_t place) {
    FieldBase::LoadShared();
    const PlacePlan* plan = GetPlacePlan(place);
    if (!plan) return;
    LoadedPlace& loaded = Loaded(place);
    // The three lists below share this owner, so it is emptied once here; clearing it inside
    // LoadList would destroy the meshes of the list loaded before.
    loaded.meshes.clear();
    LoadList(*plan, plan->distant, &loaded.distant, &loaded.meshes);
    LoadList(*plan, plan->background, &loaded.background, &loaded.meshes);
    LoadWalls(*plan, plan->walls, &loaded.walls, &loaded.meshes);
    for (const std::string& effect : plan->preloadEffects) kovolib::EffectPlayer::Instance().Preload(effect);
    SystemHub::Instance().PlayBgm(plan->music, kMusicFade, kMusicFade);
}

void PlaceField::ReleasePlace(int32_t place) {
    if (IsPlace(place)) {
        LoadedPlace& loaded = Loaded(place);
        loaded.meshes.clear();
        loaded.distant.clear();
        loaded.background.clear();
        loaded.walls.clear();
    }
    // Runs even for a number with no place, because LoadPlace loads the shared pieces before it
    // looks at the plan.
    FieldBase::ReleaseShared();
}

void PlaceField::StartPlace() {
    const PlacePlan* plan = GetPlacePlan(place_);
    if (!plan) return;
    const LoadedPlace& loaded = Loaded(place_);
    distantModels_.insert(distantModels_.end(), loaded.distant.begin(), loaded.distant.end());
    backgroundModels_.insert(backgroundModels_.end(), loaded.background.begin(), loaded.background.end());
    wallModels_.insert(wallModels_.end(), loaded.walls.begin(), loaded.walls.end());
    // CreateFront is virtual, so each place supplies its own front class, made from the pool its
    // LoadResources reserved.
    SetFront(CreateFront());
    if (plan->shadowSettings) {
        shadowRecentre_ = plan->shadowRecentre;
        shadowScale_ = plan->shadowScale;
        shadowDepthOffset_ = plan->shadowDepthOffset;
    }
    // Taken from the plan whether or not it has shadow settings.
    backgroundScale_ = plan->backgroundScale;
    if (!plan->startEffect.empty()) kovolib::EffectPlayer::Instance().Create(plan->startEffect, kPlaceEffectGroup);
}

void PlaceFront::LoadFront(int32_t place) {
    const PlacePlan* plan = GetPlacePlan(place);
    if (!plan) return;
    LoadedPlace& loaded = Loaded(place);
    loaded.frontMeshes.clear();
    LoadList(*plan, plan->front, &loaded.front, &loaded.frontMeshes);
    LoadWalls(*plan, plan->frontWalls, &loaded.frontWalls, &loaded.frontMeshes);
}

void PlaceFront::ReleaseFront(int32_t place) {
    if (!IsPlace(place)) return;
    LoadedPlace& loaded = Loaded(place);
    loaded.frontMeshes.clear();
    loaded.front.clear();
    loaded.frontWalls.clear();
}

void PlaceFront::StartFront() {
    const PlacePlan* plan = GetPlacePlan(place_);
    if (!plan) return;
    const LoadedPlace& loaded = Loaded(place_);
    frontModels_.insert(frontModels_.end(), loaded.front.begin(), loaded.front.end());
    wallModels_.insert(wallModels_.end(), loaded.frontWalls.begin(), loaded.frontWalls.end());
    backgroundScale_ = plan->backgroundScale;
}

void MistlakeField::StartPlace() {
    PlaceField::StartPlace();
    kovolib::EffectPlayer& effects = kovolib::EffectPlayer::Instance();
    mist_ = effects.Create("eff_bg_mist_00", kPlaceEffectGroup);
    lake_ = effects.Create("eff_bg_lake_00", kPlaceEffectGroup);
    switched_ = false;
}

void MistlakeField::UpdatePlace() {
    // switched_ makes the change happen once. The running effects are stopped before their handles
    // are overwritten, since the old ones could not be reached afterwards.
    if (switched_ || MapData::Instance().GetAreaBGType() != 1) return;
    mist_.Stop();
    lake_.Stop();
    kovolib::EffectPlayer& effects = kovolib::EffectPlayer::Instance();
    mist_ = effects.Create("eff_bg_mist_01", kPlaceEffectGroup);
    lake_ = effects.Create("eff_bg_lake_01", kPlaceEffectGroup);
    switched_ = true;
}

void BambooField::EnterPlaceArea(bool) { MapData::Instance().ClearPlaceMarkers(5); }

void DravelField::EnterPlaceArea(bool) { MapData::Instance().ClearPlaceMarkers(6); }

namespace {

template <class T>
FieldBase* Make() {
    kovolib::ObjectManager& objects = kovolib::ObjectManager::Instance();
    // The pool must exist before Create can draw the object from it.
    objects.Reserve<T>(1);
    return objects.Create<T>(nullptr);
}

}  // namespace

FieldBase* CreatePlaceField(int32_t place) {
    // Each number has to match the one in the class's PlaceFieldOf base, which selects the table
    // row that is really loaded.
    switch (place) {
        case 0: return Make<OstwenField>();
        case 1: return Make<VillageField>();
        case 2: return Make<TesmarField>();
        case 3: return Make<ForestField>();
        case 4: return Make<MistlakeField>();
        case 5: return Make<BambooField>();
        case 6: return Make<DravelField>();
        case 7: return Make<SunfarmField>();
        case 8: return Make<QuendalField>();
        default: kovolib::SystemLog::Instance().Printf("CreatePlaceField Error::no place %d", place); return nullptr;
    }
}

}  // namespace palvo::action
