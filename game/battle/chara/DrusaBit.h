#pragma once
// One of the fairies of Drusa's bit attack: it flies out from Drusa for 10 frames along the velocity it was given,
// then stands and fires one of Drusa's common shots (kind 0) at its target every third frame below age 60, a
// little scattered in height, and removes itself at age 90 of firing. Green (index 0) or red (index 1). Pool of
// 3; its shots are Drusa's. Main thread only.
#include <cstdint>

#include "engine/base/StateFunction.h"
#include "game/battle/chara/BossBit.h"

namespace palvo::battle {

class BattleUnit;

class DrusaBit final : public BossBit {
public:
    static constexpr int32_t kPoolSize = 3;
    static constexpr int32_t kFlyFrames = 10;
    static constexpr int32_t kFireFrames = 90;

    // The two fairy images and the 128 x 128 quad.
    static void LoadResources();
    static void ReleaseResources() {}

    // The creator as owner (Drusa), flying, age 0.
    void Init() override;
    // Age + 1, then the state.
    void Update() override;

    // The target and the look: index 0 green, anything else red.
    void SetUp(BattleUnit* target, int32_t index);

    int32_t GetIndex() const { return index_; }
    bool IsFlying() const { return state_.Is(&DrusaBit::Fly); }

private:
    void Fly();
    void Fire();

    int32_t index_ = 0;
    kovolib::ObjectHandle<kovolib::Object> owner_;
    kovolib::ObjectHandle<BattleUnit> target_;
    kovolib::StateFunction<DrusaBit> state_;
};

}  // namespace palvo::battle
