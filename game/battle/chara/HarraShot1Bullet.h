#pragma once
// Harra's thrown sickle (an enemy bullet: kind 1024, update key 600, draw key 3000): a large textured quad that
// flies out to a point, speeding up by 1% a frame, hovers there for 60 frames, then flies back to the centre of
// Harra's frame. It is not spent by a hit: after each hit it stays out of the hit tests for 10 frames, so it hits
// a member it overlaps every 10 frames. Its two images alternate every 5 frames.
//
// It has no screen, depth or age limit: Harra kills it once it has come back. A leg that passes its point
// without coming within 20 of it (a fast sickle can step over the window), or that lasts 240 frames, counts as
// arrived; a sickle whose thrower has left the battle goes at once. Both keep the enemy phase from waiting for
// ever on a sickle that never returns. The images and the quad are shared with the sweeping sickle. Main thread
// only.
#include <cstdint>

#include "game/object/BulletBase.h"

namespace palvo::battle {

class HarraShot1Bullet : public palvo::BulletBase {
public:
    static constexpr int32_t kPoolSize = 2;
    static constexpr int32_t kHoverFrames = 60;
    static constexpr int32_t kHitCoolDown = 10;
    static constexpr int32_t kLegFrames = 240;

    HarraShot1Bullet();
    // "data/character/harra/kama_000.bmp", "kama_001.bmp" and the 64 x 64 (half sizes) quad.
    static void LoadResources();
    static void ReleaseResources() {}

    // Radius 32, speed 8, the first image, party members as targets, hit effect 1, sound 21, no cool-down.
    void Init() override;
    // Age + 1, the state, the image cycle, the cool-down (back in the hit tests when it runs out).
    void Update() override;
    // The current image on the quad, with the depth test; its screen point becomes the hit centre.
    void Draw() override;
    // A party member struck: out of the hit tests for 10 frames; the sickle flies on.
    void OnHit(kovolib::Object* other) override;
    // Out: speeding toward the target point; within 20 of it (or past it) it hovers.
    void Fly() override;
    // Hover: still for 60 frames, then it turns back to Harra's centre at speed 10.
    void ExtraStateA() override;
    // Back: speeding toward that point.
    void ExtraStateB() override;
    // Back within 20 of Harra's centre (or past it, or out of time).
    virtual bool HasComeBack() const;

    int32_t GetTextureIndex() const { return textureIndex_; }
    int32_t GetHitCoolDown() const { return hitCoolDown_; }
    bool IsOut() const { return IsInState(&BulletBase::Fly); }
    bool IsHovering() const { return IsInState(&BulletBase::ExtraStateA); }
    bool IsFlyingBack() const { return IsInState(&BulletBase::ExtraStateB); }

protected:
    // One speeding step toward the target point; true on arriving (within 20, past it, or out of time).
    bool Approach();

    int32_t animation_ = 0;
    int32_t textureIndex_ = 0;
    int32_t hitCoolDown_ = 0;
    bool arrived_ = false;  // the leg back has reached Harra
};

}  // namespace palvo::battle
