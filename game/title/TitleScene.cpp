#include "game/title/TitleScene.h"

#include "engine/render/MoviePlayer.h"
#include "game/object/GameObjectKeys.h"
#include "game/object/PlainSceneRoot.h"
#include "game/SceneSteps.h"
#include "game/title/NewGameState.h"

namespace palvo::title {
namespace {

// A plain root until the title screen's TitleObject exists.
using Root = PlainSceneRoot;

const SceneSetup kSetup = {
    .name = "title::Title", .archive = "data/title.dat", .archiveSlot = kModeArchiveSlot,
    .updateMask = kUpdateMaskTitle,
    .effectMasks = true, .collision = false, .resetTextures = true, .rescanSaves = true};

}  // namespace

bool Title::Start() {
    BeginSceneStart(kSetup);
    // The title's root object will do this in its initialisation; until it exists the scene's start does.
    ResetNewGameState();
    Root* root = CreateSceneRoot<Root>(kSetup);
    Fade* fade = CreateSceneFade(kSetup);
    FinishSceneStart(root, fade);
    return true;
}

bool Title::Update() { return UpdateScene(kSetup); }

bool Title::Draw() { return DrawScene(); }

void Title::End() {
    // The title's root stops any movie when it goes.
    kovolib::MoviePlayer::Instance().Stop();
    EndSceneReleasingTexturesAndArchive();
}

}  // namespace palvo::title
