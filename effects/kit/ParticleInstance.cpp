/*
 * Plays an effect: emits particles, ages and moves them, and turns the living ones into vertices
 * and draw calls. CreateNested builds a tree of instances in which an emitter has either its own
 * particle array or a child instance, and updates and passes walk down that tree. Update advances
 * the clock, steps old particles and emits new ones. VertexPass then fills ring memory and leaves
 * a batch in the emitter, which RenderPass draws and clears, so VertexPass must run first, with
 * the ring locked. Memory, registries, ring, renderer and lighting come from the Runtime
 * singleton.
 */
#include "effects/kit/ParticleInstance.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>

#include "effects/kit/Handles.h"
#include "effects/kit/Runtime.h"
#include "effects/kit/VertexRing.h"
#include "engine/base/SystemLog.h"

namespace effects::kit {
namespace {

using kovolib::Matrix;
using kovolib::Vec3;

constexpr float kTwoPi = 6.28318530718f;
constexpr uint32_t kBillboardVertices = 6;

// Blocks come from the runtime's current allocator and go back to whichever one is current at
// release, so it must not be swapped while instances live.
void* AllocBytes(size_t size) {
    return Runtime::Instance().allocator().Alloc(size, 8);
}
void FreeBytes(void* p) {
    if (p) Runtime::Instance().allocator().Free(p, 0);
}

// Mean length of the root's three axes: how much the root scales particle sizes.
float RootScale(const Matrix& m) {
    float sum = 0;
    for (int row = 0; row < 3; ++row)
        sum += std::sqrt(m(row, 0) * m(row, 0) + m(row, 1) * m(row, 1) + m(row, 2) * m(row, 2));
    return sum / 3.0f;
}

Vec3 Row(const Matrix& m, int row) {
    return {m(row, 0), m(row, 1), m(row, 2)};
}

Color Lerp(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Color Multiply(const Color& a, const Color& b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

void Put(Vertex* v, const Vec3& p, uint32_t diffuse, float u, float t) {
    *v = {p.x, p.y, p.z, diffuse, u, t};
}

}  // namespace

// The xorshift in Random01 can never leave a zero state, so a zero seed is replaced by a fixed
// one.
ParticleInstance::ParticleInstance(const EffectData& effect, uint32_t seed)
    : effect_(&effect), random_(seed != 0 ? seed : 0x6D2B79F5u) {}

ParticleInstance* ParticleInstance::Create(const EffectData& effect, uint32_t seed) {
    // Holds the effects from the outermost down to the one being built, one slot for each depth
    // from 0 to kMaxChildDepth; siblings reuse a slot.
    const EffectData* chain[kMaxChildDepth + 1] = {};
    return CreateNested(effect, seed, chain, 0);
}

// Builds one instance and, by recursion, its children. The emitters start with null pointers and
// are counted only once constructed, so after a failed allocation Destroy can free the partial
// tree before null is passed up.
ParticleInstance* ParticleInstance::CreateNested(const EffectData& effect, uint32_t seed, const EffectData** chain,
                                                 int depth) {
    // Null from here on means memory ran out; a refused child only leaves its emitter empty.
    void* memory = AllocBytes(sizeof(ParticleInstance));
    if (!memory) return nullptr;
    auto* instance = new (memory) ParticleInstance(effect, seed);
    chain[depth] = &effect;
    const uint32_t count = static_cast<uint32_t>(effect.emitters.size());
    if (count > 0) {
        void* block = AllocBytes(sizeof(Emitter) * count);
        if (!block) {
            Destroy(instance);
            return nullptr;
        }
        instance->emitters_ = static_cast<Emitter*>(block);
        for (uint32_t i = 0; i < count; ++i) new (&instance->emitters_[i]) Emitter();
        instance->emitterCount_ = count;
    }
    for (uint32_t i = 0; i < count; ++i) {
        Emitter& emitter = instance->emitters_[i];
        const EmitterDesc& desc = effect.emitters[i];
        emitter.desc = &desc;
        if (desc.kind != EmitterKind::Child) {
            // The array is left unconstructed: Spawn sets every field of a slot as it brings it to
            // life, and slots from alive onwards are not read.
            emitter.particles = static_cast<Particle*>(AllocBytes(sizeof(Particle) * desc.maxParticles));
            if (!emitter.particles) {
                Destroy(instance);
                return nullptr;
            }
            continue;
        }
        const Name& childName = effect.children[desc.child];
        Registries* registries = Runtime::Instance().registries();
        const EffectFileHandle* file = registries ? registries->effects.Find(childName) : nullptr;
        const EffectData* child = file ? file->effect() : nullptr;
        if (!child) {
            kovolib::SystemLog::Instance().Printf("ParticleInstance::Create: child effect %s is not loaded",
                                                  NameForLog(childName).c_str());
            continue;
        }
        // A file that contains itself, directly or through its children, would never stop nesting.
        const bool cycle = std::find(chain, chain + depth + 1, child) != chain + depth + 1;
        // With a limit of 4, an instance at depth 4 gets no children, which also keeps
        // chain[depth] inside its five slots. Only ancestors count as a cycle: two sibling
        // emitters may name the same file.
        if (cycle || depth + 1 > kMaxChildDepth) {
            kovolib::SystemLog::Instance().Printf("ParticleInstance::Create: child effect %s refused: %s",
                                                  NameForLog(childName).c_str(),
                                                  cycle ? "it contains itself" : "nested too deep");
            continue;
        }
        emitter.child = CreateNested(*child, seed * 747796405u + 2891336453u + i, chain, depth + 1);
        if (!emitter.child) {
            Destroy(instance);
            return nullptr;
        }
        emitter.child->SetRootMatrix(kovolib::MatrixTranslation(desc.offset.x, desc.offset.y, desc.offset.z));
    }
    return instance;
}

// Particles and child are released before the emitter's destructor runs, and the emitter block
// before the instance that points to it.
void ParticleInstance::Destroy(ParticleInstance* instance) {
    if (!instance) return;
    for (uint32_t i = 0; i < instance->emitterCount_; ++i) {
        Emitter& emitter = instance->emitters_[i];
        FreeBytes(emitter.particles);
        Destroy(emitter.child);
        emitter.~Emitter();
    }
    FreeBytes(instance->emitters_);
    instance->~ParticleInstance();
    FreeBytes(instance);
}

// A child's root is its emitter's offset followed by m, so the offset turns and scales with the
// parent. With offset (1, 0, 0) and an m that scales by 2 and then moves 5 along x, the child's
// origin lands at x = 1 * 2 + 5 = 7.
void ParticleInstance::SetRootMatrix(const Matrix& m) {
    root_ = m;
    for (uint32_t i = 0; i < emitterCount_; ++i) {
        Emitter& e = emitters_[i];
        if (e.child)
            e.child->SetRootMatrix(kovolib::MatrixMultiply(
                kovolib::MatrixTranslation(e.desc->offset.x, e.desc->offset.y, e.desc->offset.z), m));
    }
}

void ParticleInstance::SetRootColor(const Color& c) {
    color_ = c;
    for (uint32_t i = 0; i < emitterCount_; ++i)
        if (emitters_[i].child) emitters_[i].child->SetRootColor(c);
}

// Ending stops emission but lets living particles play out. Children that have not started are
// passed over: Update does not start them while end_ is set, and counts them as done.
void ParticleInstance::SetEndFlag(bool end) {
    end_ = end;
    for (uint32_t i = 0; i < emitterCount_; ++i)
        if (emitters_[i].child && emitters_[i].started) emitters_[i].child->SetEndFlag(end);
}

// The top 24 bits of the state fit a float exactly, so the result runs from 0 up to but not
// including 1. Adding, removing or reordering draws changes what a given seed plays.
float ParticleInstance::Random01() {
    random_ ^= random_ << 13;
    random_ ^= random_ >> 17;
    random_ ^= random_ << 5;
    return static_cast<float>(random_ >> 8) * (1.0f / 16777216.0f);
}

// Equal steps in z cut a sphere into bands of equal area, so directions do not crowd at the poles.
// The max keeps rounding from putting a negative number under the root.
Vec3 ParticleInstance::RandomUnit() {
    const float z = RandomRange(-1.0f, 1.0f);
    const float a = RandomRange(0.0f, kTwoPi);
    const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {r * std::cos(a), r * std::sin(a), z};
}

// A direction inside the cone of the given half-angle around the axis, spread evenly over its solid angle.
Vec3 ParticleInstance::ConeDirection(const Vec3& axis, float spread) {
    Vec3 d = axis.Normalized();
    if (d.LengthSquared() == 0) d = {0, 1, 0};
    if (spread <= 0) return d;
    const float cosMax = std::cos(std::min(spread, kTwoPi / 2));
    // Draws cosT evenly between cosMax and 1. A spread of 60 degrees has cosMax 0.5, and a draw of
    // 0.5 then gives cosT 0.75, about 41 degrees off the axis.
    const float cosT = 1.0f - Random01() * (1.0f - cosMax);
    const float sinT = std::sqrt(std::max(0.0f, 1.0f - cosT * cosT));
    const float phi = RandomRange(0.0f, kTwoPi);
    // The helper must not lie along d, or the cross product would shrink towards zero; near the x
    // axis, y takes over.
    const Vec3 helper = std::fabs(d.x) < 0.9f ? Vec3(1, 0, 0) : Vec3(0, 1, 0);
    const Vec3 u = kovolib::Vec3Cross(d, helper).Normalized();
    const Vec3 v = kovolib::Vec3Cross(d, u);
    return d * cosT + (u * std::cos(phi) + v * std::sin(phi)) * sinT;
}

void ParticleInstance::Spawn(Emitter& emitter) {
    const EmitterDesc& desc = *emitter.desc;
    // A full emitter drops the particle; this is also what limits a burst larger than
    // maxParticles.
    if (emitter.alive >= desc.maxParticles) return;
    Particle& p = emitter.particles[emitter.alive++];
    Vec3 position = desc.offset;
    Vec3 outward;
    switch (desc.shape) {
        case SpawnShape::Point:
            outward = RandomUnit();
            break;
        case SpawnShape::Sphere:
            outward = RandomUnit();
            position += outward * (desc.radius * Random01());
            break;
        case SpawnShape::Ring: {
            const float a = RandomRange(0.0f, kTwoPi);
            outward = {std::cos(a), std::sin(a), 0};
            position += outward * desc.radius;
            break;
        }
    }
    const Vec3 direction = (desc.flags & kRadial) ? outward : ConeDirection(desc.direction, desc.spread);
    p.velocity = direction * RandomRange(desc.speedMin, desc.speedMax);
    p.position = position;
    p.scale = 1.0f;
    // World-space particles take the root once, here, and then move free of it. The others stay in
    // the root's space and follow root_ as it stands when they are drawn.
    if (desc.flags & kWorldSpace) {
        p.position = kovolib::Vec3TransformCoord(position, root_);
        p.velocity = kovolib::Vec3TransformNormal(p.velocity, root_);
        p.scale = RootScale(root_);
    }
    p.age = 0;
    p.life = RandomRange(desc.lifeMin, desc.lifeMax);
    const bool spins = desc.spinMin != 0 || desc.spinMax != 0;
    p.rotation = spins ? RandomRange(0.0f, kTwoPi) : 0.0f;
    p.spin = RandomRange(desc.spinMin, desc.spinMax);
}

void ParticleInstance::StepParticles(Emitter& emitter, float dt) {
    const EmitterDesc& desc = *emitter.desc;
    // Clamped because a long step would otherwise reverse the velocity: drag 0.5 over a step of 3
    // gives 1 - 1.5 = -0.5, which becomes 0.
    const float keep = std::max(0.0f, 1.0f - desc.drag * dt);
    for (uint32_t i = 0; i < emitter.alive;) {
        Particle& p = emitter.particles[i];
        p.age += dt;
        if (p.age >= p.life) {
            // Order does not matter to the picture: the last particle takes the dead one's place.
            p = emitter.particles[--emitter.alive];
            // i stays put, so that the particle just moved in gets its own step.
            continue;
        }
        p.velocity += desc.gravity * dt;
        p.velocity.Scale(keep);
        p.position += p.velocity * dt;
        p.rotation += p.spin * dt;
        ++i;
    }
}

// Emission over the part of the step [t0, t1] that lies inside the emitter's window.
void ParticleInstance::Emit(Emitter& emitter, float t0, float t1) {
    const EmitterDesc& desc = *emitter.desc;
    // Comes before the start test, so an emitter ended before its start is done without firing its
    // burst.
    if (end_) {
        emitter.done = true;
        return;
    }
    if (t1 < desc.start) return;
    const float stop = desc.duration > 0 ? desc.start + desc.duration : std::numeric_limits<float>::infinity();
    if (!emitter.started) {
        emitter.started = true;
        for (uint32_t i = 0; i < desc.burst; ++i) Spawn(emitter);
    }
    // Start 10, duration 5 and a step from 14 to 17 give min(17, 15) - max(14, 10) = 1, so only
    // one unit of the step emits.
    const float span = std::min(t1, stop) - std::max(t0, desc.start);
    if (span > 0 && desc.rate > 0) {
        // The fraction left after floor carries over: rate 2.5 with steps of 1 spawns 2, then 3.
        emitter.accumulator += desc.rate * span;
        const float whole = std::floor(emitter.accumulator);
        emitter.accumulator -= whole;
        const uint32_t room = desc.maxParticles - emitter.alive;
        // Compared as floats first, since casting a value beyond the range of uint32_t is
        // undefined. Particles without room are dropped, not owed to later steps.
        const uint32_t count = whole >= static_cast<float>(room) ? room : static_cast<uint32_t>(whole);
        for (uint32_t i = 0; i < count; ++i) Spawn(emitter);
    }
    if (t1 >= stop) emitter.done = true;
}

void ParticleInstance::Update(const UpdateInfo& info) {
    float dt = info.Step();
    // The form !(dt > 0) catches NaN as well. A zero step holds the clock, though an emitter whose
    // start has been reached still fires its burst.
    if (!(dt > 0) || !std::isfinite(dt)) dt = 0;
    const float t0 = time_;
    const float t1 = time_ + dt;
    time_ = t1;
    for (uint32_t i = 0; i < emitterCount_; ++i) {
        Emitter& e = emitters_[i];
        if (e.desc->kind == EmitterKind::Child) {
            if (!e.started && !end_ && t1 >= e.desc->start) e.started = true;
            if (e.started && e.child) e.child->Update(info);
            // A child that was left out counts as done, so it cannot hold up IsFinished. One that
            // has not started is done only when the end flag bars it from starting.
            e.done = !e.child || (e.started ? e.child->IsFinished() : end_);
            continue;
        }
        // Stepping before emitting frees slots for Emit and leaves new particles at age 0 for this
        // frame.
        StepParticles(e, dt);
        if (!e.done) Emit(e, t0, t1);
    }
}

// The end of emission is not enough: the last particles must die too. An effect without emitters
// is finished at once.
bool ParticleInstance::IsFinished() const {
    for (uint32_t i = 0; i < emitterCount_; ++i)
        if (!emitters_[i].done || emitters_[i].alive > 0) return false;
    return true;
}

uint32_t ParticleInstance::liveParticles() const {
    uint32_t total = 0;
    for (uint32_t i = 0; i < emitterCount_; ++i) {
        total += emitters_[i].alive;
        if (emitters_[i].child) total += emitters_[i].child->liveParticles();
    }
    return total;
}

// The three colours sit at the start, middle and end of the life: t = 0.75 gives (0.75 - 0.5) * 2
// = 0.5, halfway from the second to the third.
Color ParticleInstance::LifeColor(const EmitterDesc& desc, float t) const {
    const Color c = t < 0.5f ? Lerp(desc.colors[0], desc.colors[1], t * 2.0f)
                             : Lerp(desc.colors[1], desc.colors[2], (t - 0.5f) * 2.0f);
    return Multiply(c, color_);
}

void ParticleInstance::WriteBillboards(Emitter& emitter, const DrawInfo& info) {
    const EmitterDesc& desc = *emitter.desc;
    VertexRing* ring = Runtime::Instance().vertexRing();
    uint32_t granted = 0;
    Vertex* out = ring->Allocate(emitter.alive * kBillboardVertices, kBillboardVertices, &granted);
    emitter.batch.vertices = out;
    emitter.batch.vertexCount = granted;
    if (!out) return;
    const Vec3 right = Row(info.inverseView, 0).Normalized();
    const Vec3 up = Row(info.inverseView, 1).Normalized();
    const Vec3 forward = Row(info.inverseView, 2).Normalized();
    const bool world = (desc.flags & kWorldSpace) != 0;
    const float rootScale = RootScale(root_);
    // Counts by what the ring granted, not by alive, so a short grant leaves the last particles
    // undrawn.
    for (uint32_t i = 0; i < granted / kBillboardVertices; ++i, out += kBillboardVertices) {
        const Particle& p = emitter.particles[i];
        const float t = std::min(p.age / p.life, 1.0f);
        const float half =
            0.5f * (desc.sizeStart + (desc.sizeEnd - desc.sizeStart) * t) * (world ? p.scale : rootScale);
        const uint32_t diffuse = PackColor(LifeColor(desc, t));
        const Vec3 centre = world ? p.position : kovolib::Vec3TransformCoord(p.position, root_);
        Vec3 across, along;  // half extents: across the quad (u) and along it (v)
        bool stretched = false;
        if (desc.flags & kStretch) {
            const Vec3 v = world ? p.velocity : kovolib::Vec3TransformNormal(p.velocity, root_);
            const float speed = v.Length();
            // Crossing the unit velocity with the view axis gives the width direction of a quad
            // that faces the camera. It vanishes for a particle at rest or flying along the view
            // axis, which then gets the plain rotated quad.
            const Vec3 side = speed > 1e-6f ? kovolib::Vec3Cross(v * (1.0f / speed), forward) : Vec3();
            const float sideLength = side.Length();
            if (sideLength > 1e-6f) {
                // At scale 1, half 0.5, speed 4 and stretch 0.25 give a half length of 0.5 + 0.5 *
                // 4 * 0.25 = 1; dividing by speed makes v a unit vector.
                along = v * ((half + 0.5f * speed * desc.stretch * (world ? p.scale : rootScale)) / speed);
                across = side * (half / sideLength);
                stretched = true;
            }
        }
        if (!stretched) {
            const float c = std::cos(p.rotation), s = std::sin(p.rotation);
            across = (right * c + up * s) * half;
            along = (up * c - right * s) * half;
        }
        const Vec3 topLeft = centre - across + along, topRight = centre + across + along;
        const Vec3 bottomLeft = centre - across - along, bottomRight = centre + across - along;
        Put(out + 0, topLeft, diffuse, 0, 0);
        Put(out + 1, topRight, diffuse, 1, 0);
        Put(out + 2, bottomLeft, diffuse, 0, 1);
        Put(out + 3, topRight, diffuse, 1, 0);
        Put(out + 4, bottomRight, diffuse, 1, 1);
        Put(out + 5, bottomLeft, diffuse, 0, 1);
    }
}

void ParticleInstance::WriteModels(Emitter& emitter) {
    const EmitterDesc& desc = *emitter.desc;
    Registries* registries = Runtime::Instance().registries();
    const ModelHandle* handle = registries ? registries->models.Find(effect_->models[desc.model]) : nullptr;
    const ModelData* model = handle ? handle->model() : nullptr;
    if (!model) return;
    const uint32_t perParticle = static_cast<uint32_t>(model->indices.size());
    uint32_t granted = 0;
    Vertex* out = Runtime::Instance().vertexRing()->Allocate(emitter.alive * perParticle, perParticle, &granted);
    emitter.batch.vertices = out;
    emitter.batch.vertexCount = granted;
    if (!out) return;

    const EffectEnvironment& env = Runtime::Instance().environment();
    const Vec3 toLight =
        Vec3(env.lightDirection().x, env.lightDirection().y, env.lightDirection().z).Normalized().Negate();
    const Vec3 lightColor(env.lightColor().x, env.lightColor().y, env.lightColor().z);
    const Vec3 ambient(env.ambient().x, env.ambient().y, env.ambient().z);
    const bool world = (desc.flags & kWorldSpace) != 0;
    for (uint32_t i = 0; i < granted / perParticle; ++i) {
        const Particle& p = emitter.particles[i];
        const float t = std::min(p.age / p.life, 1.0f);
        // Particles in the root's space take no root scale here, because root_ is multiplied into
        // m below and would count twice.
        const float size = (desc.sizeStart + (desc.sizeEnd - desc.sizeStart) * t) * (world ? p.scale : 1.0f);
        // The order matters: size and turn about the particle's own origin, then the move to its
        // place, then the root.
        Matrix m =
            kovolib::MatrixMultiply(kovolib::MatrixScaling(size, size, size), kovolib::MatrixRotationY(p.rotation));
        m = kovolib::MatrixMultiply(m, kovolib::MatrixTranslation(p.position.x, p.position.y, p.position.z));
        if (!world) m = kovolib::MatrixMultiply(m, root_);
        const Color base = LifeColor(desc, t);
        for (uint16_t index : model->indices) {
            const ModelVertex& mv = model->vertices[index];
            const Vec3 n = kovolib::Vec3TransformNormal(mv.normal, m).Normalized();
            const float lambert = std::max(0.0f, kovolib::Vec3Dot(n, toLight));
            const Vec3 light = ambient + lightColor * lambert;
            // Light is capped at 1 in each channel, so it can dim the base colour but not brighten
            // it: ambient 0.2 plus a light of 1 at lambert 0.9 makes 1.1, used as 1.
            const Color lit{base.r * std::min(light.x, 1.0f), base.g * std::min(light.y, 1.0f),
                            base.b * std::min(light.z, 1.0f), base.a};
            Put(out++, kovolib::Vec3TransformCoord(mv.position, m), PackColor(lit), mv.uv.x, mv.uv.y);
        }
    }
}

void ParticleInstance::VertexPass(const DrawInfo& info) {
    VertexRing* ring = Runtime::Instance().vertexRing();
    Registries* registries = Runtime::Instance().registries();
    for (uint32_t i = 0; i < emitterCount_; ++i) {
        Emitter& e = emitters_[i];
        // Cleared even when the emitter is skipped below, so RenderPass cannot meet vertices from
        // an earlier frame.
        e.batch = Batch();
        if (e.child) {
            e.child->VertexPass(info);
            continue;
        }
        // WriteBillboards and WriteModels use the ring without testing it; this check covers them.
        if (e.alive == 0 || !ring || !ring->IsLocked()) continue;
        const EmitterDesc& desc = *e.desc;
        e.batch.blend = desc.blend;
        if (desc.texture != kNoIndex) {
            const auto& names = desc.kind == EmitterKind::Model ? effect_->modelTextures : effect_->textures;
            e.batch.textureName = names[desc.texture];
            e.batch.texture = registries ? registries->textures.Find(e.batch.textureName) : nullptr;
        }
        if (desc.kind == EmitterKind::Model)
            WriteModels(e);
        else
            WriteBillboards(e, info);
    }
}

void ParticleInstance::RenderPass(const DrawInfo& info) {
    BatchRenderer* renderer = Runtime::Instance().renderer();
    for (uint32_t i = 0; i < emitterCount_; ++i) {
        Emitter& e = emitters_[i];
        if (e.child) {
            e.child->RenderPass(info);
            continue;
        }
        // A batch is drawn once: its vertices belong to the ring only until the next rewind.
        if (renderer && e.batch.vertexCount > 0) renderer->DrawBatch(e.batch, info);
        e.batch = Batch();
    }
}

// Batches point into ring memory, so they are forgotten; the particles stay, and the next
// VertexPass writes them anew.
void ParticleInstance::OnLostDevice() {
    for (uint32_t i = 0; i < emitterCount_; ++i) {
        emitters_[i].batch = Batch();
        if (emitters_[i].child) emitters_[i].child->OnLostDevice();
    }
}

void ParticleInstance::OnResetDevice() {
    for (uint32_t i = 0; i < emitterCount_; ++i)
        if (emitters_[i].child) emitters_[i].child->OnResetDevice();
}

Instance* ParticleFactory::Create(const EffectFileHandle& file) {
    const EffectData* effect = file.effect();
    if (!effect) return nullptr;
    return ParticleInstance::Create(*effect, Runtime::Instance().NextSeed());
}

// The cast is unchecked, so the instance must be one that ParticleInstance::Create made.
void ParticleFactory::Destroy(Instance* instance) {
    ParticleInstance::Destroy(static_cast<ParticleInstance*>(instance));
}

}  // namespace effects::kit
