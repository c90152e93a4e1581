#pragma once
// The base of every shot: the battle shots and lasers of the party and the enemies and the field heroine's
// shot. A flat sprite drawn through the camera's orthographic projection, whose behaviour is a state (a pointer
// to one of its four state functions) that Update runs. It enters the collision list when it starts (key 800),
// and knows which effect and sound to play when it hits. Subclasses give the movement (Fly, ExtraStateA,
// ExtraStateB), the hit test and often their own Vanish. Main thread.
#include <cstdint>

#include "engine/base/Math.h"
#include "engine/base/StateFunction.h"
#include "engine/render/RenderManager.h"
#include "engine/render/TextureManager.h"
#include "engine/scene/Object.h"
#include "game/data/EffectId.h"

namespace palvo {

// The sound a shot plays when it hits, unless its subclass chooses another.
constexpr int32_t kDefaultShotHitSound = 5;

class BulletBase : public kovolib::Object {
public:
    BulletBase(uint32_t kind, uint32_t updateKey, uint32_t drawKey) : Object(kind, updateKey, drawKey) {}

    // At the owner's position with the hit centre off the field at (1000, 1000) until the first draw, every
    // field at its default, the owner's handle taken, not grazed, state Fly, listed for collisions with key
    // 800 and hit mask 0. Subclasses call it first, then set their model, image, hit radius, target kinds and
    // hit effect and sound.
    void Init() override;
    // Age + 1, then the state.
    void Update() override;
    // The image on the quad: world = scaling (x, y, y) x rotation about z (degrees) x translation, through the
    // orthographic camera; the hit centre becomes the screen point of the shot's origin.
    void Draw() override;
    // The base hits nothing.
    bool HitTest(kovolib::Object* other) override;
    // Out of the collision tests at once; the state becomes Vanish.
    void OnHit(kovolib::Object* other) override;

    // Effect 12 and no sound on a guarded hit; else the hit effect and the hit sound, at the shot's position.
    virtual void PlayHitEffect(bool guarded);
    // The subclass's movement; empty here.
    virtual void Fly() {}
    virtual void ExtraStateA() {}
    virtual void ExtraStateB() {}
    // Kills the shot.
    virtual void Vanish() { Kill(); }

    // The damage this shot deals to a defender of that defence: its shooter's damage formula with the shot's
    // damage multiplier (the shooter is the owner, or the owner's owner for a familiar's or a bit's shot). 0
    // when the shooter has left the battle since the shot was made. Battle shots only (the battle defines it).
    int32_t ComputeDamage(int32_t defence) const;
    // The owner as it was when the shot was made, while that creation is still in the scene; null once it has
    // left (its pool may have handed the same object out again) or when the shot had no owner.
    kovolib::Object* GetLiveOwner() const { return ownerHandle_.Get(); }
    // A dodging member counts each shot that grazes it once.
    bool IsGrazed() const { return grazed_; }
    void SetGrazed() { grazed_ = true; }
    // The spare flag: set by subclasses that test their hits themselves (the lasers); a unit hands such a shot
    // over to the shot's own HitTest.
    bool HasOwnHitTest() const { return spareFlag_ != 0; }

    void SetSpeed(float speed) { speed_ = speed; }
    void SetRotation(float degrees) { rotation_ = degrees; }
    void SetTarget(const kovolib::Vec3& target) { target_ = target; }
    void SetFacingLeft(bool left) { facingLeft_ = left ? 1 : 0; }
    // Stored as the velocity for the subclass's own movement, which reads them back; the base never reads it.
    void SetMotionParams(float a, float b, float c) { SetVelocity(a, b, c); }
    void SetScale(const kovolib::Vec3& scale) { scale_ = scale; }
    void SetDamageMultiplier(float m) { damageMultiplier_ = m; }
    void SetTargetKinds(uint32_t kinds) { targetKinds_ = kinds; }
    void SetHitEffect(EFFECT_ID id) { hitEffect_ = id; }
    void SetHitSound(int32_t id) { hitSound_ = id; }
    void SetHitRadius(float r) { hitRadius_ = r; }

    int32_t GetAge() const { return age_; }
    float GetSpeed() const { return speed_; }
    float GetRotation() const { return rotation_; }
    const kovolib::Vec3& GetScale() const { return scale_; }
    const kovolib::Vec3& GetTarget() const { return target_; }
    bool IsFacingLeft() const { return facingLeft_ != 0; }
    float GetDamageMultiplier() const { return damageMultiplier_; }
    uint32_t GetTargetKinds() const { return targetKinds_; }
    EFFECT_ID GetHitEffect() const { return hitEffect_; }
    int32_t GetHitSound() const { return hitSound_; }
    kovolib::MDL_ID GetModel() const { return model_; }
    kovolib::TEX_ID GetImage() const { return image_; }
    // The world matrix Draw uses (z scale = y scale, whatever scale z holds).
    kovolib::Matrix GetWorld() const;
    template <class D>
    bool IsInState(void (D::*state)()) const {
        return state_.Is(state);
    }

protected:
    template <class D>
    void SetState(void (D::*state)()) {
        state_.Set(state);
    }

    int32_t age_ = 0;
    int32_t spare1_ = 0;
    kovolib::MDL_ID model_ = 0;
    kovolib::TEX_ID image_ = 0;
    int32_t spare2_ = 0;  // subclasses count hits or phases here
    uint8_t facingLeft_ = 0;
    float speed_ = 0.0f;
    float rotation_ = 0.0f;  // degrees
    kovolib::Vec3 scale_{1.0f, 1.0f, 1.0f};
    void* sparePointer_ = nullptr;
    kovolib::Vec3 target_;
    uint8_t spareFlag_ = 0;
    float damageMultiplier_ = 1.0f;
    uint32_t targetKinds_ = 0;
    EFFECT_ID hitEffect_ = kEffectShotHit;
    int32_t hitSound_ = kDefaultShotHitSound;
    kovolib::StateFunction<BulletBase> state_;

private:
    kovolib::ObjectHandle<kovolib::Object> ownerHandle_;  // taken at Init
    bool grazed_ = false;
};

}  // namespace palvo
