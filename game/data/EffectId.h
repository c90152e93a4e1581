#pragma once
// EFFECT_ID: the 27 common particle effects (hits, guards, explosions, status auras, stat changes, the spell
// card's start), played by name through EffectLauncher::PlayEffect. Ids also come from data (the hit effects
// that units and attack kinds carry), so every lookup checks the range. Beside them, the files of the effects
// that are scene objects: the effect meshes, the dash hit sprite's images and the doll's cut strip, named once
// for the game and the data tool.
#include <cstdint>
#include <string>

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

// The effect meshes: 0 to 2 the heal's three layers, 3 and 4 a battle character's attack. Each has its
// companion beside it (the path with "a" appended).
constexpr int32_t kEffectMeshCount = 5;
// The archive path of mesh 0..4; null outside.
const char* GetEffectMeshPath(int32_t index);

// The 25 images of the dash attack's hit sprite ("data/game/effect/eff02/dash_attack00_000.bmp" ...); "" outside
// 0..24.
constexpr int32_t kDashSlashFrames = 25;
std::string GetDashSlashImagePath(int32_t frame);

// The six images of the cut strip a doll plays ("data/game/effect/hessel_attack/hessel_cut_000.bmp" ...).
constexpr int32_t kCutStripFrames = 6;
const char* const* GetCutStripImagePaths();

}  // namespace palvo
