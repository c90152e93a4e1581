/*
 * Runs one haze from growth through hold to fade. The stage is not stored: each update reads it
 * from ending_, from scale_ against targetScale_ and from the hold counter. Init has to run before
 * Start, which leaves the angle, the counter, the offset and ending_ as they are.
 */
#include "game/object/ShimmerEffect.h"

#include "engine/render/RenderManager.h"
#include "engine/render/passes/ShimmerPass.h"
#include "engine/scene/ObjectConstants.h"
#include "engine/scene/ObjectManager.h"

namespace palvo {

void ShimmerEffect::Init() {
    owner_ = GetOwner();
    kindMask_ = 0;
    ending_ = false;
    holdFrames_ = holdCounter_ = 0;
    fadeStep_ = angleStep_ = scaleStep_ = targetScale_ = 0.0f;
    offset_ = kovolib::Vec3();
    param_ = angle_ = scale_ = 0.0f;
    ownsScreenEffect_ = false;
}

void ShimmerEffect::Start(float param, float fadeStep, float angleStep, float targetScale, int32_t growFrames,
                          int32_t holdFrames) {
    ownsScreenEffect_ = kovolib::RenderManager::Instance().SetScreenEffect(kovolib::kScreenEffectShimmer);
    param_ = param;
    fadeStep_ = fadeStep;
    angleStep_ = angleStep;
    holdFrames_ = holdFrames;
    targetScale_ = targetScale;
    scaleStep_ = targetScale;
    scale_ = 0.0f;
    // A target of 2 over 4 frames gives 0.5 per update; with 0 frames the step stays the whole
    // target, reached at the first update.
    if (growFrames > 0) scaleStep_ = targetScale / static_cast<float>(growFrames);
    PushToPass();
}

void ShimmerEffect::PushToPass() const {
    kovolib::ShimmerPass* pass = kovolib::RenderManager::Instance().GetShimmerPass();
    if (!pass) return;
    pass->SetParam(param_);
    pass->SetAngle(angle_);
    pass->SetScale(scale_);
    pass->SetCenter(position_);
}

void ShimmerEffect::Update() {
    // A dead owner is forgotten: the haze keeps its last centre.
    if (owner_ && !owner_.IsAlive()) owner_.Reset();
    angle_ += angleStep_;
    if (angle_ >= 6.2831853f) angle_ = 0.0f;
    // Tested before growth and hold, so End cuts either short. The strength is checked before it
    // is lowered: from 1 with a step of 0.5, two updates lower it and the third ends the haze.
    if (ending_) {
        if (param_ <= 0.0f) {
            // Only the haze's own screen effect is ended: a fade's blur or mosaic running now stays.
            kovolib::RenderManager& renderer = kovolib::RenderManager::Instance();
            // The pending bit is masked out so that a shimmer still waiting to begin is recognised
            // too.
            if (ownsScreenEffect_ && (renderer.GetScreenEffect() & ~kovolib::kScreenEffectPending) ==
                                         kovolib::kScreenEffectShimmer)
                renderer.SetScreenEffect(kovolib::kScreenEffectNone);
            ownsScreenEffect_ = false;
            kovolib::ObjectManager::Instance().RemoveFlagsByKind(kindMask_, kovolib::kFlagPostPass, false);
            Kill();
            return;
        }
        param_ -= fadeStep_;
    } else if (scale_ < targetScale_) {
        scale_ += scaleStep_;
    } else if (holdFrames_ != 0 && ++holdCounter_ >= holdFrames_) {
        ending_ = true;
    }
    if (kovolib::Object* owner = owner_.Get()) position_ = owner->GetPosition() + offset_;
    PushToPass();
}

}  // namespace palvo
