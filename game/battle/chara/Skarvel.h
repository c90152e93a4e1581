#pragma once
// Skarvel (CHARA_ID 10), the boss that fights through four bits circling it: every shot comes from them. Its
// turn is a radial burst, each bit firing straight out from Skarvel as it turns (rows 0..2), or a party burst,
// three bits at the party's slots and the fourth at the target (rows 3 and 4), both on the first shot motion. The
// attack lasts until 60 frames have passed since the motion last left a kind-2 frame, bit 0 has finished its
// burst and the motion has run out. It has no card: a spell phase that a lost life brings ends at once, so the
// battle goes on to its next life. The bits die with it.
//
// Pool of one, reserved by the enemy spawner. Main thread only.
#include <cstdint>

#include "engine/scene/Object.h"
#include "game/battle/enemy/Enemy.h"

namespace palvo::battle {

class SkarvelBit;

class Skarvel final : public Enemy {
public:
    static constexpr int32_t kBits = 4;
    static constexpr int32_t kCardEndPause = 1000;

    // The unit on the class's motions.
    Skarvel();

    // The battle motions of CHARA_ID 10 and the pool of its four bits; Release frees the motions.
    static void LoadResources();
    static void ReleaseResources();

    // The bits, then the unit's own kill.
    void Kill() override;
    // Rows 0..2 the radial burst, 3 and 4 the party burst, all on SHOT01.
    void BuildAttackTable() override;
    void AttackBegin1() override;
    void AttackBegin2() override;
    void AttackUpdate1() override;
    void AttackUpdate2() override;
    // No card: each ends the spell phase in its first frame (idle, pause 1000).
    void SpellStep1() override;
    void SpellStep2() override;
    void SpellStep3() override;
    // The four bits, a quarter turn apart.
    void InitCharacter() override;

    // Inspection (tests): bit i, null once gone.
    SkarvelBit* bit(int32_t i) const { return i >= 0 && i < kBits ? bits_[i].Get() : nullptr; }

private:
    // The attack's frame; radial picks the burst and the fire test (a radial burst fires on the events at their
    // tick, a party burst on every event shown).
    void RunAttack(bool radial);
    void EndEmptyCard();

    kovolib::ObjectHandle<SkarvelBit> bits_[kBits];
};

}  // namespace palvo::battle
