#pragma once
// A party shot (kind 64, update key 200, draw key 4000) of one texture and quad, drawn with a trail of three
// earlier places behind it: Orlen's talismans and Quilla's knives. The trail keeps the shot's place and turn of 2,
// 4 and 6 frames ago: every entry starts at the shot (the first two frames show nothing different), and on every
// even age the entries move one back and the newest becomes the current place. The trail is drawn oldest first,
// each copy in its own colour, a little behind the shot; then the shot; then its screen point becomes the 2D hit
// centre. A subclass gives the flight, the sizes, turns and colours of the copies, and the shot's transform.
// Main thread.
#include <cstdint>

#include "engine/base/Math.h"
#include "game/object/BulletBase.h"

namespace palvo::battle {

class TrailShot : public palvo::BulletBase {
public:
    static constexpr int32_t kTrailLength = 3;

    TrailShot();

    // The trail, the shot, the hit centre, then the trail's shift on even ages.
    void Draw() override;

    // The world transform of trail copy i (0 the newest) and of the shot: what Draw puts on screen.
    kovolib::Matrix TrailWorld(int32_t i) const;
    virtual kovolib::Matrix ShotWorld() const = 0;
    const kovolib::Vec3& GetTrailPosition(int32_t i) const { return trailPositions_[i]; }
    float GetTrailAngle(int32_t i) const { return trailAngles_[i]; }

protected:
    // Scale, turn about z (radians) and vertex colour of trail copy i.
    virtual kovolib::Vec3 TrailScale(int32_t i) const = 0;
    virtual float TrailTurn(int32_t i) const = 0;
    virtual uint32_t TrailColour(int32_t i) const = 0;
    // The trail is added onto the picture rather than blended.
    virtual bool AdditiveTrail() const { return false; }
    // Every trail entry at the shot, with no turn.
    void ResetTrail();

    kovolib::Vec3 trailPositions_[kTrailLength];  // index 0 the newest
    float trailAngles_[kTrailLength] = {};        // the shot's rotation field as it was
};

}  // namespace palvo::battle
