#include "game/data/EffectId.h"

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

}  // namespace

const char* GetEffectName(EFFECT_ID id) { return IsEffectId(id) ? kEffectNames[id] : nullptr; }

}  // namespace palvo
