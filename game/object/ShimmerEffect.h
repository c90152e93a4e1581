#pragma once
// The heat haze round an enemy during its spell card. It draws nothing itself: it runs the renderer's shimmer
// screen effect and steers the shimmer pass (strength, turn, size, centre) as the haze grows, holds and fades.
// Pool: 1, reserved by the battle. Main thread.
#include <cstdint>

#include "engine/base/Math.h"
#include "engine/scene/Object.h"
#include "game/object/GameObjectKeys.h"

namespace palvo {

class ShimmerEffect : public kovolib::Object {
public:
    ShimmerEffect() : Object(kKindEffect, kUpdateKeyEffect, 0) {}

    // Every field 0, no offset.
    void Init() override;
    // Turns the haze; while growing scales it up to the target, then holds it (hold frames 0: until End), then
    // lets its strength fall; at 0 it ends the screen effect it started, hands the kinds of the kind mask back
    // to the ordinary draw and kills itself.
    void Update() override;

    // Asks the renderer for the shimmer (refused while another screen effect runs), sets the pass's strength
    // to param and its size to 0; the size grows by target / grow frames per update (at once for 0 frames).
    void Start(float param, float fadeStep, float angleStep, float targetScale, int32_t growFrames,
               int32_t holdFrames);
    void SetOffset(const kovolib::Vec3& offset) { offset_ = offset; }
    // Kinds whose post-pass bit is removed when the haze ends.
    void SetKindMask(uint32_t mask) { kindMask_ = mask; }
    void End() { ending_ = true; }

    bool IsEnding() const { return ending_; }
    float GetParam() const { return param_; }
    float GetAngle() const { return angle_; }
    float GetScale() const { return scale_; }
    // Whether the renderer accepted this haze's screen effect.
    bool OwnsScreenEffect() const { return ownsScreenEffect_; }

private:
    // The values handed to the shimmer pass, when the renderer has one.
    void PushToPass() const;

    uint32_t kindMask_ = 0;
    bool ending_ = false;
    int32_t holdFrames_ = 0;
    int32_t holdCounter_ = 0;
    float fadeStep_ = 0.0f;
    float angleStep_ = 0.0f;
    float scaleStep_ = 0.0f;
    float targetScale_ = 0.0f;
    kovolib::Vec3 offset_;
    // The pass's values, kept here so the haze runs the same with or without the pass.
    float param_ = 0.0f;
    float angle_ = 0.0f;
    float scale_ = 0.0f;
    bool ownsScreenEffect_ = false;
    kovolib::ObjectHandle<kovolib::Object> owner_;
};

}  // namespace palvo
