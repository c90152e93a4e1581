/*
 * Turns one table row per stage into scenery. The load hooks read the row's paths and put the
 * resulting meshes and model ids in a static record for that row, and the draw methods look up
 * both plan and record by the object's own row. A stage and its front share that record but fill
 * and empty separate fields, so releasing one leaves the other's mesh alone. Loading has to come
 * before drawing, because the draw methods take the ids as they find them. CreateBattleField picks
 * the class for a map number; the front comes from a separate CreateFront call.
 */
#include "game/battle/BattleStages.h"

#include <memory>

#include "engine/render/RenderManager.h"
#include "engine/render/SxMesh.h"
#include "engine/scene/ObjectManager.h"
#include "game/battle/interface/HudDraw.h"
#include "platform/RenderDevice.h"

namespace palvo::battle {
namespace {

// Sizes the plan's mesh list, the loaded record and the loops over both, so index i means the same
// mesh in each.
constexpr int32_t kMaxStageMeshes = 2;

struct SceneryMesh {
    const char* path;  // null: no mesh
    bool fog;
};

// A stage's scenery: its meshes (with whether the fog falls on them), the transform of meshes and front
// (scaling, then a move along x) and the front's mesh.
struct StagePlan {
    SceneryMesh meshes[kMaxStageMeshes];
    float scale;
    float x;
    const char* front;  // null: no front layer
};

// Indexed by StageRow, so the rows must stay in that enum's order; a row moved here alone would
// give a stage another's scenery.
constexpr StagePlan kPlans[kStageCount] = {
    {{{"data/field/ostwen/w03_ostwen_battle.sx", true}, {nullptr, false}}, 10.0f, -650.0f,
     "data/field/ostwen/w03_ostwen_battle_front.sx"},
    {{{"data/field/village/bt01_sky01.sx", false}, {"data/field/village/bt01_ground01.sx", true}}, 1.0f, 0.0f,
     nullptr},
    {{{"data/field/forest/w02_forest_battle.sx", true}, {nullptr, false}}, 10.0f, -1000.0f,
     "data/field/forest/w02_forest_battle_front.sx"},
    {{{"data/field/bamboo/w04_bamboo_battle_back_01.sx", true}, {nullptr, false}}, 10.0f, 0.0f,
     "data/field/bamboo/w04_bamboo_battle_front_01.sx"},
    {{{"data/field/sunfarm/bt01_sky01.sx", false}, {"data/field/sunfarm/bt01_ground01.sx", false}}, 1.0f, 0.0f,
     nullptr},
    {{{"data/field/quendal/battle_back.sx", false}, {nullptr, false}}, 1.0f, 0.0f, nullptr},
    {{{"data/field/mistlake/battle_back.sx", true}, {nullptr, false}}, 1.0f, 0.0f, nullptr},
    {{{"data/field/dravel/battle_back.sx", true}, {nullptr, false}}, 1.0f, 0.0f, nullptr},
};

// What a stage's and its front's load hooks made, until their release hooks.
struct LoadedStage {
    std::unique_ptr<kovolib::SxMesh> meshes[kMaxStageMeshes];
    // Each entry is spelled out because an omitted one would be value-initialised instead of
    // taking kNoModel.
    kovolib::MDL_ID models[kMaxStageMeshes] = {kovolib::kNoModel, kovolib::kNoModel};
    std::unique_ptr<kovolib::SxMesh> front;
    kovolib::MDL_ID frontModel = kovolib::kNoModel;
};

// The records outlive the stage and front objects, which reach them by row alone; row must be
// below kStageCount.
LoadedStage& Loaded(StageRow row) {
    static LoadedStage stages[kStageCount];
    return stages[row];
}

kovolib::Matrix WorldOf(StageRow row) {
    const StagePlan& plan = kPlans[row];
    // The move comes after the scaling and is not scaled itself: in the Ostwen row a vertex at x =
    // 10 lands at 10 * 10 - 650 = -550.
    return kovolib::MatrixMultiply(kovolib::MatrixScaling(plan.scale, plan.scale, plan.scale),
                                   kovolib::MatrixTranslation(plan.x, 0.0f, 0.0f));
}

// The mesh and its model in the renderer's table; no model when the heap had no room for the mesh.
kovolib::MDL_ID LoadModel(const char* path, std::unique_ptr<kovolib::SxMesh>& mesh) {
    // The caller's pointer owns the mesh; the renderer is handed only the bare address.
    mesh = LoadClassMesh(path);
    return mesh ? kovolib::RenderManager::Instance().CreateModel3D(mesh.get()) : kovolib::kNoModel;
}

template <class T>
BattleField* Make() {
    kovolib::ObjectManager& objects = kovolib::ObjectManager::Instance();
    // The pool of one has to be reserved before Create takes the object from it.
    objects.Reserve<T>(1);
    return objects.Create<T>();
}

}  // namespace

void BattleStage::LoadStage(StageRow row) {
    LoadedStage& loaded = Loaded(row);
    for (int32_t i = 0; i < kMaxStageMeshes; ++i) {
        if (const char* path = kPlans[row].meshes[i].path) loaded.models[i] = LoadModel(path, loaded.meshes[i]);
    }
    // Qualified because each stage class has a static LoadResources of its own that hides the
    // base's.
    BattleField::LoadResources();
}

void BattleStage::ReleaseStage(StageRow row) {
    LoadedStage& loaded = Loaded(row);
    for (int32_t i = 0; i < kMaxStageMeshes; ++i) {
        loaded.meshes[i].reset();
        // Reset together with the mesh, so the record never names a model whose mesh has been
        // deleted.
        loaded.models[i] = kovolib::kNoModel;
    }
}

// Defined here and not in the header, which works because the CreateFront methods that instantiate
// it are in this file too.
template <class F>
void BattleStage::MakeFront() {
    SetFront(kovolib::ObjectManager::Instance().Create<F>(this));
}

void BattleStage::DrawScenery() {
    kovolib::RenderManager& renderer = kovolib::RenderManager::Instance();
    renderer.SetWorld3D(WorldOf(row_));
    const LoadedStage& loaded = Loaded(row_);
    for (int32_t i = 0; i < kMaxStageMeshes; ++i) {
        if (!kPlans[row_].meshes[i].path) continue;
        const bool fog = kPlans[row_].meshes[i].fog;
        // Fog is switched per mesh: for the village the sky (entry 0) is drawn without it, then
        // the ground (entry 1) between FogOn and FogOff, so it does not carry over to later draws.
        if (fog) renderer.FogOn();
        renderer.DrawModel3D(loaded.models[i]);
        if (fog) renderer.FogOff();
    }
}

void StageFront::LoadFront(StageRow row) {
    LoadedStage& loaded = Loaded(row);
    if (const char* path = kPlans[row].front) loaded.frontModel = LoadModel(path, loaded.front);
}

void StageFront::ReleaseFront(StageRow row) {
    LoadedStage& loaded = Loaded(row);
    loaded.front.reset();
    loaded.frontModel = kovolib::kNoModel;
}

void StageFront::Draw() {
    kovolib::RenderManager& renderer = kovolib::RenderManager::Instance();
    platform::RenderDevice* device = renderer.GetDevice();
    // Without a device the whole step is skipped, the brightness flush and the depth clear
    // included.
    if (!device) return;
    device->SetRenderState(platform::RS::ZEnable, 1);
    device->SetTextureStageState(0, platform::TSS::ColorOp, platform::TOP::SelectArg1);
    renderer.SetWorld3D(WorldOf(row_));
    renderer.DrawModel3D(Loaded(row_).frontModel);
    device->SetTextureStageState(0, platform::TSS::ColorOp, platform::TOP::SelectArg1);
    device->SetRenderState(platform::RS::ZEnable, 0);
    renderer.FlushBrightness();
    // Resets depth to 1.0, the far end, so that whatever is depth-tested afterwards is not hidden
    // by the front's mesh.
    device->Clear(platform::kClearZBuffer, 0, 1.0f, 0);
}

void BattleOstwen::LoadResources() {
    LoadStage(kStageOstwen);
    kovolib::ObjectManager::Instance().Reserve<BattleOstwenFront>(1);
}

void BattleForest::LoadResources() {
    LoadStage(kStageForest);
    kovolib::ObjectManager::Instance().Reserve<BattleForestFront>(1);
}

void BattleBamboo::LoadResources() {
    LoadStage(kStageBamboo);
    kovolib::ObjectManager::Instance().Reserve<BattleBambooFront>(1);
}

void BattleOstwen::CreateFront() { MakeFront<BattleOstwenFront>(); }
void BattleForest::CreateFront() { MakeFront<BattleForestFront>(); }
void BattleBamboo::CreateFront() { MakeFront<BattleBambooFront>(); }

// Map numbers are not StageRow values: map 3 is the forest, row 2, and map 4 is Mistlake, row 6.
// Callers must expect null.
BattleField* CreateBattleField(int32_t mapNo) {
    switch (mapNo) {
        case 0: return Make<BattleOstwen>();
        case 1: return Make<BattleVillage>();
        case 3: return Make<BattleForest>();
        case 5: return Make<BattleBamboo>();
        case 7: return Make<BattleSunfarm>();
        case 8: return Make<BattleQuendal>();
        case 4: return Make<BattleMistlake>();
        case 6: return Make<BattleDravel>();
        default: return nullptr;  // map 2 (Tesmar's shop, where nobody fights) and any other number
    }
}

}  // namespace palvo::battle
