#include "game/atlas/MapScene.h"

#include "game/object/GameObjectKeys.h"
#include "game/object/PlainSceneRoot.h"
#include "game/SceneSteps.h"

namespace palvo::atlas {
namespace {

// A plain root until the world map's MapObject exists.
using Root = PlainSceneRoot;

const SceneSetup kSetup = {
    .name = "atlas::Map", .archive = "data/map.dat", .archiveSlot = kModeArchiveSlot,
    .updateMask = kUpdateMaskMap,
    .effectMasks = true, .collision = true, .resetTextures = true, .rescanSaves = false};

}  // namespace

bool Map::Start() {
    BeginSceneStart(kSetup);
    Root* root = CreateSceneRoot<Root>(kSetup);
    Fade* fade = CreateSceneFade(kSetup);
    FinishSceneStart(root, fade);
    return true;
}

bool Map::Update() { return UpdateScene(kSetup); }

bool Map::Draw() { return DrawScene(); }

void Map::End() { EndSceneReleasingTexturesAndArchive(); }

}  // namespace palvo::atlas
