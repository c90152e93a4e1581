#pragma once
// The notice of the spell-card bonus after an enemy's spell card has been dodged. Its Init pays the bonus into
// the score; it shows "SpellCard Bonus <b> point Get!!" (or "No SpellCard Bonus..." for none) in large italics
// for 180 updates. Created by the controller; drawn in the post pass.
#include <cstdint>
#include <string>

#include "engine/scene/Object.h"
#include "game/object/GameObjectKeys.h"

namespace palvo::battle {

class SpellBonus final : public kovolib::Object {
public:
    static constexpr int32_t kShowUpdates = 180;

    SpellBonus() : Object(kKindWidget, kUpdateKeyEffect, kDrawKeyWidget) {}

    // The class's text (the scene's end releases it with every other text).
    static void LoadResources();
    static void ReleaseResources();

    // The battle's spell bonus into the score; the text in italics of height 50; at (-200, 160); counter 0;
    // post-pass flag.
    void Init() override;
    // Kills itself at its 180th update.
    void Update() override;
    // The text at the position.
    void Draw() override;

    // The bonus paid (0: "No SpellCard Bonus...").
    int32_t GetBonus() const { return bonus_; }
    int32_t GetFrameCounter() const { return frameCounter_; }
    // The notice for a bonus.
    static std::string Text(int32_t bonus);

private:
    int32_t frameCounter_ = 0;
    int32_t bonus_ = 0;
};

}  // namespace palvo::battle
