/*
 * Turns the bytes of an effect file into an EffectData and back. ReadBmb checks the header first,
 * derives the data and string areas from it, fills the four name tables, and reads the emitters
 * last because their indexes are checked against those tables. WriteBmb builds the two areas
 * separately and joins them behind a patched header. PrepareBmb runs the whole read and marks the
 * bytes only if it succeeds. The functions share no state, and the first failure ends a read.
 */
#include "effects/kit/BmbFormat.h"

#include <cmath>
#include <cstring>

#include "engine/assets/Vec3Field.h"
#include "engine/base/SystemLog.h"
#include "platform/ByteIO.h"

namespace effects::kit {
namespace {

using kovolib::FailWithReason;
using kovolib::ReadVec3;
using kovolib::WriteVec3;

constexpr char kMagic[4] = {'L', 'V', 'E', 'F'};
constexpr size_t kFlagsAt = 9;
constexpr size_t kFileSizeAt = 0x0C;
// Indexed in the same order as kTableNames and the tables arrays of ReadBmb and WriteBmb; change
// them together. Each entry locates the count, and the table's offset sits 8 bytes later, at 0x18
// for the first.
constexpr size_t kTableAt[4] = {0x10, 0x20, 0x30, 0x40};  // textures, models, model textures, children
constexpr size_t kEmittersAt = 0x50;
constexpr size_t kRecordSizeAt = 0x60;
constexpr size_t kStringAreaAt = 0x78;
constexpr size_t kDataAreaAt = 0x7C;
constexpr const char* kTableNames[4] = {"particle-texture", "model", "model-texture", "child"};

// One area of the file: [begin, end).
struct Area {
    size_t begin = 0;
    size_t end = 0;
    size_t size() const { return end - begin; }
};

// Refuses control characters, path separators and the drive colon, so a stored name cannot hold a
// path. It judges single UTF-16 units, so surrogates pass.
bool IsNameUnitAllowed(char16_t c) {
    return c >= 0x20 && c != u'/' && c != u'\\' && c != u':';
}

// Reads the NUL-terminated name at offset within the string area.
bool ReadName(const uint8_t* data, const Area& strings, uint32_t offset, Name* out, std::string* error) {
    if (offset >= strings.size())
        return FailWithReason(error, "name offset %u is past the string area (%zu bytes)", offset, strings.size());
    Name name;
    size_t at = strings.begin + offset;
    for (;;) {
        // The position starts below strings.end and moves on by 2 only after this test, so the
        // subtraction cannot wrap. A single byte left over counts as a missing terminator.
        if (strings.end - at < 2) return FailWithReason(error, "name at string offset %u has no terminator", offset);
        const char16_t c = static_cast<char16_t>(platform::LoadU16(data + at));
        at += 2;
        if (c == 0) break;
        if (!IsNameUnitAllowed(c))
            return FailWithReason(error, "name at string offset %u holds the character 0x%04X", offset, c);
        // Tested after the terminator, so 255 units plus the NUL pass and a 256th unit fails.
        if (name.size() == kMaxNameLength) return FailWithReason(error, "name at string offset %u is too long", offset);
        name.push_back(c);
    }
    if (name.empty() || name == u"." || name == u"..")
        return FailWithReason(error, "name at string offset %u is not a file name", offset);
    *out = std::move(name);
    return true;
}

// Resolves each table entry through ReadName. On failure the output may be partly filled; ReadBmb
// then drops the whole effect.
bool ReadTable(const uint8_t* data, const Area& dataArea, const Area& strings, size_t fieldAt, const char* what,
               std::vector<Name>* out, std::string* error) {
    const uint32_t count = platform::LoadU32(data + fieldAt);
    const uint32_t offset = platform::LoadU32(data + fieldAt + 8);
    if (count > kMaxNamesPerTable) return FailWithReason(error, "%s table holds %u names", what, count);
    // An empty table is accepted before its offset is looked at, so that offset may hold any
    // value.
    if (count == 0) return true;
    // Summed in 64 bits: offset 0xFFFFFFFC with 2 names would wrap to 4 in 32 bits and could pass,
    // but here it gives 0x100000004 and is refused.
    if (static_cast<uint64_t>(offset) + static_cast<uint64_t>(count) * 4 > dataArea.size())
        return FailWithReason(error, "%s table (%u names at %u) runs past the data area (%zu bytes)", what, count,
                              offset, dataArea.size());
    out->resize(count);
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t nameOffset = platform::LoadU32(data + dataArea.begin + offset + 4 * i);
        std::string why;
        if (!ReadName(data, strings, nameOffset, &(*out)[i], &why))
            return FailWithReason(error, "%s name %u: %s", what, i, why.c_str());
    }
    return true;
}

// The order of these writes is the file layout and must stay in step with ReadEmitter. The 45
// words make 180 bytes, which kEmitterRecordSize must equal.
void WriteEmitter(platform::ByteWriter& w, const EmitterDesc& e) {
    w.U32(static_cast<uint32_t>(e.kind));
    w.U32(e.flags);
    w.U32(static_cast<uint32_t>(e.blend));
    w.U32(e.texture);
    w.U32(e.model);
    w.U32(e.child);
    w.U32(e.maxParticles);
    w.U32(e.burst);
    w.F32(e.start);
    w.F32(e.duration);
    w.F32(e.rate);
    w.F32(e.lifeMin);
    w.F32(e.lifeMax);
    w.U32(static_cast<uint32_t>(e.shape));
    w.F32(e.radius);
    WriteVec3(w, e.offset);
    WriteVec3(w, e.direction);
    w.F32(e.spread);
    w.F32(e.speedMin);
    w.F32(e.speedMax);
    WriteVec3(w, e.gravity);
    w.F32(e.drag);
    w.F32(e.sizeStart);
    w.F32(e.sizeEnd);
    w.F32(e.stretch);
    w.F32(e.spinMin);
    w.F32(e.spinMax);
    for (const Color& c : e.colors) {
        w.F32(c.r);
        w.F32(c.g);
        w.F32(c.b);
        w.F32(c.a);
    }
}

// Each read moves the reader on, so the statements must keep WriteEmitter's order. Enum values are
// cast unchecked; ReadBmb tests reader.ok() and CheckEmitter before it keeps the record.
EmitterDesc ReadEmitter(platform::ByteReader& r) {
    EmitterDesc e;
    e.kind = static_cast<EmitterKind>(r.U32());
    e.flags = r.U32();
    e.blend = static_cast<BlendMode>(r.U32());
    e.texture = r.U32();
    e.model = r.U32();
    e.child = r.U32();
    e.maxParticles = r.U32();
    e.burst = r.U32();
    e.start = r.F32();
    e.duration = r.F32();
    e.rate = r.F32();
    e.lifeMin = r.F32();
    e.lifeMax = r.F32();
    e.shape = static_cast<SpawnShape>(r.U32());
    e.radius = r.F32();
    e.offset = ReadVec3(r);
    e.direction = ReadVec3(r);
    e.spread = r.F32();
    e.speedMin = r.F32();
    e.speedMax = r.F32();
    e.gravity = ReadVec3(r);
    e.drag = r.F32();
    e.sizeStart = r.F32();
    e.sizeEnd = r.F32();
    e.stretch = r.F32();
    e.spinMin = r.F32();
    e.spinMax = r.F32();
    for (Color& c : e.colors) {
        c.r = r.F32();
        c.g = r.F32();
        c.b = r.F32();
        c.a = r.F32();
    }
    return e;
}

// Every float of a record must be an ordinary number of sensible size, so no update can overflow.
bool AllFloatsSane(const EmitterDesc& e) {
    // Holds the 36 float words of the record; the other 9 are integers and enums. A float added to
    // EmitterDesc must be added here too, or it goes unchecked.
    const float values[] = {e.start,       e.duration,    e.rate,        e.lifeMin,     e.lifeMax,     e.radius,
                            e.offset.x,    e.offset.y,    e.offset.z,    e.direction.x, e.direction.y, e.direction.z,
                            e.spread,      e.speedMin,    e.speedMax,    e.gravity.x,   e.gravity.y,   e.gravity.z,
                            e.drag,        e.sizeStart,   e.sizeEnd,     e.stretch,     e.spinMin,     e.spinMax,
                            e.colors[0].r, e.colors[0].g, e.colors[0].b, e.colors[0].a, e.colors[1].r, e.colors[1].g,
                            e.colors[1].b, e.colors[1].a, e.colors[2].r, e.colors[2].g, e.colors[2].b, e.colors[2].a};
    // NaN compares false with everything, so the magnitude test alone would let it through.
    for (float v : values)
        if (!std::isfinite(v) || std::fabs(v) > kMaxFrames) return false;
    return true;
}

bool CheckEmitter(const EmitterDesc& e, const EffectData& effect, uint32_t index, std::string* error) {
    if (static_cast<uint32_t>(e.kind) > 2)
        return FailWithReason(error, "emitter %u has kind %u", index, static_cast<uint32_t>(e.kind));
    if (e.flags & ~kEmitterFlagMask) return FailWithReason(error, "emitter %u has flags 0x%X", index, e.flags);
    if (static_cast<uint32_t>(e.blend) > 1)
        return FailWithReason(error, "emitter %u has blend mode %u", index, static_cast<uint32_t>(e.blend));
    // Must come before the comparisons below: with a NaN start, e.start < 0 is false and the
    // record would pass that test.
    if (!AllFloatsSane(e)) return FailWithReason(error, "emitter %u holds a value that is not a usable number", index);
    if (e.start < 0 || e.duration < 0)
        return FailWithReason(error, "emitter %u starts at %g for %g frames", index, e.start, e.duration);
    // A child emitter needs only a good index beyond the checks above. It returns here, so a
    // maxParticles of 0, for example, is accepted for it.
    if (e.kind == EmitterKind::Child) {
        if (e.child >= effect.children.size())
            return FailWithReason(error, "emitter %u names child %u of %zu", index, e.child, effect.children.size());
        return true;
    }
    // A model emitter cannot go without a model: kNoIndex is larger than any table and fails here.
    if (e.kind == EmitterKind::Model && e.model >= effect.models.size())
        return FailWithReason(error, "emitter %u names model %u of %zu", index, e.model, effect.models.size());
    // The same texture number refers to a different table depending on the kind. Unlike the model
    // index, it may be kNoIndex, meaning no texture.
    const auto& textures = e.kind == EmitterKind::Model ? effect.modelTextures : effect.textures;
    if (e.texture != kNoIndex && e.texture >= textures.size())
        return FailWithReason(error, "emitter %u names texture %u of %zu", index, e.texture, textures.size());
    if (e.maxParticles == 0 || e.maxParticles > kMaxParticlesPerEmitter)
        return FailWithReason(error, "emitter %u allows %u particles", index, e.maxParticles);
    if (e.burst > kMaxParticlesPerEmitter)
        return FailWithReason(error, "emitter %u bursts %u particles", index, e.burst);
    // Equal ends pass, but a life of zero does not.
    if (!(e.lifeMin > 0 && e.lifeMin <= e.lifeMax))
        return FailWithReason(error, "emitter %u has particle lives %g to %g", index, e.lifeMin, e.lifeMax);
    if (e.rate < 0 || e.rate > kMaxParticlesPerEmitter)
        return FailWithReason(error, "emitter %u emits %g per frame", index, e.rate);
    if (static_cast<uint32_t>(e.shape) > 2 || e.radius < 0)
        return FailWithReason(error, "emitter %u has shape %u radius %g", index, static_cast<uint32_t>(e.shape),
                              e.radius);
    if (e.speedMin > e.speedMax || e.spinMin > e.spinMax)
        return FailWithReason(error, "emitter %u has a range whose low end lies above its high end", index);
    if (e.spread < 0 || e.drag < 0 || e.drag > 1 || e.sizeStart < 0 || e.sizeEnd < 0 || e.stretch < 0)
        return FailWithReason(error, "emitter %u has a negative size, spread, stretch or a drag outside 0 to 1", index);
    return true;
}

}  // namespace

// The flag byte at kFlagsAt is not examined, so prepared and unprepared copies read alike. That is
// what lets PrepareBmb run on the same bytes twice.
std::optional<EffectData> ReadBmb(const uint8_t* data, size_t size, std::string* error) {
    if (!data || size < kBmbHeaderSize) {
        FailWithReason(error, "file of %zu bytes is shorter than its header", data ? size : 0);
        return std::nullopt;
    }
    if (std::memcmp(data, kMagic, 4) != 0) {
        FailWithReason(error, "file does not start with the effect magic");
        return std::nullopt;
    }
    const uint32_t version = platform::LoadU16(data + 4);
    const uint32_t headerSize = platform::LoadU16(data + 6);
    if (version != kBmbVersion || headerSize != kBmbHeaderSize) {
        FailWithReason(error, "file has version %u and header size %u", version, headerSize);
        return std::nullopt;
    }
    const uint32_t fileSize = platform::LoadU32(data + kFileSizeAt);
    // The match must be exact, so trailing bytes are refused as well as a shortened file.
    if (fileSize != size) {
        FailWithReason(error, "file says it holds %u bytes but has %zu", fileSize, size);
        return std::nullopt;
    }
    const uint32_t stringAt = platform::LoadU32(data + kStringAreaAt);
    const uint32_t dataAt = platform::LoadU32(data + kDataAreaAt);
    // An area may start exactly at the end of the file and be empty; WriteBmb places the string
    // area there when the effect has no names.
    if (stringAt < kBmbHeaderSize || stringAt > size || dataAt < kBmbHeaderSize || dataAt > size) {
        FailWithReason(error, "string area at %u or data area at %u lies outside the file (%zu bytes)", stringAt,
                       dataAt, size);
        return std::nullopt;
    }
    // The areas may come in either order. In a file of 0x200 bytes with data at 0x80 and strings
    // at 0x180, they are [0x80, 0x180) and [0x180, 0x200).
    const Area dataArea{dataAt, stringAt > dataAt ? stringAt : size};
    const Area strings{stringAt, dataAt > stringAt ? dataAt : size};

    EffectData effect;
    std::vector<Name>* tables[4] = {&effect.textures, &effect.models, &effect.modelTextures, &effect.children};
    for (int t = 0; t < 4; ++t)
        if (!ReadTable(data, dataArea, strings, kTableAt[t], kTableNames[t], tables[t], error)) return std::nullopt;

    const uint32_t emitterCount = platform::LoadU32(data + kEmittersAt);
    const uint32_t emitterAt = platform::LoadU32(data + kEmittersAt + 8);
    const uint32_t recordSize = platform::LoadU32(data + kRecordSizeAt);
    if (emitterCount > kMaxEmitters) {
        FailWithReason(error, "file holds %u emitters", emitterCount);
        return std::nullopt;
    }
    // Records are read back to back after a single Seek, with no skipping between them, so the
    // stored size must be exactly what ReadEmitter consumes.
    if (recordSize != kEmitterRecordSize) {
        FailWithReason(error, "emitter records are %u bytes, not %u", recordSize, kEmitterRecordSize);
        return std::nullopt;
    }
    // Unlike a name table's offset, this one is tested even when the count is 0. It may equal the
    // area size, which is what WriteBmb stores for an effect without emitters.
    if (static_cast<uint64_t>(emitterAt) + static_cast<uint64_t>(emitterCount) * recordSize > dataArea.size()) {
        FailWithReason(error, "emitter records (%u at %u) run past the data area (%zu bytes)", emitterCount, emitterAt,
             dataArea.size());
        return std::nullopt;
    }
    platform::ByteReader reader(data + dataArea.begin, dataArea.size());
    reader.Seek(emitterAt);
    for (uint32_t i = 0; i < emitterCount; ++i) {
        EmitterDesc e = ReadEmitter(reader);
        if (!reader.ok() || !CheckEmitter(e, effect, i, error)) {
            // CheckEmitter gives its own reason, so only a short read still needs one.
            if (!reader.ok()) FailWithReason(error, "emitter %u is cut short", i);
            return std::nullopt;
        }
        effect.emitters.push_back(e);
    }
    return effect;
}

// Applies none of the limits: an effect with 65 emitters is written, but ReadBmb refuses the
// result.
std::vector<uint8_t> WriteBmb(const EffectData& effect) {
    const std::vector<Name>* tables[4] = {&effect.textures, &effect.models, &effect.modelTextures, &effect.children};

    // String area: every name in table order, each with its terminator.
    platform::ByteWriter strings;
    // Byte offsets, taken before each name is appended: for "ab" and then "c" they are 0 and 6, as
    // "ab" takes two units and a terminator.
    std::vector<uint32_t> nameOffsets[4];
    for (int t = 0; t < 4; ++t) {
        for (const Name& name : *tables[t]) {
            nameOffsets[t].push_back(static_cast<uint32_t>(strings.size()));
            for (char16_t c : name) strings.U16(c);
            strings.U16(0);
        }
    }

    // Data area: the four name tables, then the emitter records.
    platform::ByteWriter area;
    uint32_t tableAt[4];
    for (int t = 0; t < 4; ++t) {
        tableAt[t] = static_cast<uint32_t>(area.size());
        for (uint32_t offset : nameOffsets[t]) area.U32(offset);
    }
    const uint32_t emitterAt = static_cast<uint32_t>(area.size());
    for (const EmitterDesc& e : effect.emitters) WriteEmitter(area, e);

    platform::ByteWriter w;
    w.Bytes(kMagic, 4);
    w.U16(kBmbVersion);
    w.U16(kBmbHeaderSize);
    // Fills the header up from the 8 bytes written so far, so the patches below land inside it.
    // Whatever is not patched stays zero, the prepared bit included.
    w.Zeros(kBmbHeaderSize - w.size());
    const uint32_t dataAt = kBmbHeaderSize;
    // With one name "ab" and one emitter, the data area is 4 + 180 = 184 bytes and the strings 6,
    // so stringAt is 128 + 184 = 312 and the file has 318 bytes.
    const uint32_t stringAt = dataAt + static_cast<uint32_t>(area.size());
    const uint32_t fileSize = stringAt + static_cast<uint32_t>(strings.size());
    w.PatchU32(kFileSizeAt, fileSize);
    for (int t = 0; t < 4; ++t) {
        w.PatchU32(kTableAt[t], static_cast<uint32_t>(tables[t]->size()));
        w.PatchU32(kTableAt[t] + 8, tableAt[t]);
    }
    w.PatchU32(kEmittersAt, static_cast<uint32_t>(effect.emitters.size()));
    w.PatchU32(kEmittersAt + 8, emitterAt);
    w.PatchU32(kRecordSizeAt, kEmitterRecordSize);
    w.PatchU32(kStringAreaAt, stringAt);
    w.PatchU32(kDataAreaAt, dataAt);
    // The data area must go first, since stringAt was computed as following it.
    w.Bytes(area.bytes().data(), area.size());
    w.Bytes(strings.bytes().data(), strings.size());
    return std::move(w.bytes());
}

// Looks at the bit alone; null or fewer than 10 bytes give false.
bool IsBmbPrepared(const uint8_t* data, size_t size) {
    return data && size > kFlagsAt && (data[kFlagsAt] & kBmbPreparedBit) != 0;
}

bool PrepareBmb(std::vector<uint8_t>& bytes, EffectData* out, std::string* error) {
    auto effect = ReadBmb(bytes.data(), bytes.size(), error);
    if (!effect) return false;
    // A successful read proves there are at least 0x80 bytes, so the index is in range. Setting
    // the bit only now leaves refused bytes unchanged.
    bytes[kFlagsAt] |= kBmbPreparedBit;
    if (out) *out = std::move(*effect);
    return true;
}

}  // namespace effects::kit
