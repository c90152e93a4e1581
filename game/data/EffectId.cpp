/*
 * Holds the names and paths of effect files and gives them out by index. The single lookups check
 * their range and answer null or an empty string outside it; the cut strip is handed out as a
 * whole array.
 */
#include "game/data/EffectId.h"

#include <cstdio>

namespace palvo {
namespace {

// The spellings are the effect files' own.
const char* const kEffectNames[kEffectIdCount] = {
    "eff_n_damege_00",    "eff_s_damege_00",   "eff_slash_n_damege_00", "eff_slash_s_damege_00",
    "eff_zako_shot_hit",  "eff_fire_n_dam_00", "eff_laser_n_damege_00", "eff_vessa_shot_hit",
    "eff_nivva_shot_hit", "eff_gurd_n_hit_00", "eff_sr_gurd_00",        "eff_sr_gurd_crash_00",
    "eff_gurd_s_hit_00",  "eff_lr_gurd_00",    "eff_lr_gurd_crash_00",  "eff_player_exp_00",
    "eff_zako_crash_00",  "eff_boss_crash_00", "eff_taru_exp_00",       "eff_taru_break_00",
    "eff_good_st_00",     "eff_bad_st_00",     "eff_strup_st_00",       "eff_strdown_st_00",
    "eff_dffup_st_00",    "eff_dffdown_st_00", "eff_spell_pre_00",
};

// The order is part of the interface: callers pick a mesh by its index here.
const char* const kMeshPaths[kEffectMeshCount] = {
    "data/game/effect/eff901/eff_kaifuku_a_01.sx",
    "data/game/effect/eff901/eff_kaifuku_b_01.sx",
    "data/game/effect/eff901/eff_kaifuku_c_01.sx",
    "data/game/effect/eff902/vessa_attack_0a_03.sx",
    "data/game/effect/eff902/vessa_attack_0b_03.sx",
};

const char* const kCutStrip[kCutStripFrames] = {
    "data/game/effect/hessel_attack/hessel_cut_000.bmp", "data/game/effect/hessel_attack/hessel_cut_001.bmp",
    "data/game/effect/hessel_attack/hessel_cut_002.bmp", "data/game/effect/hessel_attack/hessel_cut_003.bmp",
    "data/game/effect/hessel_attack/hessel_cut_004.bmp", "data/game/effect/hessel_attack/hessel_cut_005.bmp",
};

}  // namespace

const char* GetEffectName(EFFECT_ID id) { return IsEffectId(id) ? kEffectNames[id] : nullptr; }

const char* GetEffectMeshPath(int32_t index) {
    return index >= 0 && index < kEffectMeshCount ? kMeshPaths[index] : nullptr;
}

std::string GetDashSlashImagePath(int32_t frame) {
    if (frame < 0 || frame >= kDashSlashFrames) return {};
    // The longest path is 44 characters, so 64 bytes hold it with its zero; the range check above
    // keeps the number to three digits. Frame 7 gives "dash_attack00_007.bmp".
    char name[64];
    std::snprintf(name, sizeof(name), "data/game/effect/eff02/dash_attack00_%03d.bmp", static_cast<int>(frame));
    return name;
}

// The array has no null at its end, so callers must stop after kCutStripFrames entries.
const char* const* GetCutStripImagePaths() { return kCutStrip; }

}  // namespace palvo
