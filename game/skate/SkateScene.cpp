/*
 * Runs the stage scene by passing each scene call to the shared scene steps, with one constant
 * setup that Start and Update both read. Start creates the root object and the fade between the
 * begin and finish steps, which need that order because the finish step takes both.
 */
#include "game/skate/SkateScene.h"

#include "game/object/GameObjectKeys.h"
#include "game/SceneSteps.h"
#include "game/skate/SkateObject.h"

namespace palvo::skate {
namespace {

using Root = SkateObject;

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
