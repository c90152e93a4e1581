#pragma once
// What Orlen's three talismans share: a trail shot (TrailShot) of the class's texture and quad whose trail copies
// fade in the reddish trail colour and turn as the shot did (its rotation field in degrees, unless a subclass
// says otherwise). A subclass gives the flight, the sizes of the copies and the shot's transform. Main thread.
#include <cstdint>

#include "engine/base/Math.h"
#include "game/battle/chara/TrailShot.h"

namespace palvo::battle {

class OrlenTalisman : public TrailShot {
public:
    static constexpr uint32_t kTrailColor = 0x804040;

    // Unit scale, turned by the rotation field in degrees, at the shot.
    kovolib::Matrix ShotWorld() const override;
    // The vertex colour of copy i: alpha (0.7 - 0.2 i) of 255, truncated, in the trail colour.
    static uint32_t TrailColor(int32_t i);

protected:
    float TrailTurn(int32_t i) const override;
    uint32_t TrailColour(int32_t i) const override { return TrailColor(i); }
    // The shared start of the three: the base's, then radius 16, the speed, enemies as targets, hit effect 1,
    // hit sound 10, and the class's texture and quad.
    void InitTalisman(float speed, kovolib::TEX_ID image, kovolib::MDL_ID model);
    // Spin by 8 degrees per unit of speed (back to 0 past 360), speed x 1.05 up to 10, the velocity made a
    // direction; then the subclass turns it; then velocity x speed and the move; gone beyond the square +-500.
    void SpinAndSpeedUp();
    void MoveAndLeaveSquare();
};

}  // namespace palvo::battle
