#pragma once
// The battle score, counting up to the score by 100 per update while more than 1,000 behind, by 10 while more
// than 100 behind, else by 1. Lives the whole battle; hidden while a member dodges or a spell card runs; drawn
// in the post pass.
#include <cstdint>

#include "engine/scene/Object.h"
#include "game/object/GameObjectKeys.h"

namespace palvo::battle {

class ScoreDraw final : public kovolib::Object {
public:
    ScoreDraw() : Object(kKindWidget, kUpdateKeyWidget, kDrawKeyWidget) {}

    // Shown score 0, at (-260, 250); post-pass flag.
    void Init() override;
    void Update() override;

    int32_t GetShownScore() const { return shown_; }

private:
    int32_t shown_ = 0;
};

}  // namespace palvo::battle
