#pragma once
// The .bmb effect file: a fixed 0x80-byte header, a data area (name tables and emitter records) and a
// string area (UTF-16 names). All fields are little-endian.
//
// Header:
//   0x00  4 bytes  magic "LVEF"
//   0x04  u16      version (1)
//   0x06  u16      header size (0x80)
//   0x09  u8       bit 0: the bytes have been prepared (checked) in place; a prepared copy is not
//                  prepared again
//   0x0C  u32      file size
//   0x10/0x18  u32 number / data-area offset of the particle-texture name table
//   0x20/0x28  u32 number / data-area offset of the model name table
//   0x30/0x38  u32 number / data-area offset of the model-texture name table
//   0x40/0x48  u32 number / data-area offset of the child-effect name table
//   0x50/0x58  u32 number / data-area offset of the emitter records
//   0x60  u32      size of one emitter record (kEmitterRecordSize)
//   0x78  u32      offset of the string area from the start of the file
//   0x7C  u32      offset of the data area from the start of the file
// A name table is an array of u32, entry i the offset of name i within the string area; a name is a
// NUL-terminated UTF-16 string. The data area runs to the string area when that follows it, else to the
// end of the file; the string area likewise. Unused header bytes are zero.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "effects/kit/KitTypes.h"
#include "engine/base/Math.h"

namespace effects::kit {

constexpr uint32_t kBmbHeaderSize = 0x80;
constexpr uint32_t kBmbVersion = 1;
constexpr uint32_t kEmitterRecordSize = 180;
constexpr uint32_t kNoIndex = 0xFFFFFFFFu;
constexpr uint8_t kBmbPreparedBit = 0x01;

// Limits a file is checked against; they are far above what any effect needs.
constexpr uint32_t kMaxNamesPerTable = 256;
constexpr uint32_t kMaxEmitters = 64;
constexpr uint32_t kMaxParticlesPerEmitter = 4096;
constexpr size_t kMaxNameLength = 255;
constexpr float kMaxFrames = 1.0e6f;

enum class EmitterKind : uint32_t {
    Billboard = 0,  // camera-facing textured quads
    Model = 1,      // a copy of an .m3r model per particle, lit by the environment
    Child = 2,      // plays a child effect file at the emitter's offset
};

enum EmitterFlag : uint32_t {
    kWorldSpace = 1u,  // particles stay where they were emitted when the effect moves (trails)
    kStretch = 2u,     // billboards stretch along their velocity (sparks, streaks)
    kRadial = 4u,      // particles move away from the emitter origin instead of along the direction cone
    kEmitterFlagMask = 7u,
};

enum class SpawnShape : uint32_t {
    Point = 0,
    Sphere = 1,  // inside a sphere of the radius
    Ring = 2,    // on a circle of the radius in the x-y plane
};

// One emitter record of the data area: 45 little-endian 32-bit words, in this order.
struct EmitterDesc {
    EmitterKind kind = EmitterKind::Billboard;
    uint32_t flags = 0;
    BlendMode blend = BlendMode::Additive;
    uint32_t texture = kNoIndex;  // billboard: particle-texture table; model: model-texture table
    uint32_t model = kNoIndex;    // model table (model emitters)
    uint32_t child = kNoIndex;    // child table (child emitters)
    uint32_t maxParticles = 0;
    uint32_t burst = 0;              // particles emitted at the start
    float start = 0;                 // frame at which the emitter starts
    float duration = 0;              // frames it emits; 0 emits until the effect is told to end
    float rate = 0;                  // particles per frame while emitting
    float lifeMin = 1, lifeMax = 1;  // frames
    SpawnShape shape = SpawnShape::Point;
    float radius = 0;
    kovolib::Vec3 offset;  // emitter origin in effect space
    kovolib::Vec3 direction{0, 1, 0};
    float spread = 0;                  // half-angle of the direction cone, radians
    float speedMin = 0, speedMax = 0;  // units per frame
    kovolib::Vec3 gravity;             // added to the velocity every frame
    float drag = 0;                    // fraction of the velocity lost per frame
    float sizeStart = 1, sizeEnd = 1;  // quad edge length or model scale
    float stretch = 0;                 // stretched billboards: extra length per unit of speed
    float spinMin = 0, spinMax = 0;    // radians per frame
    Color colors[3];                   // colour at the start, middle and end of a particle's life

    bool operator==(const EmitterDesc&) const = default;
};

struct EffectData {
    std::vector<Name> textures;  // particle textures (kind 0)
    std::vector<Name> models;
    std::vector<Name> modelTextures;  // model textures (kind 1)
    std::vector<Name> children;       // child effect files
    std::vector<EmitterDesc> emitters;

    bool operator==(const EffectData&) const = default;
};

// Reads and checks a whole file: the header, every table and name against the areas, every emitter
// record's values and indexes. Returns nothing and says why when anything is wrong.
std::optional<EffectData> ReadBmb(const uint8_t* data, size_t size, std::string* error);
std::vector<uint8_t> WriteBmb(const EffectData& effect);

// Checks the copy and marks it prepared (byte 9, bit 0). Preparing a prepared copy again reads it
// without changing it. False (and the bytes left as they were) when the file is bad.
bool PrepareBmb(std::vector<uint8_t>& bytes, EffectData* out, std::string* error);
bool IsBmbPrepared(const uint8_t* data, size_t size);

}  // namespace effects::kit
