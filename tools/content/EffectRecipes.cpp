#include "tools/content/EffectRecipes.h"

#include <algorithm>
#include <cmath>

namespace datatool::fx {

namespace kit = effects::kit;

uint32_t EffectBuilder::IndexOf(std::vector<kit::Name>& table, const char* name) {
    const kit::Name wide = kit::NameFromAscii(name);
    for (uint32_t i = 0; i < table.size(); ++i)
        if (table[i] == wide) return i;
    table.push_back(wide);
    return static_cast<uint32_t>(table.size() - 1);
}

// A one-off emitter: `count` particles at `start`, living `lifeMin` to `lifeMax` frames. A null texture
// draws the particles in their colour alone.
EmitterDesc Once(EffectBuilder& b, const char* texture, uint32_t count, float lifeMin, float lifeMax, float start) {
    EmitterDesc e;
    e.kind = EmitterKind::Billboard;
    e.blend = BlendMode::Additive;
    e.texture = texture ? b.Texture(texture) : kit::kNoIndex;
    e.maxParticles = count;
    e.burst = count;
    e.start = start;
    e.duration = 1;
    e.lifeMin = lifeMin;
    e.lifeMax = lifeMax;
    return e;
}

// A steady emitter: `rate` particles per frame for `duration` frames (0: until the effect is ended).
EmitterDesc Steady(EffectBuilder& b, const char* texture, float rate, float duration, float lifeMin, float lifeMax,
                   float start) {
    EmitterDesc e = Once(b, texture, 0, lifeMin, lifeMax, start);
    e.burst = 0;
    e.rate = rate;
    e.duration = duration;
    e.maxParticles = static_cast<uint32_t>(std::ceil(rate * lifeMax)) + 2;
    return e;
}

// Adds a burst at the start of a steady emitter, with room for it.
void AddBurst(EmitterDesc& e, uint32_t count) {
    e.burst = count;
    e.maxParticles += count;
}

void Colors(EmitterDesc& e, const Color& first, const Color& middle, const Color& last) {
    e.colors[0] = first;
    e.colors[1] = middle;
    e.colors[2] = last;
}

// Sparks flying out from a point and slowing down, drawn as streaks along their flight.
EmitterDesc& Sparks(EffectBuilder& b, uint32_t count, float speed, float life, float size, const Color& hot,
                    const Color& cool, float start) {
    EmitterDesc e = Once(b, "bm_spark", count, life * 0.6f, life, start);
    e.flags = kit::kRadial | kit::kStretch;
    e.speedMin = speed * 0.5f;
    e.speedMax = speed;
    e.drag = 0.08f;
    e.gravity = {0, -0.12f, 0};
    e.sizeStart = size;
    e.sizeEnd = size * 0.5f;
    e.stretch = 2.0f;
    Colors(e, hot, cool, Clear(cool));
    return b.Add(e);
}

// One soft glow that swells and fades.
EmitterDesc& Flash(EffectBuilder& b, float from, float to, float life, const Color& c, float start) {
    EmitterDesc e = Once(b, "bm_glow", 1, life, life, start);
    e.sizeStart = from;
    e.sizeEnd = to;
    Colors(e, c, C(c.r, c.g, c.b, c.a * 0.6f), Clear(c));
    return b.Add(e);
}

// One thin ring that widens and fades.
EmitterDesc& RingWave(EffectBuilder& b, float from, float to, float life, const Color& c, float start) {
    EmitterDesc e = Once(b, "bm_ring", 1, life, life, start);
    e.sizeStart = from;
    e.sizeEnd = to;
    Colors(e, c, c, Clear(c));
    return b.Add(e);
}

// Glows set out on a circle in the screen plane, moving outwards (or inwards for a negative speed).
EmitterDesc& Circle(EffectBuilder& b, uint32_t count, float radius, float speed, float life, float size, const Color& c,
                    float start) {
    EmitterDesc e = Once(b, "bm_glow", count, life * 0.8f, life, start);
    e.flags = kit::kRadial;
    e.shape = SpawnShape::Ring;
    e.radius = radius;
    e.speedMin = e.speedMax = speed;
    e.sizeStart = size;
    e.sizeEnd = size * 0.3f;
    Colors(e, c, c, Clear(c));
    return b.Add(e);
}

// Glows rising from a circle round the effect's feet: auras, stat changes, pillars.
EmitterDesc& Rising(EffectBuilder& b, const char* texture, float rate, float duration, float radius, float speed,
                    float life, float size, const Color& c, float start) {
    EmitterDesc e = Steady(b, texture, rate, duration, life * 0.7f, life, start);
    e.shape = SpawnShape::Sphere;
    e.radius = radius;
    e.direction = {0, speed >= 0 ? 1.0f : -1.0f, 0};
    e.spread = 0.2f;
    e.speedMin = std::fabs(speed) * 0.6f;
    e.speedMax = std::fabs(speed);
    e.sizeStart = size;
    e.sizeEnd = size * 0.4f;
    Colors(e, Clear(c), c, Clear(c));
    return b.Add(e);
}

// The body of a shot: a flickering core that moves with it and a trail left in the world behind it.
void ShotBody(EffectBuilder& b, float size, const Color& core, const Color& trail) {
    EmitterDesc centre = Steady(b, "bm_glow", 1.0f, 0, 3, 3);
    centre.sizeStart = size;
    centre.sizeEnd = size * 0.8f;
    Colors(centre, core, core, Clear(core));
    b.Add(centre);
    EmitterDesc tail = Steady(b, "bm_glow", 1.0f, 0, 10, 12);
    tail.flags = kit::kWorldSpace;
    tail.shape = SpawnShape::Sphere;
    tail.radius = size * 0.15f;
    tail.sizeStart = size * 0.7f;
    tail.sizeEnd = size * 0.1f;
    Colors(tail, trail, trail, Clear(trail));
    b.Add(tail);
}

// Pieces of a model thrown out and falling.
EmitterDesc& Debris(EffectBuilder& b, const char* model, uint32_t count, float speed, float life, float size,
                    const Color& c) {
    EmitterDesc e = Once(b, nullptr, count, life * 0.7f, life);  // models are drawn in their lit colour
    e.kind = EmitterKind::Model;
    e.model = b.Model(model);
    e.blend = BlendMode::Alpha;
    e.direction = {0, 1, 0};
    e.spread = 1.2f;
    e.speedMin = speed * 0.5f;
    e.speedMax = speed;
    e.gravity = {0, -0.35f, 0};
    e.sizeStart = e.sizeEnd = size;
    e.spinMin = -0.3f;
    e.spinMax = 0.3f;
    Colors(e, c, c, Clear(c));
    return b.Add(e);
}

// Slow puffs of smoke or mist, drawn with ordinary alpha blending.
EmitterDesc& Smoke(EffectBuilder& b, float rate, float duration, float radius, float life, float size, const Color& c,
                   float start) {
    EmitterDesc e = Steady(b, "bm_smoke", rate, duration, life * 0.7f, life, start);
    e.blend = BlendMode::Alpha;
    e.shape = SpawnShape::Sphere;
    e.radius = radius;
    e.direction = {0, 1, 0};
    e.spread = 0.8f;
    e.speedMin = 0.1f;
    e.speedMax = 0.5f;
    e.sizeStart = size * 0.5f;
    e.sizeEnd = size;
    e.spinMin = -0.02f;
    e.spinMax = 0.02f;
    Colors(e, Clear(c), c, Clear(c));
    return b.Add(e);
}

// Stars that appear, turn and fade at random points of a sphere.
EmitterDesc& Twinkle(EffectBuilder& b, float rate, float duration, float radius, float life, float size, const Color& c,
                     float start) {
    EmitterDesc e = Steady(b, "bm_star", rate, duration, life * 0.6f, life, start);
    e.shape = SpawnShape::Sphere;
    e.radius = radius;
    e.sizeStart = size;
    e.sizeEnd = size * 0.2f;
    e.spinMin = -0.1f;
    e.spinMax = 0.1f;
    Colors(e, c, c, Clear(c));
    return b.Add(e);
}

// A beam: glows streaming along the effect's -x axis, which the casters turn toward the target.
void Beam(EffectBuilder& b, float duration, float speed, float size, const Color& c) {
    EmitterDesc e = Steady(b, "bm_glow", 3.0f, duration, 30, 30);
    e.direction = {-1, 0, 0};
    e.speedMin = e.speedMax = speed;
    e.sizeStart = size;
    e.sizeEnd = size * 0.6f;
    Colors(e, c, c, Clear(c));
    b.Add(e);
    EmitterDesc root = Steady(b, "bm_glow", 0.5f, duration, 8, 8);
    root.sizeStart = size * 2.5f;
    root.sizeEnd = size * 2.0f;
    Colors(root, C(1, 1, 1, 0.8f), c, Clear(c));
    b.Add(root);
}

// A one-off hit: a flash, sparks and a ring in three colours.
void Hit(EffectBuilder& b, float scale, const Color& flash, const Color& hot, const Color& cool) {
    Flash(b, 10 * scale, 40 * scale, 12, flash);
    Sparks(b, 10, 6 * scale, 18, 4 * scale, hot, cool);
    RingWave(b, 8 * scale, 50 * scale, 14, cool);
}

// A slash: streaks thrown along one diagonal.
void Slash(EffectBuilder& b, float scale, const Color& hot, const Color& cool, float start, const Vec3& direction) {
    EmitterDesc& s = Sparks(b, 14, 9 * scale, 12, 5 * scale, hot, cool, start);
    s.flags = kit::kStretch;
    s.direction = direction;
    s.spread = 0.12f;
    s.shape = SpawnShape::Sphere;
    s.radius = 6 * scale;
    Flash(b, 12 * scale, 30 * scale, 10, hot, start);
}

// An explosion: flash, fire sparks, smoke and a shock ring.
void Explosion(EffectBuilder& b, float scale, const Color& fire, float start) {
    Flash(b, 20 * scale, 80 * scale, 18, C(1, 0.95f, 0.8f), start);
    Sparks(b, 18, 8 * scale, 26, 6 * scale, C(1, 0.9f, 0.5f), fire, start);
    RingWave(b, 10 * scale, 110 * scale, 20, fire, start);
    AddBurst(Smoke(b, 0, 1, 12 * scale, 40, 40 * scale, C(0.25f, 0.22f, 0.2f, 0.7f), start), 6);
}

// A stat change: glows rising (or sinking) round the unit with a ring at the feet.
void StatChange(EffectBuilder& b, bool up, const Color& c) {
    Rising(b, "bm_glow", 1.2f, 40, 18, up ? 2.0f : -1.5f, 24, 10, c);
    EmitterDesc& arrows = Sparks(b, 6, up ? 5.0f : 4.0f, 24, 5, C(1, 1, 1), c, 6);
    arrows.flags = kit::kStretch;
    arrows.direction = {0, up ? 1.0f : -1.0f, 0};
    arrows.spread = 0.15f;
    arrows.gravity = {};
    arrows.shape = SpawnShape::Sphere;
    arrows.radius = 16;
    RingWave(b, 10, 60, 24, c);
}

// A shield that stands while its owner guards.
void Shield(EffectBuilder& b, float size, const Color& c) {
    EmitterDesc wall = Steady(b, "bm_ring", 0.2f, 0, 20, 20);
    wall.sizeStart = size * 0.9f;
    wall.sizeEnd = size * 1.1f;
    Colors(wall, Clear(c), c, Clear(c));
    b.Add(wall);
    Twinkle(b, 0.4f, 0, size * 0.5f, 16, size * 0.2f, c);
}

// A guard broken: shards of the shield thrown out, a ring and a flash.
void ShieldCrash(EffectBuilder& b, float size, const Color& c) {
    Debris(b, "bm_shard", 10, 5, 30, size * 0.12f, c);
    RingWave(b, size * 0.8f, size * 2.2f, 20, c);
    Flash(b, size * 0.5f, size * 1.2f, 12, C(1, 1, 1));
}

// A spell's long stage: a steady body for `length` frames with waves at the given frames.
void SpellStage(EffectBuilder& b, float length, float radius, const Color& body, const Color& wave,
                std::initializer_list<float> waves) {
    Rising(b, "bm_glow", 2.0f, length, radius, 1.5f, 40, 16, body);
    Twinkle(b, 0.6f, length, radius * 1.2f, 30, 10, wave);
    for (float at : waves) {
        RingWave(b, radius * 0.3f, radius * 2.5f, 24, wave, at);
        Flash(b, radius * 0.4f, radius * 1.2f, 16, C(1, 1, 1, 0.8f), at);
    }
}

namespace {

struct Shelf {
    int rank;
    std::span<const Recipe> recipes;
};

std::vector<Shelf>& Shelves() {
    static std::vector<Shelf> shelves;
    return shelves;
}

}  // namespace

RecipeShelf::RecipeShelf(int rank, std::span<const Recipe> recipes) {
    Shelves().push_back({rank, recipes});
}

std::vector<const Recipe*> AllRecipes() {
    std::vector<Shelf> shelves = Shelves();
    std::stable_sort(shelves.begin(), shelves.end(), [](const Shelf& a, const Shelf& b) { return a.rank < b.rank; });
    std::vector<const Recipe*> all;
    for (const Shelf& shelf : shelves)
        for (const Recipe& recipe : shelf.recipes) all.push_back(&recipe);
    return all;
}

}  // namespace datatool::fx
