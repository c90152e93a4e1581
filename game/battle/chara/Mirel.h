#pragma once
// The doll-master in battle (CHARA_ID 5), a Shooter who does not shoot herself: each fire event of a shot step
// throws two dolls, Pinnet and Hessel, which shoot (A), fire lasers (B) or charge and cut the target (C), and the
// step ends only when every doll has faded and been removed (one a frame) and her motion has come back to idle.
// Her familiar fires her shot beside her. Her spell card gathers both fighters at their formation centres for a
// long performance, then strikes six times and once more with a launching blow.
//
// The dolls of a step are held by handle: a doll that has gone (the scene's end) counts as faded. The card moves
// on when its effect has ended, or could not be made. Pool of one, reserved by the party spawner. Main thread
// only.
#include <cstdint>
#include <vector>

#include "effects/BMEffect.h"
#include "engine/base/StateFunction.h"
#include "engine/scene/Object.h"
#include "game/battle/chara/CentreStagePlayer.h"

namespace palvo::battle {

class MirelDoll;

class Mirel final : public CentreStagePlayer {
public:
    static constexpr int32_t kSpellHits = 6;

    Mirel();

    // The battle motions of CHARA_ID 5; the pools of her shot (50), familiar (1) and dolls (10); the card's
    // effect preloaded. Release frees the motions.
    static void LoadResources();
    static void ReleaseResources();

    // The current spell phase only.
    void StateSpellAttack() override;

    // The Shooter steps: A also lets go of any doll left over from an interrupted step.
    void ShotBeginA() override;
    void ShotBeginB() override;
    void ShotBeginC() override;
    // Shoot dolls, laser dolls, charging dolls.
    void ShotUpdateA() override;
    void ShotUpdateB() override;
    void ShotUpdateC() override;

    // The familiar, no dolls, the card at its first phase.
    void InitCharacter() override;

    // ---- the spell phases ----
    void MirelSpellBegin();
    void MirelSpellStage();
    void MirelSpellHits();

    // Inspection (tests).
    bool spellPhaseIs(void (Mirel::*phase)()) const { return spellRunner_.Is(phase); }
    int32_t spellHits() const { return spellHits_; }
    int32_t dollCount() const { return static_cast<int32_t>(dolls_.size()); }

private:
    // One doll thrown from at: the image index, mode, launch angle (degrees) and delay.
    struct Throw {
        int32_t image;
        int32_t mode;
        float degrees;
        int32_t delay;
    };
    // The shape the three steps share, with the pair of dolls each fire event throws.
    void UpdateShotStep(const Throw (&pair)[2]);
    void ThrowDoll(const kovolib::Vec3& at, const Throw& t);

    std::vector<kovolib::ObjectHandle<MirelDoll>> dolls_;
    int32_t spellHits_ = 0;
    kovolib::BMEffectHandle spellEffect_;
    kovolib::StateFunction<Mirel> spellRunner_;
};

}  // namespace palvo::battle
