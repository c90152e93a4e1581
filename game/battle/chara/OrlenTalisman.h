#pragma once
// What Orlen's three talismans share: a party shot (kind 64, update key 200, draw key 4000) of the class's texture
// and quad, drawn with a trail of three earlier places behind it. The trail keeps the shot's place and spin of
// 2, 4 and 6 frames ago: every entry starts at the shot (the first two frames show nothing different), and on
// every even age the entries move one back and the newest becomes the current place. The trail is drawn oldest
// first, each copy more transparent, in the reddish trail colour; then the shot; then its screen point becomes
// the 2D hit centre. A subclass gives the flight, the sizes and turns of the copies and of the shot. Main thread.
#include <cstdint>

#include "engine/base/Math.h"
#include "game/object/BulletBase.h"

namespace palvo::battle {

class OrlenTalisman : public palvo::BulletBase {
public:
    static constexpr int32_t kTrailLength = 3;
    static constexpr uint32_t kTrailColor = 0x804040;

    OrlenTalisman();

    // The trail, the shot, the hit centre, then the trail's shift on even ages.
    void Draw() override;

    // The world transform of trail copy i (0 the newest) and of the shot, and the vertex colour of copy i: what
    // Draw puts on screen (tests read them).
    kovolib::Matrix TrailWorld(int32_t i) const;
    virtual kovolib::Matrix ShotWorld() const;
    static uint32_t TrailColor(int32_t i);
    const kovolib::Vec3& GetTrailPosition(int32_t i) const { return trailPositions_[i]; }
    float GetTrailAngle(int32_t i) const { return trailAngles_[i]; }

protected:
    // Scale and turn about z (radians) of trail copy i.
    virtual kovolib::Vec3 TrailScale(int32_t i) const = 0;
    virtual float TrailTurn(int32_t i) const;
    // The trail is added onto the picture (the straight talisman) rather than blended.
    virtual bool AdditiveTrail() const { return false; }
    // The shared start of the three: the base's, then radius 16, the speed, enemies as targets, hit effect 1,
    // hit sound 10, and the class's texture and quad.
    void InitTalisman(float speed, kovolib::TEX_ID image, kovolib::MDL_ID model);
    // Spin by 8 degrees per unit of speed (back to 0 past 360), speed x 1.05 up to 10, the velocity made a
    // direction; then the subclass turns it; then velocity x speed and the move; gone beyond the square +-500.
    void SpinAndSpeedUp();
    void MoveAndLeaveSquare();

    kovolib::Vec3 trailPositions_[kTrailLength];  // index 0 the newest
    float trailAngles_[kTrailLength] = {};        // degrees
};

}  // namespace palvo::battle
