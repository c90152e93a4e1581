#pragma once
// EFFECT_ID: the 27 common particle effects (hits, guards, explosions, status auras, stat changes, the spell
// card's start), played by name through EffectLauncher::PlayEffect. Ids also come from data (the hit effects
// that units and attack kinds carry), so every lookup checks the range.
#include <cstdint>

namespace palvo {

using EFFECT_ID = int32_t;

constexpr int32_t kEffectIdCount = 27;

// The ids the shared game objects and items name.
constexpr EFFECT_ID kEffectShotHit = 1;          // "eff_s_damege_00", every bullet's default hit
constexpr EFFECT_ID kEffectGuardedShotHit = 12;  // "eff_gurd_s_hit_00", a bullet on a guarding target
constexpr EFFECT_ID kEffectGoodAura = 20;        // "eff_good_st_00"
constexpr EFFECT_ID kEffectBadAura = 21;         // "eff_bad_st_00"
constexpr EFFECT_ID kEffectStrengthUp = 22;      // "eff_strup_st_00"
constexpr EFFECT_ID kEffectStrengthDown = 23;    // "eff_strdown_st_00"
constexpr EFFECT_ID kEffectDefenceUp = 24;       // "eff_dffup_st_00"
constexpr EFFECT_ID kEffectDefenceDown = 25;     // "eff_dffdown_st_00"

constexpr bool IsEffectId(EFFECT_ID id) { return id >= 0 && id < kEffectIdCount; }

// The effect file's name (without folder or extension) of an id; null outside 0..26.
const char* GetEffectName(EFFECT_ID id);

}  // namespace palvo
