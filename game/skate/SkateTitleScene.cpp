/*
 * Runs the skating title as a scene by handing one constant setup to the shared scene steps: the
 * start makes the root object, then the fade, and passes both to the finishing step, and the end
 * releases the textures.
 */
#include "game/skate/SkateTitleScene.h"

#include "game/object/GameObjectKeys.h"
#include "game/SceneSteps.h"
#include "game/skate/SkateTitleObject.h"

namespace palvo::skate {
namespace {

using Root = TitleObject;

const SceneSetup kSetup = {
    .name = "skate::Title", .archive = "data/skate.dat", .archiveSlot = kSkateArchiveSlot,
    .updateMask = kUpdateMaskSkateTitle,
    .effectMasks = false, .collision = false, .resetTextures = true, .rescanSaves = false};

}  // namespace

bool Title::Start() {
    BeginSceneStart(kSetup);
    Root* root = CreateSceneRoot<Root>(kSetup);
    Fade* fade = CreateSceneFade(kSetup);
    FinishSceneStart(root, fade);
    return true;
}

bool Title::Update() { return UpdateScene(kSetup); }

bool Title::Draw() { return DrawScene(); }

void Title::End() { EndSceneReleasingTextures(); }

}  // namespace palvo::skate
