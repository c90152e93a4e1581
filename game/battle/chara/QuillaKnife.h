#pragma once
// What Quilla's two knives share: a trail shot of the knife picture (a 20 x 10 quad) turned by its draw rotation
// read in radians, with a bluish added trail twice as long as the knife. A knife that hits leaves the hit tests
// but not the field: it flies on (the subclass's flight) until the square +-500. Its hit effect is turned along
// the knife. Main thread only.
#include <cstdint>

#include "engine/base/Math.h"
#include "game/battle/chara/TrailShot.h"

namespace palvo::battle {

class QuillaKnife : public TrailShot {
public:
    static constexpr uint32_t kTrailColor = 0xC8C8FF;

    // The knife's picture and quad (shared by both knives).
    static void LoadKnifeResources();

    // Scale, then the turn (radians), then the knife's place.
    kovolib::Matrix ShotWorld() const override;
    // A guarded hit shows effect 12; any other the knife's hit effect turned about z by its rotation + pi, and
    // its hit sound.
    void PlayHitEffect(bool guarded) override;
    // The vertex colour of copy i: alpha (0.6 - 0.2 i) of 255, truncated, in the trail colour.
    static uint32_t TrailColor(int32_t i);

protected:
    kovolib::Vec3 TrailScale(int32_t i) const override;
    float TrailTurn(int32_t i) const override { (void)i; return rotation_; }
    uint32_t TrailColour(int32_t i) const override { return TrailColor(i); }
    bool AdditiveTrail() const override { return true; }
    // The base's start, raised by the owner's hit radius; radius 16, the speed, enemies as targets, hit effect 3,
    // hit sound 21, the picture.
    void InitKnife(float speed);
};

}  // namespace palvo::battle
