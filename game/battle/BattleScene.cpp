#include "game/battle/BattleScene.h"

#include "game/battle/BattleClassTable.h"
#include "game/battle/BattleObject.h"
#include "game/battle/BattleState.h"
#include "game/object/GameObjectKeys.h"
#include "game/SceneSteps.h"

namespace palvo::battle {
namespace {

const SceneSetup kSetup = {
    .name = "battle::Battle", .archive = nullptr, .archiveSlot = 0,
    .updateMask = kUpdateMaskBattle,
    .effectMasks = true, .collision = true, .resetTextures = false, .rescanSaves = false};

Battle::ClassRegistration& Registration() {
    static Battle::ClassRegistration fill = &RegisterBattleClasses;
    return fill;
}

}  // namespace

void Battle::setClassRegistrationForTest(ClassRegistration fill) {
    Registration() = fill ? fill : &RegisterBattleClasses;
}

bool Battle::Start() {
    BeginSceneStart(kSetup);
    // The classes before the root: its set-up spawns every unit through the table.
    Registration()();
    BattleObject* root = CreateSceneRoot<BattleObject>(kSetup);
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
