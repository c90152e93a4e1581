/*
 * Moves a simple player figure by buttons, gravity and friction, and draws it as one textured
 * quad. Each Update changes the velocity, adds it to the position and then projects the hit centre
 * from the new place. Collisions are left to the field object, which reports back through the link
 * methods such as Land. Picture and quad are shared by all walkers and must be loaded before
 * drawing.
 */
#include "game/action/FieldWalker.h"

#include "engine/scene/CollisionList.h"
#include "game/Buttons.h"
#include "game/widget/WidgetDraw.h"
#include "platform/RenderDevice.h"

namespace palvo::action {
namespace {

struct WalkerResources {
    kovolib::TEX_ID figure = kovolib::kFailedTexture;
    kovolib::MDL_ID quad = kovolib::kNoModel;
};

WalkerResources& Resources() {
    static WalkerResources resources;
    return resources;
}

}  // namespace

void FieldWalker::LoadResources() {
    WalkerResources& r = Resources();
    r.figure = kovolib::TextureManager::Instance().Load("data/character/orlen/stand_orlen_00.bmp");
    // Standing on its lower edge, 64 units wide and 96 high.
    r.quad = kovolib::RenderManager::Instance().CreateModel2DBottom(32.0f, 48.0f, 0.0f, 1.0f, 0.0f, 1.0f);
}

void FieldWalker::Init() {
    position_.Clear();
    velocity_.Clear();
    hitCentre_.Set(1000.0f, 1000.0f);
    hitRadius_ = 32.0f;
    falling_ = false;
    facingLeft_ = 0;
    protectFrames_ = 0;
    shadowDepth_ = 0.0f;
    SetCollisionParams(kKindField, kCollisionKeyPlayer);
    kovolib::CollisionList::Instance().Add(this);
}

void FieldWalker::Update() {
    velocity_.y -= kGravity;
    // Friction comes before the push: from rest the speed goes 1, 1.85, 2.57 and would near 6.67,
    // so the limit of 5 is what stops it. With both buttons or neither held, friction alone acts.
    velocity_.x -= velocity_.x * kFriction;
    const bool left = ButtonHeld(kButtonLeft);
    const bool right = ButtonHeld(kButtonRight);
    if (right && !left) {
        velocity_.x += kRunStep;
        if (velocity_.x > kRunLimit) velocity_.x = kRunLimit;
        facingLeft_ = 0;
    } else if (left && !right) {
        velocity_.x -= kRunStep;
        if (velocity_.x < -kRunLimit) velocity_.x = -kRunLimit;
        facingLeft_ = 1;
    }
    if (velocity_.y <= kFallLimit) velocity_.y = kFallLimit;
    // Gravity alone takes a resting figure to -0.9 and then -1.8, so one frame of it does not
    // count as falling.
    if (velocity_.y < -1.0f) falling_ = true;
    position_ += velocity_;
    if (protectFrames_ > 0) --protectFrames_;
    // 40 is half the foot box's height, which puts the point at the middle of the body.
    const kovolib::Vec2 screen = kovolib::RenderManager::Instance().ProjectPerspective(
        kovolib::MatrixTranslation(position_.x, position_.y, position_.z), kovolib::Vec3(0.0f, 40.0f, 0.0f));
    hitCentre_ = screen;
}

bool FieldWalker::HitTest(kovolib::Object* other) {
    return other && other->GetKind() == kKindField && other->HitTest(this);
}

void FieldWalker::Draw() {
    kovolib::RenderManager& renderer = kovolib::RenderManager::Instance();
    platform::RenderDevice* device = renderer.GetDevice();
    if (!device) return;
    const WalkerResources& r = Resources();
    device->SetRenderState(platform::RS::ZEnable, 1);
    const float turn = facingLeft_ ? 0.0f : 3.14159265f;
    renderer.SetWorld3D(kovolib::MatrixMultiply(kovolib::MatrixRotationY(turn),
                                                kovolib::MatrixTranslation(position_.x, position_.y, position_.z)));
    SetWidgetTexture(r.figure);
    renderer.DrawModelById(r.quad);
    device->SetRenderState(platform::RS::ZEnable, 0);
}

}  // namespace palvo::action
