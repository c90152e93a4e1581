#pragma once
// A floating damage or heal number over a unit (its owner), rising for 31 updates. The number is a NumberFont
// object of its own in screen pixels. In the battle scene the first damage number of an attack (or a heal
// while no total shows) starts the running total. The camp menu uses it too: placed by hand and put into menu
// mode, where it rises in the menus' y-up space. Drawn by its NumberFont in the post pass.
#include <cstdint>

#include "engine/base/Math.h"
#include "engine/scene/Object.h"
#include "game/object/GameObjectKeys.h"

namespace palvo {
class NumberFont;
}

namespace palvo::battle {

class DamageDraw final : public kovolib::Object {
public:
    static constexpr int32_t kStyleDamage = 1;
    static constexpr int32_t kStyleHeal = 2;
    static constexpr float kNumberScale = 14.0f;

    DamageDraw() : Object(kKindDamageNumber, kUpdateKeyEffect, kDrawKeyWidget) {}

    // Its NumberFont (when that pool has room) in screen placement; at the owner's hit centre raised by 10 (the
    // origin without an owner); life 1, rise speed 5; post-pass flag.
    void Init() override;
    // Life - 0.033, speed x 0.95, the rise; both objects go once life reaches 0.
    void Update() override;

    // Right after Create. Damage: centred, style 1, and in the battle scene added to the running total (whose
    // display starts with the first damage of an attack). Heal: left-aligned, style 2, and in the battle scene
    // starting a total only while none shows.
    void ShowDamage(int32_t n);
    void ShowHeal(int32_t n);
    // Places the object and its digits (the camp menu).
    void SetPosition(const kovolib::Vec3& p);
    // Rises toward larger y (the menus' space) with the digits in the 2D interface placement.
    void SetMenuMode();

    float GetLife() const { return life_; }
    float GetSpeed() const { return speed_; }
    bool IsMenuMode() const { return menuMode_ != 0; }
    // Null when the NumberFont pool had no room or it has gone.
    NumberFont* GetNumber() const;

private:
    // In the battle scene: a total display when none shows and the total is 0; then n added unless only a
    // heal that found a total running.
    void FeedTotal(int32_t n, bool heal);
    void PlaceNumber();

    kovolib::ObjectHandle<NumberFont> number_;
    float life_ = 1.0f;
    float speed_ = 5.0f;
    int32_t menuMode_ = 0;
};

}  // namespace palvo::battle
