#pragma once
// One playing particle effect: the game's handle on one runtime instance made from a loaded effect file. Its
// owner places it by composing a transform and applying it, may tint it, fade it out or stop it; the effect
// player updates, draws and removes the listed ones using the group and flag word kept here. Made only by
// BMManager::CreateEffect and destroyed only by BMManager::DestroyEffect.
//
// EffectPlayer::Create hands out a BMEffectHandle, never the pointer: the player destroys listed effects once
// they finish, with their group and at every scene end, so an owner keeps the handle across frames and acts
// through it. A handle is checked against the effect's slot and serial on every use; once its effect is gone
// every operation is a no-op and IsFinished answers true, even when a newer effect took the same address.
#include <cstdint>

#include "effects/BMObject.h"
#include "effects/kit/Instance.h"
#include "effects/kit/KitTypes.h"
#include "effects/kit/VertexRing.h"
#include "engine/base/Math.h"

namespace platform {
class RenderDevice;
}

namespace kovolib {

class BMBinary;
class BMEffect;

class BMEffectHandle {
public:
    BMEffectHandle() = default;
    BMEffectHandle(const BMEffect* effect);  // NOLINT: implicit on purpose, handles replace raw pointers

    // The effect while it lives, else null (destroyed, or never set). Only for use within the call that asks:
    // keep the handle, never this pointer.
    BMEffect* Get() const;
    // True when the effect is gone or the runtime reports it finished: what owners wait for.
    bool IsFinished() const;
    explicit operator bool() const { return Get() != nullptr; }
    void Reset() { *this = BMEffectHandle(); }
    bool operator==(const BMEffectHandle&) const = default;

    // BMEffect's operations on the living effect; nothing at all once it is gone.
    void Translate(const Vec3& position) const;
    void Scale(const Vec3& factors) const;
    void RotateY(float angle) const;
    void RotateZ(float angle) const;
    void ApplyTransform() const;
    void SetColor(float r, float g, float b, float a) const;
    void Stop() const;
    void FadeOut(float step) const;
    void SetFlags(uint32_t bits) const;
    void ClearFlags(uint32_t bits) const;

private:
    uint32_t slot_ = 0;
    uint64_t serial_ = 0;  // 0: empty; numbers are never given out twice
};

class BMEffect final : public BMObject {
public:
    BMEffect();
    ~BMEffect() override;

    // An instance of the file's prepared effect from the runtime's factory; keeps the name. False when the
    // runtime makes no instance.
    bool Initialize(const BMBinary* file, effects::kit::NameView name);

    // pending := pending x M: the operation called first acts first on the effect.
    void Translate(const Vec3& position);
    void Scale(const Vec3& factors);
    void RotateY(float angle);
    void RotateZ(float angle);
    // The instance's root matrix := pending; pending := identity.
    void ApplyTransform();
    void SetColor(float r, float g, float b, float a);
    // The instance emits no more and runs out; IsFinished turns true when it has.
    void Stop();
    // From the next update on, the alpha drops by step per update (in white) and the effect stops at 0.
    void FadeOut(float step);
    // The fade's step (counted in updates, whatever the delta), then the runtime's update.
    void Update(float delta);
    // Lock, vertex pass, unlock, render pass. Reached through BMManager::DrawEffect.
    void Draw(effects::kit::VertexRing& ring, const effects::kit::DrawInfo& info);
    bool IsFinished() const;
    void OnLostDevice();
    void OnResetDevice(platform::RenderDevice* device);
    // True when the effect has no runtime instance.
    bool IsBmEffectEmpty() const { return instance_ == nullptr; }

    const effects::kit::Name& GetName() const { return name_; }
    void SetGroup(uint32_t group) { group_ = group; }
    uint32_t GetGroup() const { return group_; }
    void SetFlagWord(uint32_t flags) { flags_ = flags; }
    uint32_t GetFlags() const { return flags_; }
    void SetFlags(uint32_t bits) { flags_ |= bits; }
    void ClearFlags(uint32_t bits) { flags_ &= ~bits; }

    // Inspection (tests, diagnostics).
    effects::kit::Instance* instance() const { return instance_; }
    const Matrix& pendingTransform() const { return pending_; }
    float fadeLevel() const { return fadeLevel_; }
    float fadeStep() const { return fadeStep_; }

private:
    friend class BMEffectHandle;
    effects::kit::Instance* instance_ = nullptr;
    Matrix pending_ = Matrix::Identity();
    float timeFactor_ = 1.0f;
    effects::kit::Name name_;
    uint32_t group_ = 0;
    uint32_t flags_ = 0;
    float fadeLevel_ = 0.0f;
    float fadeStep_ = 0.0f;
    uint32_t slot_ = 0;
    uint64_t serial_ = 0;
};

}  // namespace kovolib
