#include "game/battle/BattleScene.h"

#include "game/battle/BattleState.h"

#include "game/object/GameObjectKeys.h"
#include "game/object/PlainSceneRoot.h"
#include "game/SceneSteps.h"

namespace palvo::battle {
namespace {

// A plain root until the battle's BattleObject exists.
using Root = PlainSceneRoot;

const SceneSetup kSetup = {
    .name = "battle::Battle", .archive = nullptr, .archiveSlot = 0,
    .updateMask = kUpdateMaskBattle,
    .effectMasks = true, .collision = true, .resetTextures = false, .rescanSaves = false};

}  // namespace

bool Battle::Start() {
    BeginSceneStart(kSetup);
    Root* root = CreateSceneRoot<Root>(kSetup);
    Fade* fade = CreateSceneFade(kSetup);
    FinishSceneStart(root, fade);
    return true;
}

bool Battle::Update() { return UpdateScene(kSetup); }

bool Battle::Draw() { return DrawScene(); }

void Battle::End() {
    EndSceneReleasingFlaggedTextures();
    // Nothing outside a battle reads the battle's objects; forgetting them keeps it so.
    BattleState::Instance().ClearObjects();
}

}  // namespace palvo::battle
