#pragma once
// The base of the beam shots of both sides: a beam that grows from its muzzle one segment per frame in a fixed
// direction until it is far off the field (or reaches its segment limit), holds, and fades out when its owner
// closes it. It hits a unit whose body overlaps one of its segments on screen, a limited number of times with a
// pause between hits. Party lasers are constructed as (64, 200, 4000), enemy lasers as (1024, 600, 4000); a
// concrete laser's Init calls this Init first, then sets its sizes and hit data, and its Draw replaces this one.
#include <cstdint>

#include "engine/base/Math.h"
#include "engine/scene/Object.h"
#include "game/object/BulletBase.h"

namespace palvo::battle {

// One piece of a beam.
struct BeamSegment {
    kovolib::Vec3 position;
    float yaw = 0.0f;    // radians: the angle of (vz, -vx) of the beam's direction
    float roll = 0.0f;   // radians: the angle of (vx, vy)
    float alpha = 1.0f;
    kovolib::Rect rect;  // the piece's box on screen, for hit tests
};

class BulletLaser : public palvo::BulletBase {
public:
    // A beam that never reaches |x| 1500 (speed 0, a beam along y or z) holds at this many segments.
    static constexpr int32_t kMaxBeamSegments = 256;

    BulletLaser(uint32_t kind, uint32_t updateKey, uint32_t drawKey);

    // BulletBase Init, no segments, the own-hit-test flag set.
    void Init() override;
    // Age + 1, the state, then every segment's screen box.
    void Update() override;
    void Draw() override;
    // A segment over the other's body (of the target kinds) starts the hit pause.
    bool HitTest(kovolib::Object* other) override;
    // The laser stays.
    void OnHit(kovolib::Object* other) override { (void)other; }
    // At the hit segment: effect 12 and no sound when guarded, else the hit effect and sound.
    void PlayHitEffect(bool guarded) override;
    // Grow, hold, fade out.
    void Fly() override;
    void ExtraStateA() override;
    void ExtraStateB() override;

    // Normalises the velocity (a zero one stays zero) and appends the root segment at the position.
    void AddSegment();
    // Fades out from now on and is tested no more.
    void Close();

    int32_t GetSegmentCount() const { return segmentCount_; }
    const BeamSegment& GetSegment(int32_t i) const { return segments_[i]; }
    int32_t GetHitsLeft() const { return hitsLeft_; }

protected:
    // The characters' beam: 40 wide and 20 high, growing 40 a frame (twice the half length: the segments meet end
    // to end), hit effect 6 and sound 7, five hits ten frames apart, against the kinds given.
    void SetCharacterBeam(uint32_t targetKinds);
    // The pause after a hit: when it has run out one hit is spent, and the laser may hit again while any are
    // left (else it is tested no more).
    void StepHitPause();
    // The segment's box on screen, from its two corners.
    void UpdateSegmentRect(BeamSegment& s) const;

    int32_t hitInterval_ = 10;
    int32_t hitCountdown_ = 0;
    int32_t hitsLeft_ = 5;
    BeamSegment hitSegment_;     // the segment of the last hit
    kovolib::Vec2 halfSize_;     // half width and half height of the beam's cross-section
    BeamSegment segments_[kMaxBeamSegments];
    int32_t segmentCount_ = 0;
};

}  // namespace palvo::battle
