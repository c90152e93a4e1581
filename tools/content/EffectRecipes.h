#pragma once
// The building blocks of the effect files: a builder that collects an effect's emitters and name tables, the
// emitter shapes every effect is made of (bursts, flashes, rings, sparks, trails, debris, smoke, beams, hits,
// shields, spell stages), and the recipe shelves each content file puts its effects on. The effects file
// writes every recipe of every shelf, shelves in rank order and each shelf in its own order.
#include <cstdint>
#include <span>
#include <vector>

#include "effects/kit/BmbFormat.h"

namespace datatool::fx {

using effects::kit::BlendMode;
using effects::kit::Color;
using effects::kit::EffectData;
using effects::kit::EmitterDesc;
using effects::kit::EmitterKind;
using effects::kit::SpawnShape;
using kovolib::Vec3;

inline Color C(float r, float g, float b, float a = 1.0f) {
    return {r, g, b, a};
}
inline Color Clear(const Color& c) {
    return {c.r, c.g, c.b, 0.0f};
}

// Collects the name tables while emitters are added.
class EffectBuilder {
public:
    uint32_t Texture(const char* name) { return IndexOf(data_.textures, name); }
    uint32_t Model(const char* name) { return IndexOf(data_.models, name); }
    uint32_t ModelTexture(const char* name) { return IndexOf(data_.modelTextures, name); }
    uint32_t Child(const char* name) { return IndexOf(data_.children, name); }
    EmitterDesc& Add(const EmitterDesc& e) {
        data_.emitters.push_back(e);
        return data_.emitters.back();
    }
    const EffectData& data() const { return data_; }

private:
    static uint32_t IndexOf(std::vector<effects::kit::Name>& table, const char* name);
    EffectData data_;
};

// A one-off emitter: `count` particles at `start`, living `lifeMin` to `lifeMax` frames. A null texture
// draws the particles in their colour alone.
EmitterDesc Once(EffectBuilder& b, const char* texture, uint32_t count, float lifeMin, float lifeMax, float start = 0);

// A steady emitter: `rate` particles per frame for `duration` frames (0: until the effect is ended).
EmitterDesc Steady(EffectBuilder& b, const char* texture, float rate, float duration, float lifeMin, float lifeMax,
                   float start = 0);

// Adds a burst at the start of a steady emitter, with room for it.
void AddBurst(EmitterDesc& e, uint32_t count);

void Colors(EmitterDesc& e, const Color& first, const Color& middle, const Color& last);

// Sparks flying out from a point and slowing down, drawn as streaks along their flight.
EmitterDesc& Sparks(EffectBuilder& b, uint32_t count, float speed, float life, float size, const Color& hot,
                    const Color& cool, float start = 0);

// One soft glow that swells and fades.
EmitterDesc& Flash(EffectBuilder& b, float from, float to, float life, const Color& c, float start = 0);

// One thin ring that widens and fades.
EmitterDesc& RingWave(EffectBuilder& b, float from, float to, float life, const Color& c, float start = 0);

// Glows set out on a circle in the screen plane, moving outwards (or inwards for a negative speed).
EmitterDesc& Circle(EffectBuilder& b, uint32_t count, float radius, float speed, float life, float size, const Color& c,
                    float start = 0);

// Glows rising from a circle round the effect's feet: auras, stat changes, pillars.
EmitterDesc& Rising(EffectBuilder& b, const char* texture, float rate, float duration, float radius, float speed,
                    float life, float size, const Color& c, float start = 0);

// The body of a shot: a flickering core that moves with it and a trail left in the world behind it.
void ShotBody(EffectBuilder& b, float size, const Color& core, const Color& trail);

// Pieces of a model thrown out and falling.
EmitterDesc& Debris(EffectBuilder& b, const char* model, uint32_t count, float speed, float life, float size,
                    const Color& c);

// Slow puffs of smoke or mist, drawn with ordinary alpha blending.
EmitterDesc& Smoke(EffectBuilder& b, float rate, float duration, float radius, float life, float size, const Color& c,
                   float start = 0);

// Stars that appear, turn and fade at random points of a sphere.
EmitterDesc& Twinkle(EffectBuilder& b, float rate, float duration, float radius, float life, float size, const Color& c,
                     float start = 0);

// A beam: glows streaming along the effect's -x axis, which the casters turn toward the target.
void Beam(EffectBuilder& b, float duration, float speed, float size, const Color& c);

// A one-off hit: a flash, sparks and a ring in three colours.
void Hit(EffectBuilder& b, float scale, const Color& flash, const Color& hot, const Color& cool);

// A slash: streaks thrown along one diagonal.
void Slash(EffectBuilder& b, float scale, const Color& hot, const Color& cool, float start = 0,
           const Vec3& direction = {1, 1, 0});

// An explosion: flash, fire sparks, smoke and a shock ring.
void Explosion(EffectBuilder& b, float scale, const Color& fire, float start = 0);

// A stat change: glows rising (or sinking) round the unit with a ring at the feet.
void StatChange(EffectBuilder& b, bool up, const Color& c);

// A shield that stands while its owner guards.
void Shield(EffectBuilder& b, float size, const Color& c);

// A guard broken: shards of the shield thrown out, a ring and a flash.
void ShieldCrash(EffectBuilder& b, float size, const Color& c);

// A spell's long stage: a steady body for `length` frames with waves at the given frames.
void SpellStage(EffectBuilder& b, float length, float radius, const Color& body, const Color& wave,
                std::initializer_list<float> waves);

struct Recipe {
    const char* name;
    int holdFrames;  // 0 with endless
    bool endless;
    void (*build)(EffectBuilder&);
};

constexpr bool kEndless = true;
constexpr bool kFinite = false;

// Puts a content file's recipes on the shelf at `rank` (a static object of the file, like the content
// registrar); the recipes must live as long as the program (a static array).
struct RecipeShelf {
    RecipeShelf(int rank, std::span<const Recipe> recipes);
};

// Every recipe of every shelf, shelves by rank (equal ranks in registration order).
std::vector<const Recipe*> AllRecipes();

}  // namespace datatool::fx
