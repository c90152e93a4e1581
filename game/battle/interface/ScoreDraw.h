#pragma once
// The battle score, counting up to the score by 100 per update while more than 1,000 behind, by 10 while more
// than 100 behind, else by 1; shown with eight digits (99999999 at most). Lives the whole battle; hidden while a
// member dodges or a spell card runs; drawn in the post pass.
#include <cstdint>

#include "engine/scene/Object.h"
#include "game/object/GameObjectKeys.h"

namespace palvo {
class NumberFontParts;
}

namespace palvo::battle {

class ScoreDraw final : public kovolib::Object {
public:
    static constexpr int32_t kDigits = 8;

    ScoreDraw() : Object(kKindWidget, kUpdateKeyWidget, kDrawKeyWidget) {}

    // The score picture and its quad; the number fonts.
    static void LoadResources();
    static void ReleaseResources();

    // Shown score 0, at (-260, 250), its number at (-318, 236); post-pass flag.
    void Init() override;
    // Deletes the number.
    void OnRemove() override;
    void Update() override;
    void Draw() override;

    int32_t GetShownScore() const { return shown_; }
    const NumberFontParts* GetNumber() const { return number_; }

private:
    NumberFontParts* number_ = nullptr;  // owned, deleted in OnRemove
    int32_t shown_ = 0;
};

}  // namespace palvo::battle
