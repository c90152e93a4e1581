#pragma once
// Ossia in battle (CHARA_ID 8), a pure Shooter. Her steps fire three kinds of shots: a scattered stream of
// accelerating shots, four per fire event for nine events, each aimed at a point up to 150 above or below the
// target's centre (A); pairs that float up and then home in, for four events (B); and pairs that bounce along the
// ground, for four events (C). Her familiar blinks through its pictures and fires single stream shots. She has no
// spell card of her own: a card started for her stands for 120 frames and ends without a hit. Pool of one,
// reserved by the party spawner. Main thread only.
#include <cstdint>

#include "game/battle/party/Player.h"

namespace palvo::battle {

class Ossia final : public Player {
public:
    static constexpr int32_t kStreamEvents = 9;
    static constexpr int32_t kStreamShots = 4;  // per event
    static constexpr int32_t kPairEvents = 4;

    Ossia();

    // The battle motions of CHARA_ID 8; the pools of the stream (50), floating (30) and bouncing (30) shots and of
    // the familiar (1).
    static void LoadResources();
    static void ReleaseResources();

    // Stands 120 frames, then idle with the spell flag cleared.
    void StateSpellAttack() override;

    void ShotBeginA() override;
    void ShotBeginB() override;
    void ShotBeginC() override;
    void ShotUpdateA() override;
    void ShotUpdateB() override;
    void ShotUpdateC() override;

    // The familiar.
    void InitCharacter() override;

    int32_t shotCount() const { return shotCount_; }

private:
    // The numbers of step 0..2 (A, B, C), the count cleared.
    void BeginShotStep(int32_t step);
    void FinishStep();

    int32_t shotCount_ = 0;  // fire events handled in the current step
};

}  // namespace palvo::battle
