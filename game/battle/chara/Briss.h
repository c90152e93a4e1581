#pragma once
// Briss (CHARA_ID 30), a named enemy of the shot motion: a laser at one member, shown first by its warning effect
// and held for 90 frames, or four rings of 37 spinning shots. Outside the party's spell cards it fades out when
// attacked, yet stays in the hit tests: melee blows pass through it, and the first party shot that touches it
// brings it back (and hurts it). Nocta and Zira hide behind it while it is among the enemies. Pool of one,
// reserved by the enemy spawner. Main thread only.
#include <cstdint>

#include "effects/BMEffect.h"
#include "engine/scene/Object.h"
#include "game/battle/chara/NamedEnemy.h"
#include "game/battle/chara/BrissShot1Laser.h"

namespace palvo::battle {

class Briss final : public NamedEnemy {
public:
    static constexpr int32_t kRingShots = 37;
    static constexpr int32_t kLaserFrames = 90;

    Briss();

    // The battle motions of CHARA_ID 30, the pool of one laser and of 200 ring shots; Release frees the motions.
    static void LoadResources();
    static void ReleaseResources();
    // An enemy slot holds a Briss (its record's CHARA_ID is 30).
    static bool IsAmongEnemies();

    // Faded out (above 1): any hit. Otherwise only a party shot (kind 64 or 524288) of a party member, which
    // reveals it first; anything else passes through.
    void OnHit(kovolib::Object* other) override;
    // Rows 0 to 2 the laser, 3 and 4 the rings, all on the shot motion.
    void BuildAttackTable() override;
    // Outside the party's spell cards it hides, but stays in the hit tests; then the base's guard.
    void BeginDefend() override;
    // Revealed when it had started to fade out; then the base's check.
    bool CheckAlive() override;
    void AttackBegin1() override;
    void AttackBegin2() override;
    // The laser: the warning effect on its effect event, the beam on its fire event, closed 90 frames later.
    void AttackUpdate1() override;
    // The rings: one on each fire event at its tick; cut once four are fired.
    void AttackUpdate2() override;
    void InitCharacter() override;

    int32_t shotsLeft() const { return shotsLeft_; }
    bool laserFinished() const { return laserFinished_; }
    BrissShot1Laser* laser() const { return laser_.Get(); }
    const kovolib::BMEffectHandle& warningEffect() const { return warningEffect_; }

private:
    // The warning effect turned toward the flat direction and moved to the point, when it exists.
    void PlaceWarning(const kovolib::Vec3& direction, const kovolib::Vec3& at);
    kovolib::Vec3 FlatDirection(const kovolib::Vec3& from) const;

    int32_t shotsLeft_ = 0;
    bool laserFinished_ = false;
    kovolib::ObjectHandle<BrissShot1Laser> laser_;
    kovolib::BMEffectHandle warningEffect_;
};

}  // namespace palvo::battle
