// The particle effects: one small effect file per name the game plays, into data/game.dat under
// "game/effect/bmsln/", the three effect models and the chest's picture under "game/effect/model/" and the five
// particle textures under "game/effect/texture/". Each effect is built from a
// few emitters (sparks, flashes, rings, rising glows, trails, debris, smoke) in its own colours, with a
// length the game's timings can rely on: hits and bursts end within about a second, spell effects outlast
// the hits their casters count, and auras, shields, shots and backgrounds play until their owner ends them.
#include "tools/content/Effects.h"

#include <cmath>
#include <string>
#include <utility>

#include "effects/kit/BmbFormat.h"
#include "effects/kit/M3rFormat.h"
#include "engine/assets/PngFile.h"
#include "engine/assets/TgaFile.h"
#include "tools/Canvas.h"
#include "tools/DataTree.h"
#include "tools/content/EffectRecipes.h"

namespace datatool {
namespace {

using namespace fx;
using effects::kit::ModelData;
using kovolib::Vec3;
namespace kit = effects::kit;

// A model standing still at the effect's origin, in its own texture's colours: one particle at a time, a new one
// taking the place of the old in the frame it ends, so the model never blinks.
EmitterDesc& Standing(EffectBuilder& b, const char* model) {
    EmitterDesc e = Steady(b, nullptr, 1.0f, 0, 200, 200);
    e.kind = EmitterKind::Model;
    e.model = b.Model(model);
    e.texture = b.ModelTexture(model);
    e.blend = BlendMode::Alpha;
    e.maxParticles = 1;
    Colors(e, C(1, 1, 1), C(1, 1, 1), C(1, 1, 1));
    return b.Add(e);
}

// The common effects and those of the scenes, the field and the characters built so far.
const Recipe kRecipes[] = {
    // The common effects, in EFFECT_ID order.
    {"eff_n_damege_00", 10, kFinite,
     [](EffectBuilder& b) { Hit(b, 1.0f, C(1, 1, 1), C(1, 0.9f, 0.6f), C(1, 0.5f, 0.1f)); }},
    {"eff_s_damege_00", 10, kFinite,
     [](EffectBuilder& b) { Hit(b, 0.7f, C(1, 1, 0.8f), C(1, 1, 0.5f), C(1, 0.8f, 0.2f)); }},
    {"eff_slash_n_damege_00", 8, kFinite, [](EffectBuilder& b) { Slash(b, 1.0f, C(0.9f, 1, 1), C(0.3f, 0.8f, 1)); }},
    {"eff_slash_s_damege_00", 8, kFinite, [](EffectBuilder& b) { Slash(b, 0.7f, C(0.8f, 0.9f, 1), C(0.5f, 0.6f, 1)); }},
    {"eff_zako_shot_hit", 8, kFinite,
     [](EffectBuilder& b) {
         Circle(b, 8, 4, 3, 14, 8, C(1, 0.3f, 0.4f));
         Flash(b, 8, 24, 10, C(1, 0.6f, 0.7f));
     }},
    {"eff_fire_n_dam_00", 12, kFinite,
     [](EffectBuilder& b) {
         Rising(b, "bm_glow", 2.0f, 10, 10, 2.5f, 22, 16, C(1, 0.45f, 0.1f));
         Smoke(b, 0.6f, 10, 8, 30, 24, C(0.3f, 0.2f, 0.15f, 0.6f), 6);
         Flash(b, 12, 36, 12, C(1, 0.7f, 0.3f));
     }},
    {"eff_laser_n_damege_00", 10, kFinite,
     [](EffectBuilder& b) { Hit(b, 0.9f, C(1, 0.9f, 1), C(0.9f, 0.5f, 1), C(0.6f, 0.2f, 1)); }},
    {"eff_vessa_shot_hit", 10, kFinite,
     [](EffectBuilder& b) {
         AddBurst(Twinkle(b, 0, 1, 14, 18, 14, C(0.5f, 1, 0.5f)), 8);
         Flash(b, 10, 30, 12, C(0.7f, 1, 0.7f));
     }},
    {"eff_nivva_shot_hit", 10, kFinite,
     [](EffectBuilder& b) {
         RingWave(b, 6, 44, 16, C(0.6f, 0.9f, 1));
         Sparks(b, 8, 4, 16, 3, C(1, 1, 1), C(0.4f, 0.8f, 1));
     }},
    {"eff_gurd_n_hit_00", 8, kFinite,
     [](EffectBuilder& b) {
         RingWave(b, 20, 30, 12, C(0.8f, 0.9f, 1));
         Sparks(b, 6, 3, 10, 3, C(1, 1, 1), C(0.5f, 0.7f, 1));
     }},
    {"eff_sr_gurd_00", 0, kEndless, [](EffectBuilder& b) { Shield(b, 50, C(0.4f, 0.6f, 1, 0.8f)); }},
    {"eff_sr_gurd_crash_00", 12, kFinite, [](EffectBuilder& b) { ShieldCrash(b, 50, C(0.4f, 0.6f, 1)); }},
    {"eff_gurd_s_hit_00", 6, kFinite,
     [](EffectBuilder& b) {
         RingWave(b, 6, 20, 10, C(0.9f, 0.95f, 1));
         Sparks(b, 5, 3, 8, 2, C(1, 1, 1), C(0.6f, 0.8f, 1));
     }},
    {"eff_lr_gurd_00", 0, kEndless, [](EffectBuilder& b) { Shield(b, 70, C(1, 0.8f, 0.3f, 0.8f)); }},
    {"eff_lr_gurd_crash_00", 12, kFinite, [](EffectBuilder& b) { ShieldCrash(b, 70, C(1, 0.8f, 0.3f)); }},
    {"eff_player_exp_00", 16, kFinite, [](EffectBuilder& b) { Explosion(b, 0.8f, C(1, 0.3f, 0.3f)); }},
    {"eff_zako_crash_00", 18, kFinite, [](EffectBuilder& b) { Explosion(b, 1.0f, C(1, 0.5f, 0.1f)); }},
    {"eff_boss_crash_00", 40, kFinite,
     [](EffectBuilder& b) {
         // A chain of blasts round the body, then one large one.
         const Vec3 offsets[] = {{-20, 10, 0}, {25, 25, 0}, {5, -15, 0}};
         float start = 0;
         for (const Vec3& at : offsets) {
             EmitterDesc child;
             child.kind = EmitterKind::Child;
             child.child = b.Child("eff_zako_crash_00");
             child.start = start;
             child.offset = at;
             b.Add(child);
             start += 10;
         }
         Explosion(b, 2.0f, C(1, 0.85f, 0.3f), 30);
     }},
    {"eff_taru_exp_00", 14, kFinite, [](EffectBuilder& b) { Explosion(b, 0.9f, C(1, 0.6f, 0.2f)); }},
    {"eff_taru_break_00", 20, kFinite,
     [](EffectBuilder& b) {
         Debris(b, "bm_cube", 10, 6, 36, 5, C(0.6f, 0.4f, 0.2f));
         AddBurst(Smoke(b, 0, 1, 6, 24, 20, C(0.5f, 0.45f, 0.35f, 0.6f)), 4);
     }},
    {"eff_good_st_00", 0, kEndless,
     [](EffectBuilder& b) {
         Rising(b, "bm_glow", 0.5f, 0, 20, 1.2f, 40, 10, C(0.6f, 1, 0.5f, 0.8f));
         Twinkle(b, 0.15f, 0, 22, 24, 8, C(1, 1, 0.6f));
     }},
    {"eff_bad_st_00", 0, kEndless,
     [](EffectBuilder& b) {
         Smoke(b, 0.3f, 0, 16, 50, 26, C(0.45f, 0.2f, 0.55f, 0.55f));
         Rising(b, "bm_glow", 0.3f, 0, 18, -0.8f, 36, 8, C(0.6f, 0.2f, 0.8f, 0.7f));
     }},
    {"eff_strup_st_00", 40, kFinite, [](EffectBuilder& b) { StatChange(b, true, C(1, 0.35f, 0.25f)); }},
    {"eff_strdown_st_00", 40, kFinite, [](EffectBuilder& b) { StatChange(b, false, C(0.55f, 0.15f, 0.2f)); }},
    {"eff_dffup_st_00", 40, kFinite, [](EffectBuilder& b) { StatChange(b, true, C(0.3f, 0.6f, 1)); }},
    {"eff_dffdown_st_00", 40, kFinite, [](EffectBuilder& b) { StatChange(b, false, C(0.15f, 0.2f, 0.55f)); }},
    {"eff_spell_pre_00", 0, kEndless,
     [](EffectBuilder& b) {
         // Light gathering in on the caster.
         EmitterDesc e = Steady(b, "bm_glow", 1.0f, 0, 20, 20);
         e.flags = kit::kRadial;
         e.shape = SpawnShape::Ring;
         e.radius = 60;
         e.speedMin = e.speedMax = -2.8f;
         e.sizeStart = 6;
         e.sizeEnd = 14;
         Colors(e, C(1, 0.4f, 1, 0), C(1, 0.5f, 1), C(1, 1, 1, 0));
         b.Add(e);
         Twinkle(b, 0.3f, 0, 30, 20, 12, C(1, 0.8f, 1));
     }},

    // Shots: the core moves with the shot, the trail stays behind.
    {"eff_zako_shot", 0, kEndless,
     [](EffectBuilder& b) { ShotBody(b, 14, C(1, 0.85f, 0.9f), C(1, 0.4f, 0.5f, 0.7f)); }},
    {"eff_shot_kunai", 0, kEndless,
     [](EffectBuilder& b) { ShotBody(b, 10, C(0.9f, 0.95f, 1), C(0.6f, 0.7f, 0.8f, 0.6f)); }},
    {"eff_shot_oodama", 0, kEndless,
     [](EffectBuilder& b) {
         ShotBody(b, 30, C(1, 0.6f, 0.9f), C(0.8f, 0.3f, 0.8f, 0.5f));
         EmitterDesc ring = Steady(b, "bm_ring", 0.25f, 0, 8, 8);
         ring.sizeStart = 20;
         ring.sizeEnd = 40;
         Colors(ring, C(1, 0.7f, 1), C(1, 0.7f, 1, 0.5f), C(1, 0.7f, 1, 0));
         b.Add(ring);
     }},
    {"eff_shot_kusabi", 0, kEndless,
     [](EffectBuilder& b) {
         ShotBody(b, 12, C(0.8f, 0.6f, 1), C(0.5f, 0.3f, 0.9f, 0.6f));
         Twinkle(b, 0.3f, 0, 3, 6, 12, C(0.9f, 0.8f, 1));
     }},
    {"eff_vessa_shot", 0, kEndless,
     [](EffectBuilder& b) { ShotBody(b, 14, C(0.8f, 1, 0.8f), C(0.3f, 1, 0.4f, 0.6f)); }},
    {"eff_mirel_shot", 0, kEndless,
     [](EffectBuilder& b) {
         ShotBody(b, 12, C(1, 0.8f, 0.9f), C(1, 0.5f, 0.7f, 0.6f));
         Twinkle(b, 0.2f, 0, 4, 8, 8, C(1, 0.7f, 0.85f));
     }},
    {"eff_nivva_shot", 0, kEndless,
     [](EffectBuilder& b) {
         ShotBody(b, 12, C(0.85f, 0.95f, 1), C(0.5f, 0.8f, 1, 0.6f));
         Twinkle(b, 0.3f, 0, 5, 10, 6, C(0.8f, 0.95f, 1));
     }},
    {"eff_fenna_shot", 0, kEndless, [](EffectBuilder& b) { ShotBody(b, 10, C(1, 1, 0.7f), C(1, 0.9f, 0.3f, 0.6f)); }},
    {"eff_shot_pimm_00", 0, kEndless,
     [](EffectBuilder& b) {
         ShotBody(b, 12, C(1, 0.8f, 0.5f), C(1, 0.5f, 0.2f, 0.6f));
         Twinkle(b, 0.25f, 0, 4, 8, 8, C(1, 0.9f, 0.5f));
     }},
    {"eff_ossia_shot_00", 0, kEndless,
     [](EffectBuilder& b) {
         ShotBody(b, 14, C(0.6f, 1, 1), C(0.2f, 0.8f, 0.8f, 0.6f));
         EmitterDesc ring = Steady(b, "bm_ring", 0.2f, 0, 10, 10);
         ring.sizeStart = 10;
         ring.sizeEnd = 26;
         Colors(ring, C(0.5f, 1, 1), C(0.5f, 1, 1, 0.5f), C(0.5f, 1, 1, 0));
         b.Add(ring);
     }},
    {"eff_shot_soulbird", 0, kEndless,
     [](EffectBuilder& b) {
         ShotBody(b, 12, C(0.8f, 0.9f, 1), C(0.4f, 0.6f, 1, 0.7f));
         EmitterDesc wings = Steady(b, "bm_glow", 1.0f, 0, 18, 22);
         wings.flags = kit::kWorldSpace;
         wings.shape = SpawnShape::Ring;
         wings.radius = 6;
         wings.sizeStart = 6;
         wings.sizeEnd = 1;
         Colors(wings, C(0.6f, 0.8f, 1, 0.7f), C(0.6f, 0.8f, 1, 0.4f), C(0.6f, 0.8f, 1, 0));
         b.Add(wings);
     }},
    {"eff_oke_00", 0, kEndless,
     [](EffectBuilder& b) {
         ShotBody(b, 16, C(1, 0.75f, 0.45f), C(0.8f, 0.5f, 0.2f, 0.5f));
         EmitterDesc drops = Steady(b, "bm_glow", 0.4f, 0, 20, 24);
         drops.flags = kit::kWorldSpace;
         drops.direction = {0, 1, 0};
         drops.spread = 0.8f;
         drops.speedMin = 0.5f;
         drops.speedMax = 1.5f;
         drops.gravity = {0, -0.15f, 0};
         drops.sizeStart = drops.sizeEnd = 4;
         Colors(drops, C(0.5f, 0.7f, 1), C(0.5f, 0.7f, 1), C(0.5f, 0.7f, 1, 0));
         b.Add(drops);
     }},

    // Flashes before a shot.
    {"eff_fairy_pre_shot_00", 10, kFinite,
     [](EffectBuilder& b) {
         Circle(b, 10, 30, -1.8f, 14, 6, C(1, 0.6f, 0.9f));
         Flash(b, 4, 30, 20, C(1, 0.8f, 0.95f), 4);
     }},
    {"eff_vessa_pre_shot", 12, kFinite,
     [](EffectBuilder& b) {
         Circle(b, 12, 36, -2.0f, 16, 6, C(0.5f, 1, 0.5f));
         Flash(b, 4, 36, 22, C(0.8f, 1, 0.8f), 4);
     }},

    // Attack movements.
    {"eff_orlen_a02_00", 14, kFinite,
     [](EffectBuilder& b) {
         EmitterDesc& dust = Smoke(b, 0, 1, 4, 24, 18, C(0.8f, 0.75f, 0.65f, 0.7f));
         AddBurst(dust, 6);
         dust.flags = kit::kWorldSpace;
         dust.spread = 1.3f;
         dust.speedMax = 1.5f;
         RingWave(b, 8, 40, 16, C(1, 0.95f, 0.7f));
     }},
    {"eff_rvessa_a02_00", 14, kFinite,
     [](EffectBuilder& b) {
         Circle(b, 12, 6, 2.5f, 18, 8, C(0.4f, 1, 0.5f));
         RingWave(b, 10, 50, 18, C(0.6f, 1, 0.6f));
     }},
    {"eff_quilla_a02_00", 14, kFinite,
     [](EffectBuilder& b) {
         Slash(b, 0.6f, C(1, 1, 1), C(0.8f, 0.8f, 1), 0);
         Slash(b, 0.6f, C(1, 1, 1), C(0.8f, 0.8f, 1), 5, {-1, 1, 0});
         Slash(b, 0.6f, C(1, 1, 1), C(0.8f, 0.8f, 1), 10);
     }},
    {"eff_fena_a01_00", 14, kFinite,
     [](EffectBuilder& b) {
         EmitterDesc& wind = Sparks(b, 16, 7, 20, 4, C(0.9f, 1, 0.9f), C(0.4f, 0.9f, 0.6f));
         wind.flags = kit::kStretch;
         wind.direction = {-1, 0.2f, 0};
         wind.spread = 0.35f;
     }},
    {"eff_fena_a03_00", 20, kFinite,
     [](EffectBuilder& b) {
         EmitterDesc& gust = Sparks(b, 24, 9, 28, 5, C(0.9f, 1, 0.9f), C(0.3f, 0.9f, 0.5f));
         gust.flags = kit::kStretch;
         gust.direction = {-1, 0, 0};
         gust.spread = 0.5f;
         Circle(b, 10, 10, 3, 24, 10, C(0.5f, 1, 0.7f), 6);
     }},
    {"eff_fd_attack_00", 8, kFinite, [](EffectBuilder& b) { Slash(b, 0.8f, C(1, 1, 0.9f), C(1, 0.8f, 0.4f)); }},
    {"eff_fd_attack_01", 10, kFinite,
     [](EffectBuilder& b) {
         Slash(b, 1.1f, C(1, 0.95f, 0.9f), C(1, 0.5f, 0.3f));
         RingWave(b, 10, 44, 14, C(1, 0.6f, 0.3f));
     }},

    // Beams: the casters keep them while their lasers fire (90 and 160 frames after a short aim).
    {"eff_vessa_laser", 190, kFinite, [](EffectBuilder& b) { Beam(b, 195, 20, 16, C(0.4f, 1, 0.5f)); }},
    {"eff_mirel_laser", 85, kFinite, [](EffectBuilder& b) { Beam(b, 90, 20, 12, C(1, 0.5f, 0.8f)); }},

    // Spell cards: the casters wait for these to end, and count their hits while they play.
    {"eff_orlen_spell_00", 60, kFinite,
     [](EffectBuilder& b) {
         EmitterDesc stars = Steady(b, "bm_star", 1.5f, 60, 24, 30);
         stars.shape = SpawnShape::Sphere;
         stars.radius = 80;
         stars.offset = {0, 160, 0};
         stars.direction = {0, -1, 0};
         stars.spread = 0.2f;
         stars.speedMin = 4;
         stars.speedMax = 6;
         stars.sizeStart = 18;
         stars.sizeEnd = 8;
         stars.spinMin = -0.2f;
         stars.spinMax = 0.2f;
         Colors(stars, C(1, 1, 0.7f), C(1, 0.85f, 0.3f), C(1, 0.6f, 0.1f, 0));
         b.Add(stars);
     }},
    {"eff_orlen_spell_hit_00", 45, kFinite,
     [](EffectBuilder& b) {
         for (float at : {0.0f, 8.0f, 16.0f, 24.0f, 32.0f}) {
             Flash(b, 20, 70, 14, C(1, 0.9f, 0.5f), at);
             Sparks(b, 10, 8, 18, 6, C(1, 1, 0.8f), C(1, 0.7f, 0.2f), at);
         }
         RingWave(b, 20, 200, 30, C(1, 0.8f, 0.3f), 30);
     }},
    {"eff_vessa_spell_00", 430, kFinite,
     [](EffectBuilder& b) {
         SpellStage(b, 440, 60, C(0.3f, 1, 0.5f, 0.8f), C(0.7f, 1, 0.7f), {210, 240, 270, 300, 330, 360, 415});
     }},
    {"eff_vessa_msp_00", 80, kFinite,
     [](EffectBuilder& b) {
         EmitterDesc& gather = Circle(b, 0, 120, -3.5f, 30, 10, C(0.5f, 1, 0.6f));
         gather.burst = 0;
         gather.rate = 2;
         gather.duration = 80;
         gather.maxParticles = 64;
         Flash(b, 20, 120, 30, C(0.8f, 1, 0.8f), 70);
     }},
    {"eff_vessa_msp_hit_00", 100, kFinite,
     [](EffectBuilder& b) {
         SpellStage(b, 110, 90, C(0.4f, 1, 0.4f, 0.8f), C(0.9f, 1, 0.7f), {0, 60, 75, 90});
     }},
    {"eff_quilla_spell_00", 80, kFinite,
     [](EffectBuilder& b) {
         for (float at = 0; at < 80; at += 8) Slash(b, 1.2f, C(0.9f, 0.9f, 1), C(0.6f, 0.6f, 1), at);
     }},
    {"eff_quilla_spell_hit_00", 380, kFinite,
     [](EffectBuilder& b) {
         SpellStage(b, 390, 70, C(0.6f, 0.6f, 1, 0.8f), C(0.9f, 0.9f, 1), {30, 77, 191, 290, 370});
     }},
    {"eff_mirel_spell_00", 510, kFinite,
     [](EffectBuilder& b) {
         SpellStage(b, 520, 80, C(1, 0.5f, 0.8f, 0.8f), C(1, 0.8f, 0.9f), {375, 390, 405, 420, 435, 450, 500});
     }},
    {"eff_fena_spell_00", 390, kFinite,
     [](EffectBuilder& b) {
         SpellStage(b, 400, 80, C(0.4f, 1, 0.6f, 0.8f), C(0.9f, 1, 0.8f), {180, 357, 366, 375});
     }},
    {"eff_nivva_spell_00", 420, kFinite,
     [](EffectBuilder& b) {
         SpellStage(b, 430, 80, C(0.5f, 0.8f, 1, 0.8f), C(0.85f, 0.95f, 1), {200, 410});
     }},

    // Field: backgrounds, markers and objects.
    {"eff_bg_barrier_00", 0, kEndless,
     [](EffectBuilder& b) {
         EmitterDesc& wall = Rising(b, "bm_glow", 1.5f, 0, 60, 1.0f, 60, 14, C(0.4f, 0.6f, 1, 0.7f));
         wall.shape = SpawnShape::Ring;
     }},
    {"eff_bg_lake_00", 0, kEndless, [](EffectBuilder& b) { Twinkle(b, 1.0f, 0, 300, 30, 10, C(0.7f, 0.9f, 1)); }},
    {"eff_bg_lake_01", 0, kEndless,
     [](EffectBuilder& b) {
         Twinkle(b, 0.6f, 0, 300, 40, 12, C(0.6f, 0.6f, 1));
         Smoke(b, 0.1f, 0, 250, 120, 120, C(0.4f, 0.4f, 0.7f, 0.3f));
     }},
    {"eff_bg_magic_00", 0, kEndless,
     [](EffectBuilder& b) {
         EmitterDesc circle = Steady(b, "bm_ring", 0.05f, 0, 60, 60);
         circle.sizeStart = circle.sizeEnd = 160;
         circle.spinMin = circle.spinMax = 0.02f;
         Colors(circle, C(0.8f, 0.5f, 1, 0), C(0.8f, 0.5f, 1, 0.8f), C(0.8f, 0.5f, 1, 0));
         b.Add(circle);
         Rising(b, "bm_glow", 0.8f, 0, 70, 1.0f, 50, 8, C(0.9f, 0.7f, 1));
     }},
    {"eff_bg_mist_00", 0, kEndless,
     [](EffectBuilder& b) { Smoke(b, 0.15f, 0, 300, 160, 200, C(0.9f, 0.9f, 0.95f, 0.35f)); }},
    {"eff_bg_mist_01", 0, kEndless,
     [](EffectBuilder& b) { Smoke(b, 0.3f, 0, 300, 160, 240, C(0.7f, 0.75f, 0.9f, 0.45f)); }},
    {"eff_bg_vrinel_00", 0, kEndless,
     [](EffectBuilder& b) {
         EmitterDesc petals = Steady(b, "bm_star", 0.6f, 0, 180, 240);
         petals.blend = BlendMode::Alpha;
         petals.shape = SpawnShape::Sphere;
         petals.radius = 300;
         petals.offset = {0, 200, 0};
         petals.direction = {0.3f, -1, 0};
         petals.spread = 0.4f;
         petals.speedMin = 0.6f;
         petals.speedMax = 1.2f;
         petals.sizeStart = petals.sizeEnd = 10;
         petals.spinMin = -0.08f;
         petals.spinMax = 0.08f;
         Colors(petals, C(1, 0.7f, 0.8f, 0), C(1, 0.75f, 0.85f, 0.9f), C(1, 0.7f, 0.8f, 0));
         b.Add(petals);
     }},
    {"eff_charm_00", 0, kEndless,
     [](EffectBuilder& b) {
         Twinkle(b, 0.3f, 0, 8, 24, 10, C(1, 1, 1));
         EmitterDesc glow = Steady(b, "bm_glow", 0.1f, 0, 30, 30);
         glow.sizeStart = glow.sizeEnd = 24;
         Colors(glow, C(1, 1, 1, 0), C(1, 1, 1, 0.8f), C(1, 1, 1, 0));
         b.Add(glow);
     }},
    {"eff_exclam_point_00", 0, kEndless,
     [](EffectBuilder& b) {
         // A solid mark floating over the spot, seen on snow and grass alike, and a few sparks round its head.
         Standing(b, "bm_exclam").offset = {0, 40, 0};
         EmitterDesc& spark = Twinkle(b, 0.25f, 0, 8, 20, 14, C(1, 0.95f, 0.4f));
         spark.offset = {0, 96, 0};
     }},
    {"eff_otakara_00", 0, kEndless,
     [](EffectBuilder& b) {
         Standing(b, "bm_chest");
         EmitterDesc& stars = Twinkle(b, 0.3f, 0, 22, 24, 10, C(1, 0.9f, 0.4f));
         stars.offset = {0, 20, 0};
     }},
    {"eff_save_point_00", 0, kEndless,
     [](EffectBuilder& b) {
         Rising(b, "bm_glow", 0.8f, 0, 14, 1.5f, 50, 8, C(0.6f, 0.85f, 1));
         EmitterDesc base = Steady(b, "bm_ring", 0.05f, 0, 40, 40);
         base.sizeStart = 30;
         base.sizeEnd = 50;
         Colors(base, C(0.6f, 0.85f, 1, 0), C(0.6f, 0.85f, 1, 0.7f), C(0.6f, 0.85f, 1, 0));
         b.Add(base);
     }},
    {"eff_rocks_00", 20, kFinite,
     [](EffectBuilder& b) {
         Debris(b, "bm_cube", 8, 5, 34, 4, C(0.55f, 0.5f, 0.45f));
         AddBurst(Smoke(b, 0, 1, 6, 28, 22, C(0.6f, 0.55f, 0.5f, 0.6f)), 5);
     }},
};

// A model built of flat-shaded triangles (each with its own three vertices and normal).
ModelData FlatModel(const std::vector<Vec3>& corners, const std::vector<uint16_t>& triangles) {
    ModelData m;
    for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
        const Vec3 a = corners[triangles[t]], b = corners[triangles[t + 1]], c = corners[triangles[t + 2]];
        const Vec3 normal = kovolib::Vec3Cross(b - a, c - a).Normalized();
        const kovolib::Vec2 uvs[3] = {{0, 1}, {0.5f, 0}, {1, 1}};
        for (int k = 0; k < 3; ++k) {
            m.indices.push_back(static_cast<uint16_t>(m.vertices.size()));
            m.vertices.push_back({corners[triangles[t + k]], normal, uvs[k]});
        }
    }
    return m;
}

// A crystal shard: an octahedron drawn out along y, edge about 1 unit.
ModelData Shard() {
    return FlatModel({{0, 1.2f, 0}, {0, -1.2f, 0}, {0.5f, 0, 0}, {0, 0, 0.5f}, {-0.5f, 0, 0}, {0, 0, -0.5f}},
                     {0, 3, 2, 0, 4, 3, 0, 5, 4, 0, 2, 5, 1, 2, 3, 1, 3, 4, 1, 4, 5, 1, 5, 2});
}

// A unit cube: splinters and rocks.
ModelData Cube() {
    return FlatModel(
        {{-0.5f, -0.5f, -0.5f},
         {0.5f, -0.5f, -0.5f},
         {0.5f, 0.5f, -0.5f},
         {-0.5f, 0.5f, -0.5f},
         {-0.5f, -0.5f, 0.5f},
         {0.5f, -0.5f, 0.5f},
         {0.5f, 0.5f, 0.5f},
         {-0.5f, 0.5f, 0.5f}},
        {0, 2, 1, 0, 3, 2, 4, 5, 6, 4, 6, 7, 0, 1, 5, 0, 5, 4, 3, 7, 6, 3, 6, 2, 0, 4, 7, 0, 7, 3, 1, 2, 6, 1, 6, 5});
}

// One face of a model: four corners round the face and the part of the texture it shows (left, top, right,
// bottom in 0..1, v downwards), turned so that its normal points away from `inside`.
void AddFace(ModelData& m, Vec3 a, Vec3 b, Vec3 c, Vec3 d, const Vec3& inside, const float (&uv)[4]) {
    kovolib::Vec2 ta{uv[0], uv[1]}, tb{uv[2], uv[1]}, tc{uv[2], uv[3]}, td{uv[0], uv[3]};
    Vec3 normal = kovolib::Vec3Cross(b - a, c - a).Normalized();
    if (kovolib::Vec3Dot(normal, (a + c) * 0.5f - inside) < 0) {
        std::swap(b, d);
        std::swap(tb, td);
        normal = normal.Negate();
    }
    const auto base = static_cast<uint16_t>(m.vertices.size());
    m.vertices.push_back({a, normal, ta});
    m.vertices.push_back({b, normal, tb});
    m.vertices.push_back({c, normal, tc});
    m.vertices.push_back({d, normal, td});
    for (uint16_t k : {0, 1, 2, 0, 2, 3}) m.indices.push_back(static_cast<uint16_t>(base + k));
}

// A block of six faces between eight corners (the four at the front, -z, then the four behind, each round from
// the bottom left), its front and back showing one part of the texture and the other four faces another.
void AddBlock(ModelData& m, const Vec3 (&p)[8], const float (&front)[4], const float (&sides)[4]) {
    const Vec3 inside = (p[0] + p[6]) * 0.5f;
    AddFace(m, p[3], p[2], p[1], p[0], inside, front);
    AddFace(m, p[6], p[7], p[4], p[5], inside, front);
    AddFace(m, p[7], p[6], p[2], p[3], inside, sides);
    AddFace(m, p[0], p[1], p[5], p[4], inside, sides);
    AddFace(m, p[7], p[3], p[0], p[4], inside, sides);
    AddFace(m, p[2], p[6], p[5], p[1], inside, sides);
}

// A box between two corners.
void AddBox(ModelData& m, const Vec3& lo, const Vec3& hi, const float (&front)[4], const float (&sides)[4]) {
    const Vec3 p[8] = {{lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {lo.x, hi.y, lo.z},
                       {lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}};
    AddBlock(m, p, front, sides);
}

// The treasure chest, in field units: a body 36 wide and 20 high under a lid 38 wide, 30 high in all, standing on
// its base at the origin.
ModelData Chest() {
    ModelData m;
    const float bodyFront[4] = {0, 0.375f, 1, 1}, lidFront[4] = {0, 0, 1, 0.375f};
    AddBox(m, Vec3(-18, 0, -12), Vec3(18, 20, 12), bodyFront, bodyFront);
    AddBox(m, Vec3(-19, 20, -13), Vec3(19, 30, 13), lidFront, lidFront);
    return m;
}

// The exclamation mark, in field units: a bar widening upwards over a dot, 56 high in all, standing on the origin.
ModelData Exclamation() {
    ModelData m;
    const float face[4] = {0, 0, 0.5f, 1}, side[4] = {0.5f, 0, 1, 1};
    // The bar: 7 wide at its foot (y 16), 13 at its head (y 56), 8 deep.
    const Vec3 p[8] = {{-3.5f, 16, -4}, {3.5f, 16, -4}, {6.5f, 56, -4}, {-6.5f, 56, -4},
                       {-3.5f, 16, 4},  {3.5f, 16, 4},  {6.5f, 56, 4},  {-6.5f, 56, 4}};
    AddBlock(m, p, face, side);
    AddBox(m, Vec3(-5, 0, -4), Vec3(5, 10, 4), face, side);
    return m;
}

// The mark's colours: gold faces thinly framed in dark red on the left half, red sides on the right.
std::vector<uint8_t> ExclamationPicture() {
    Canvas c(64, 32, 0xFFFFC830u);
    c.FrameRect(0, 0, 32, 32, 3, 0xFF9A1408u);
    c.FillRect(32, 0, 32, 32, 0xFFD82A14u);
    return kovolib::WritePngRgba(c.Rgba().data(), c.width(), c.height());
}

// The chest's wood, iron and gold: the lid in the top 24 rows, the body with its lock plate below.
std::vector<uint8_t> ChestPicture() {
    constexpr uint32_t kWood = 0xFF9A5A24u, kGrain = 0xFF6E3E18u, kIron = 0xFF3C3A40u, kGold = 0xFFF0C040u;
    Canvas c(64, 64, kWood);
    for (int y = 4; y < 64; y += 8) c.FillRect(0, y, 64, 1, kGrain);
    c.FrameRect(0, 0, 64, 24, 3, kGold);
    c.FrameRect(0, 24, 64, 40, 3, kIron);
    c.FillRect(12, 24, 5, 40, kIron);
    c.FillRect(47, 24, 5, 40, kIron);
    c.FillRect(25, 26, 14, 16, kGold);
    c.FillRect(30, 31, 4, 7, kIron);
    return kovolib::WritePngRgba(c.Rgba().data(), c.width(), c.height());
}

// Particle textures are white shapes in the alpha channel, tinted by each particle's colour. They carry no
// label: they are drawn small, stretched and overlapping, where a label would only show as noise.
constexpr int kTextureSize = 64;

std::vector<uint8_t> AlphaTexture(float (*alpha)(float x, float y)) {
    Canvas canvas(kTextureSize, kTextureSize);
    for (int y = 0; y < kTextureSize; ++y)
        for (int x = 0; x < kTextureSize; ++x) {
            // -1 to 1 across the texture, sampled at pixel centres.
            const float u = (x + 0.5f) / (kTextureSize / 2.0f) - 1.0f;
            const float v = (y + 0.5f) / (kTextureSize / 2.0f) - 1.0f;
            const float a = std::fmin(1.0f, std::fmax(0.0f, alpha(u, v)));
            canvas.Set(x, y, static_cast<uint32_t>(std::lround(a * 255.0f)) << 24 | 0x00FFFFFFu);
        }
    return kovolib::WriteTga(canvas.Rgba().data(), canvas.width(), canvas.height(), true);
}

float Radius(float x, float y) {
    return std::sqrt(x * x + y * y);
}

// Every shape falls to nothing before the texture's border: particles are drawn as squares, and any alpha left
// along the border would show as a faint square halo.

// Soft round glow. The fall-off is held at zero past the rim, where its square would turn positive again.
float GlowAlpha(float x, float y) {
    const float fall = std::fmax(0.0f, 1.0f - Radius(x, y));
    return fall * fall;
}

// A thin streak along v (stretched particles lie along their flight in v), tapered at both ends short of the
// border.
float SparkAlpha(float x, float y) {
    const float across = std::fmax(0.0f, 1.0f - std::fabs(x) * 4.0f);
    const float along = std::fmax(0.0f, 1.0f - (y / 0.92f) * (y / 0.92f));
    return across * along;
}

// A thin annulus.
float RingAlpha(float x, float y) {
    const float d = std::fabs(Radius(x, y) - 0.8f) / 0.12f;
    return 1.0f - d * d;
}

// A four-pointed star with a small bright core.
float StarAlpha(float x, float y) {
    const float ax = std::fabs(x), ay = std::fabs(y);
    const float arms = std::fmax(1.0f - ay - ax * 6.0f, 1.0f - ax - ay * 6.0f);
    const float core = 1.0f - Radius(x, y) * 3.0f;
    return std::fmax(arms, core);
}

// A soft puff with uneven edges.
float SmokeAlpha(float x, float y) {
    const float angle = std::atan2(y, x);
    const float edge = 0.8f + 0.12f * std::sin(angle * 5.0f) + 0.06f * std::sin(angle * 11.0f + 1.0f);
    const float fall = 1.0f - Radius(x, y) / edge;
    return fall * (0.75f + 0.25f * std::sin(x * 9.0f) * std::sin(y * 7.0f));
}

void Build(DataTree& tree) {
    auto& archive = tree.Archive("data/game.dat");
    for (const Recipe* recipe : AllRecipes()) {
        EffectBuilder builder;
        recipe->build(builder);
        archive.Add(std::string("game/effect/bmsln/") + recipe->name + ".bmb", kit::WriteBmb(builder.data()));
    }
    archive.Add("game/effect/model/bm_shard.m3r", kit::WriteM3r(Shard()));
    archive.Add("game/effect/model/bm_cube.m3r", kit::WriteM3r(Cube()));
    archive.Add("game/effect/model/bm_chest.m3r", kit::WriteM3r(Chest()));
    archive.Add("game/effect/model/bm_chest.png", ChestPicture());
    archive.Add("game/effect/model/bm_exclam.m3r", kit::WriteM3r(Exclamation()));
    archive.Add("game/effect/model/bm_exclam.png", ExclamationPicture());
    float (*const shapes[])(float, float) = {GlowAlpha, SparkAlpha, RingAlpha, StarAlpha, SmokeAlpha};
    const auto names = EffectTextureNames();
    for (size_t i = 0; i < names.size(); ++i)
        archive.Add("game/effect/texture/" + names[i] + ".tga", AlphaTexture(shapes[i]));
}

const RecipeShelf shelf(0, kRecipes);
const ContentRegistrar registrar(30, "effects", Build);

}  // namespace

std::vector<EffectInfo> EffectCatalogue() {
    std::vector<EffectInfo> list;
    for (const fx::Recipe* recipe : fx::AllRecipes())
        list.push_back({recipe->name, recipe->holdFrames, recipe->endless});
    return list;
}

std::vector<std::string> EffectTextureNames() {
    return {"bm_glow", "bm_spark", "bm_ring", "bm_star", "bm_smoke"};
}

}  // namespace datatool
