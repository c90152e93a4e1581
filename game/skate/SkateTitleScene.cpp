#include "game/skate/SkateTitleScene.h"

#include "game/object/GameObjectKeys.h"
#include "game/object/PlainSceneRoot.h"
#include "game/SceneSteps.h"

namespace palvo::skate {
namespace {

// A plain root until the mini-game title's TitleObject exists.
using Root = PlainSceneRoot;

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
