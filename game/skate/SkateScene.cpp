#include "game/skate/SkateScene.h"

#include "game/object/GameObjectKeys.h"
#include "game/object/PlainSceneRoot.h"
#include "game/SceneSteps.h"

namespace palvo::skate {
namespace {

// A plain root until a skating stage's SkateObject exists.
using Root = PlainSceneRoot;

const SceneSetup kSetup = {
    .name = "skate::Skate", .archive = nullptr, .archiveSlot = 0,
    .updateMask = kUpdateMaskSkate,
    .effectMasks = false, .collision = true, .resetTextures = true, .rescanSaves = false};

}  // namespace

bool Skate::Start() {
    BeginSceneStart(kSetup);
    Root* root = CreateSceneRoot<Root>(kSetup);
    Fade* fade = CreateSceneFade(kSetup);
    FinishSceneStart(root, fade);
    return true;
}

bool Skate::Update() { return UpdateScene(kSetup); }

bool Skate::Draw() { return DrawScene(); }

void Skate::End() { EndSceneReleasingTextures(); }

}  // namespace palvo::skate
