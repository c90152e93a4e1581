#pragma once
// EventField: what the event commands do to the running field: its non-player characters, its player, its
// camera, its telop picture and its shop. The field scene registers one with EventState::SetField when it
// starts and clears it (SetField(nullptr)) when it releases its objects, so the interpreter never reaches a
// field object that has gone. Events that run with no field registered (the title's events) skip the commands
// that need one, with a log line. Main thread only.
#include <cstdint>
#include <string>

#include "engine/base/Math.h"

namespace palvo {

class EventField {
public:
    virtual ~EventField() = default;

    // The non-player character (kind id, area) of the NPC list; a character not in that area: nothing.
    virtual void ShowNpc(int32_t id, int32_t area) = 0;
    virtual void HideNpc(int32_t id, int32_t area) = 0;
    virtual void TurnNpc(int32_t id, int32_t area, bool left) = 0;
    // Its looping motion (0 idle, 3 battle idle, 4 down, 5 attack).
    virtual void SetNpcMotion(int32_t id, int32_t area, int32_t motion) = 0;
    // False, position untouched, when the character has no live unit in the area.
    virtual bool GetNpcPosition(int32_t id, int32_t area, kovolib::Vec3* position) const = 0;

    // The field player: facing, motion (0 idle, 16 battle idle, 17 down) and position.
    virtual void TurnPlayer(bool left) = 0;
    virtual void SetPlayerMotion(int32_t motion) = 0;
    virtual kovolib::Vec3 GetPlayerPosition() const = 0;

    // The field camera: its eye, a straight move to a point (frames >= 1), a shake (frames >= 0).
    virtual kovolib::Vec3 GetCameraEye() const = 0;
    virtual void MoveCamera(const kovolib::Vec3& target, int32_t frames, bool resumeFollow) = 0;
    virtual void ShakeCamera(int32_t frames) = 0;

    // Shows the telop picture; false when none could be made (one is still on screen).
    virtual bool ShowTelop(const std::string& picture) = 0;
    // Opens the shop with goods list `list`; the field stops stepping the interpreter until it closes.
    virtual void OpenShop(int32_t list) = 0;
};

}  // namespace palvo
