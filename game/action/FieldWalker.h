#pragma once
// The small stand-in field player the scene uses until the full field player takes its place: it stands, runs
// left and right on the logical buttons with gravity and friction, lands on the field's floors and walks into
// its zones (decide enters a zone that asks for it). No attacks, jumps, talks or treasure.
#include <cstdint>

#include "engine/render/RenderManager.h"
#include "engine/render/TextureManager.h"
#include "engine/scene/Object.h"
#include "game/action/FieldPlayerLink.h"
#include "game/object/GameObjectKeys.h"

namespace palvo::action {

class FieldWalker final : public kovolib::Object, public FieldPlayerLink {
public:
    static constexpr float kGravity = 0.9f;
    static constexpr float kFriction = 0.15f;
    static constexpr float kRunStep = 1.0f;
    static constexpr float kRunLimit = 5.0f;
    static constexpr float kFallLimit = -8.0f;

    FieldWalker() : Object(kKindPlayerUnit, kUpdateKeyPlayerUnit, kDrawKeyPlayerUnit) {}

    // The figure's picture and quad.
    static void LoadResources();
    static void ReleaseResources() {}

    // At the origin, standing still, listed for collisions with the field (key 100).
    void Init() override;
    // Gravity and friction, the buttons, the move; the screen point of its middle.
    void Update() override;
    void Draw() override;
    // The field decides: walls, floors and zones.
    bool HitTest(kovolib::Object* other) override;

    kovolib::Object* AsObject() override { return this; }
    void Stand() override { falling_ = false; }
    void StartTalk() override { velocity_.x = 0.0f; }
    void SetProtection(int32_t frames) override { protectFrames_ = frames > 0 ? frames : 0; }
    bool IsFalling() const override { return falling_; }
    void Land() override { falling_ = false; }
    void SetShadowDepth(float z) override { shadowDepth_ = z; }
    float GetShadowDepth() const override { return shadowDepth_; }
    // 30 wide and 80 high, standing on the position.
    kovolib::Rect GetFootBox() const override {
        return {position_.x - 15.0f, position_.y + 80.0f, position_.x + 15.0f, position_.y};
    }
    float GetDrawY() const override { return position_.y; }
    uint8_t GetFacingLeft() const override { return facingLeft_; }
    void SetFacingLeft(uint8_t facingLeft) override { facingLeft_ = facingLeft; }
    int32_t GetTalkTargetCharaId() const override { return 0; }
    void LoadStatus() override {}

    int32_t protectFrames() const { return protectFrames_; }

private:
    bool falling_ = false;
    uint8_t facingLeft_ = 0;
    int32_t protectFrames_ = 0;
    float shadowDepth_ = 0.0f;
};

}  // namespace palvo::action
