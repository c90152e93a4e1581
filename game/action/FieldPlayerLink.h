#pragma once
// What the field scene asks of its player unit: the controller places it, protects it after a battle and reads
// its motion when the scene is left; the field pushes it out of walls and tells it where it stands. The field
// player class implements this beside its object base; the field finds it on the object it is paired with.
#include <cstdint>

#include "engine/base/Math.h"
#include "engine/scene/Object.h"

namespace palvo::action {

class FieldPlayerLink {
public:
    virtual ~FieldPlayerLink() = default;

    virtual kovolib::Object* AsObject() = 0;
    // The control state, standing.
    virtual void Stand() = 0;
    // Standing still while an event runs.
    virtual void StartTalk() = 0;
    // No battle from touching a field enemy for that many frames.
    virtual void SetProtection(int32_t frames) = 0;
    virtual bool IsFalling() const = 0;
    // Touching ground while falling.
    virtual void Land() = 0;
    // The depth the shadow is drawn at (the top of the floor below).
    virtual void SetShadowDepth(float z) = 0;
    virtual float GetShadowDepth() const = 0;
    // The box tested against walls, zones and floors: left, top, right, bottom with y upwards.
    virtual kovolib::Rect GetFootBox() const = 0;
    // The height the unit is drawn at (the shadow's scale against a floor's top).
    virtual float GetDrawY() const = 0;
    virtual uint8_t GetFacingLeft() const = 0;
    virtual void SetFacingLeft(uint8_t facingLeft) = 0;
    // The CHARA_ID of the character touched this frame; 0 when none.
    virtual int32_t GetTalkTargetCharaId() const = 0;
    // The unit's status copied again from the party (after the camp menu).
    virtual void LoadStatus() = 0;
};

// A body the field pushes out of its solid walls (field enemies).
class FieldBodyLink {
public:
    virtual ~FieldBodyLink() = default;
    virtual kovolib::Rect GetBodyBox() const = 0;
};

}  // namespace palvo::action
