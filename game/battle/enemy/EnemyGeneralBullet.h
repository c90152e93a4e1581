#pragma once
// The common shot of the enemies: every shot of the general enemy and the plain shots of several named enemies.
// Drawn as a particle effect of one of four looks chosen by kind, it flies straight at a fixed speed, may turn
// once toward a stored point after a delay, and disappears when it leaves the screen, after 120 frames, or when
// it hits a party member (the knife-like kind 1 flies on). The member it hits computes the damage from the
// shot's owner and the shot's damage multiplier.
#include <cstdint>

#include "effects/BMEffect.h"
#include "engine/base/Math.h"
#include "engine/scene/Object.h"
#include "game/object/BulletBase.h"
#include "game/object/GameObjectKeys.h"

namespace palvo::battle {

class EnemyGeneralBullet final : public palvo::BulletBase {
public:
    static constexpr int32_t kKinds = 4;
    // The shots of a battle, reserved with the controller's resources (the class table's shared-shot hook).
    static constexpr uint32_t kPoolSize = 300;

    // BulletBase (1024, 600, 3000).
    EnemyGeneralBullet();
    // Preloads the four shot effects.
    static void LoadResources();
    static void ReleaseResources() {}
    // Reserves the pool of kPoolSize.
    static void ReservePool();
    // A shot of the owner's: made, given its kind (SetKind), placed at the point and sent with the velocity.
    // Null when the pool is full.
    static EnemyGeneralBullet* Launch(kovolib::Object* owner, int32_t kind, const kovolib::Vec3& at,
                                      const kovolib::Vec3& velocity);

    // BulletBase Init, then raised by the owner's hit radius; radius 5, speed 1, no aim delay, kind 0, target
    // kind 16, hit effect 4, hit sound 7, hit centre (100, 100) so the first off-screen test keeps it. Out of
    // the hit tests until its first Draw has projected it.
    void Init() override;
    // Destroys its own effect.
    void OnRemove() override;
    // BulletBase update, then its effect's update.
    void Update() override;
    void Draw() override;
    // Tested no more; vanishes unless kind 1.
    void OnHit(kovolib::Object* other) override;
    // Speed factor, orientation, homing turn, end of life.
    void Fly() override;

    // Exactly once, right after Create: kinds 0..3 set look, hit set and radius and make the effect. Any other
    // kind, or an effect that cannot be made, kills the shot (logged); a second call destroys the first effect.
    void SetKind(int32_t kind);
    void SetColor(float r, float g, float b, float a);
    // Turns toward the BulletBase target after that many frames (0: never).
    void SetAimDelay(int32_t frames);

    int32_t GetBulletKind() const { return kind_; }
    // Inspection (tests).
    int32_t aimDelay() const { return aimDelay_; }
    const kovolib::BMEffect* effect() const { return effect_; }

private:
    int32_t kind_ = 0;
    int32_t aimDelay_ = 0;
    kovolib::BMEffect* effect_ = nullptr;  // unmanaged, owned: destroyed in OnRemove
};

}  // namespace palvo::battle
