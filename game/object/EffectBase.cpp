/*
 * Gives a textured quad a lifetime and a blend mode. Init sets the defaults, which the setters
 * then change, so a setter called before Init has its value overwritten. Update only decides when
 * the effect dies, and Draw builds the world matrix from the current fields and picks the blend
 * path.
 */
#include "game/object/EffectBase.h"

#include "engine/scene/ObjectConstants.h"
#include "platform/RenderDevice.h"

namespace palvo {

void EffectBase::Init() {
    owner_ = GetOwner();
    frameCount_ = 0;
    loops_ = 0;
    lifetime_ = kLiveUntilKilled;
    position_ = GetOwner() ? GetOwner()->GetPosition() : kovolib::Vec3();
    velocity_.Clear();
    angle_ = 0.0f;
    scale_ = kovolib::Vec3(1.0f, 1.0f, 1.0f);
    drawMode_ = kDrawAdditive;
    mirror_ = false;
    screen_ = false;
    frameTimer_ = 0;
    frameIndex_ = 0;
    texture_ = 0;
    model_ = 0;
    AddFlags(kovolib::kFlagPostPass);
}

void EffectBase::Update() {
    ++frameCount_;
    // A lifetime of 30 survives updates 1 to 30 and is killed on the 31st. Zero matches neither
    // branch, so such an effect stays until something else kills it.
    if (lifetime_ > 0 && frameCount_ > lifetime_) {
        Kill();
    } else if (lifetime_ == kLiveWithOwner) {
        // An owner that has left the scene is as dead as one carrying the dead bit.
        kovolib::Object* owner = Owner();
        if (!owner || (owner->GetFlags() & kovolib::kFlagDead)) Kill();
    }
}

void EffectBase::Draw() {
    using namespace platform;
    kovolib::TextureManager::Instance().SetTex(texture_);
    const kovolib::Matrix world = kovolib::MatrixMultiply(
        kovolib::MatrixMultiply(kovolib::MatrixScaling(mirror_ ? -scale_.x : scale_.x, scale_.y, scale_.z),
                                kovolib::MatrixRotationZ(angle_ * 0.017453292f)),
        kovolib::MatrixTranslation(position_.x, position_.y, position_.z));
    kovolib::RenderManager& renderer = kovolib::RenderManager::Instance();
    RenderDevice* device = renderer.GetDevice();
    if (drawMode_ == kDrawAdditive) {
        // Vertex alpha 0 with the standing inverse-source-alpha destination adds the image to what lies behind.
        if (device) {
            device->SetRenderState(RS::SrcBlend, Blend::One);
            // Alpha testing is off because these pixels carry alpha 0 and the test could discard
            // them. Both states are put back after the draw, since they belong to the device and
            // would otherwise carry over into whatever is drawn next.
            device->SetRenderState(RS::AlphaTestEnable, 0);
        }
        if (screen_) {
            renderer.SetWorldOrtho(world);
        } else {
            renderer.SetWorld3D(world);
        }
        renderer.DrawModelAlpha(model_, 0.0f);
        if (device) {
            device->SetRenderState(RS::SrcBlend, Blend::SrcAlpha);
            device->SetRenderState(RS::AlphaTestEnable, 1);
        }
    } else if (drawMode_ == kDrawAlpha) {
        renderer.SetWorld3D(world);
        renderer.DrawModelById(model_);
    }
}

}  // namespace palvo
