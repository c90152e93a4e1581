/*
 * Drives the title screen through the shared scene steps with one constant setup: the start makes
 * the root object, then its fade, and hands both to the finishing step, while the end stops the
 * movie player before the textures and the archive are released.
 */
#include "game/title/TitleScene.h"

#include "engine/render/MoviePlayer.h"
#include "game/object/GameObjectKeys.h"
#include "game/SceneSteps.h"
#include "game/title/TitleObject.h"

namespace palvo::title {
namespace {

const SceneSetup kSetup = {
    .name = "title::Title", .archive = "data/title.dat", .archiveSlot = kModeArchiveSlot,
    .updateMask = kUpdateMaskTitle,
    .effectMasks = true, .collision = false, .resetTextures = true, .rescanSaves = true};

}  // namespace

bool Title::Start() {
    BeginSceneStart(kSetup);
    TitleObject* root = CreateSceneRoot<TitleObject>(kSetup);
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
