#pragma once
// The running damage total of an attack. At most one at a time: the first damage number of an attack (or a heal
// while none is shown) creates it and links it in BattleState. It pulses when the total rises, and goes 20
// frames after the attack phase ends, resetting the total. During a spell card it shows only once the card has
// added damage. Drawn in the post pass.
#include <cstdint>

#include "engine/scene/Object.h"
#include "game/object/GameObjectKeys.h"

namespace palvo {
class NumberFontParts;
}

namespace palvo::battle {

class TotalDamageDraw final : public kovolib::Object {
public:
    static constexpr float kScale = 25.0f;
    static constexpr float kPulseScale = 30.0f;
    // The battle's pool. One is shown at a time, but a killed one keeps its place until the next update pass
    // removes it: the second place lets a number in the frame the last total went (it faded, or the enemy phase
    // ended it) start the new total at once, instead of adding to a total no display shows.
    static constexpr int32_t kPoolCapacity = 2;

    TotalDamageDraw() : Object(kKindDamageNumber, kUpdateKeyEffect, kDrawKeyWidget) {}

    // The TotalDamage picture and its quad; the number fonts.
    static void LoadResources();
    static void ReleaseResources();

    // Last total 0, no spell flag, life 1, at (-13, 180), its number at (-20, 125); post-pass flag.
    void Init() override;
    // Deletes the number.
    void OnRemove() override;
    // Follows the total (the number centred, pulsing when it rises); outside the attack phase it fades (life -
    // 0.05) and kills itself at 0.
    void Update() override;
    // During a spell card only once the card has added to the total; the picture and the number.
    void Draw() override;
    // The running total := 0 and BattleState's link cleared (when it is this one), then the object's kill.
    void Kill() override;

    int32_t GetLastTotal() const { return lastTotal_; }
    float GetScale() const { return scale_; }
    float GetLife() const { return life_; }
    // A spell card has added damage to the total shown.
    bool GetSpellFlag() const { return spellFlag_ != 0; }
    const NumberFontParts* GetNumber() const { return number_; }

private:
    NumberFontParts* number_ = nullptr;  // owned, deleted in OnRemove
    int32_t lastTotal_ = 0;
    uint8_t spellFlag_ = 0;
    float life_ = 1.0f;
    float scale_ = kScale;
};

}  // namespace palvo::battle
