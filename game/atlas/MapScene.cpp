/*
 * Runs the map scene through the shared scene steps, passing one constant setup to the start and
 * the update. The start creates the root before the fade and hands both to the finishing step; the
 * end clears the map holder before it releases textures and archive.
 */
#include "game/atlas/MapScene.h"

#include "game/atlas/MapCamera.h"
#include "game/atlas/MapObject.h"
#include "game/object/GameObjectKeys.h"
#include "game/SceneSteps.h"

namespace palvo::atlas {
namespace {

using Root = MapObject;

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

void Map::End() {
    // The holder must not point into a scene that is gone.
    GetMapHolder() = MapHolder();
    EndSceneReleasingTexturesAndArchive();
}

}  // namespace palvo::atlas
