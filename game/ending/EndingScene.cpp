#include "game/ending/EndingScene.h"

#include "engine/render/GraphicsDevice.h"
#include "engine/render/LoadingScreen.h"
#include "engine/render/MoviePlayer.h"
#include "engine/render/RenderManager.h"
#include "game/object/GameObjectKeys.h"
#include "game/ending/EndingObject.h"
#include "game/SceneSteps.h"

namespace palvo::ending {
namespace {

using Root = EndingObject;

const SceneSetup kSetup = {
    .name = "ending::Ending", .archive = "data/ending.dat", .archiveSlot = kModeArchiveSlot,
    .updateMask = kUpdateMaskEnding,
    .effectMasks = true, .collision = false, .resetTextures = true, .rescanSaves = false};

void SetClearColor(uint32_t argb) {
    if (kovolib::GraphicsDevice* device = kovolib::RenderManager::Instance().GetGraphicsDevice())
        device->SetClearColor(argb);
}

}  // namespace

bool Ending::Start() {
    BeginSceneStart(kSetup);
    Root* root = CreateSceneRoot<Root>(kSetup);
    Fade* fade = CreateSceneFade(kSetup);
    // The ending opens from white, on a white screen.
    if (fade) fade->Start(Fade::kUncoverWhite, 240);
    FinishSceneStart(root, fade);
    SetClearColor(0xFFFFFFFFu);
    return true;
}

bool Ending::Update() { return UpdateScene(kSetup); }

bool Ending::Draw() { return DrawScene(); }

void Ending::End() {
    // Black again, and the loading screen's background too (the event that starts the ending made it white),
    // before the loading screen starts.
    SetClearColor(0);
    kovolib::LoadingScreen::SetColor(0);
    // The ending's root stops any movie when it goes.
    kovolib::MoviePlayer::Instance().Stop();
    EndSceneReleasingTexturesAndArchive();
}

}  // namespace palvo::ending
