#pragma once
// The victory result: its Init settles every reward of the battle at once (experience shared by level
// difference, level-ups, records back, points and the coin jar), then it shows the result dialog and releases a
// level-up picture over each member for every level gained, 20 updates apart. The controller leaves the battle
// on a key once IsFinished. Drawn in the post pass.
#include <cstdint>

#include "engine/base/StateFunction.h"
#include "engine/scene/Object.h"
#include "game/battle/BattleKeys.h"
#include "game/object/GameObjectKeys.h"

namespace palvo::battle {

class ResultObject final : public kovolib::Object {
public:
    static constexpr int32_t kLevelUpPool = 12;
    static constexpr int32_t kReleaseInterval = 20;

    ResultObject() : Object(kKindSceneRoot, kUpdateKeyExitMenu, kDrawKeyMenu) {}

    // Reserves the level-up pictures.
    static void LoadResources();
    static void ReleaseResources() {}

    // Counter 0, nothing pending, state start; post-pass flag.
    void Init() override;
    // Counter + 1, then the state: start, the level-up stage (every 20th update one picture per slot with a
    // level pending, the count lowered only when the picture was made), idle once nothing is pending.
    void Update() override;

    // Every level-up picture has been released.
    bool IsFinished() const { return state_.Is(&ResultObject::Idle); }
    int32_t GetPendingLevelUps(int32_t slot) const;
    int32_t GetFrameCounter() const { return frameCounter_; }

private:
    void Begin();
    void ReleaseLevelUps();
    void Idle() {}

    int32_t frameCounter_ = 0;
    int32_t pendingLevelUps_[kPartySlots] = {};
    kovolib::StateFunction<ResultObject> state_;
};

}  // namespace palvo::battle
