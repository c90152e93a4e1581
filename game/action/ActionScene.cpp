#include "game/action/ActionScene.h"

#include "engine/assets/ArchiveManager.h"
#include "engine/scene/SceneManager.h"
#include "game/action/ActionObject.h"
#include "game/data/GameFlags.h"
#include "game/object/GameObjectKeys.h"
#include "game/SceneSteps.h"

namespace palvo::action {
namespace {

using Root = ActionObject;

const SceneSetup kSetup = {
    .name = "action::Action", .archive = nullptr, .archiveSlot = 0,
    .updateMask = kUpdateMaskField,
    .effectMasks = true, .collision = true, .resetTextures = false, .rescanSaves = false};

}  // namespace

bool Action::Start() {
    BeginSceneStart(kSetup);
    Root* root = CreateSceneRoot<Root>(kSetup);
    Fade* fade = CreateSceneFade(kSetup);
    if (fade) {
        // Back from a battle the field clears quickly; a new game (the title with the first event flag still
        // clear) opens slowly; every other arrival keeps the fade's own 60 frames.
        const int32_t previous = kovolib::SceneManager::Instance().GetPreviousScene();
        if (previous == kSceneBattle)
            fade->Start(Fade::kUncover, 30);
        else if (previous == kSceneTitle && GameFlags::Instance().TestEventFlags(0, 0x1) == 0)
            fade->Start(Fade::kUncover, 180);
    }
    FinishSceneStart(root, fade);
    return true;
}

bool Action::Update() { return UpdateScene(kSetup); }

bool Action::Draw() { return DrawScene(); }

void Action::End() {
    EndSceneReleasingFlaggedTextures();
    // The place's archive stays for the battle, which draws its stage from it; any other scene has its own use
    // for the slot.
    if (kovolib::SceneManager::Instance().GetNextScene() != kSceneBattle)
        kovolib::ArchiveManager::Instance().Unload(kFieldArchiveSlot);
}

}  // namespace palvo::action
