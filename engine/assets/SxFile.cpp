/*
 * Parses and writes two binary formats: a mesh file of parts with vertex arrays, an optional
 * material and frame matrices, and a companion file with settings words, texture names and
 * per-frame records. Both parsers go through the bytes once, front to back, compare stored counts
 * with the bytes left before relying on them, and stop at the first mismatch with a reason. The
 * writers emit the fields in the order the parsers read them, so a layout change has to be made on
 * both sides.
 */
#include "engine/assets/SxFile.h"

#include <cstring>

#include "platform/ByteIO.h"

namespace kovolib {
namespace {

// Returns false so that a parser can report and leave in one statement. With a null error the
// reason is dropped.
bool Fail(std::string* error, const std::string& why) {
    if (error) *error = why;
    return false;
}

// A 32-byte name field; false when it has no terminator.
bool ReadName(platform::ByteReader& in, std::string* name) {
    const uint8_t* field = in.Bytes(kSxNameSize);
    if (!field) return false;
    // The search stays inside the field, so the longest accepted name has 31 characters. Bytes
    // after the first zero are ignored.
    const void* nul = std::memchr(field, 0, kSxNameSize);
    if (!nul) return false;
    name->assign(reinterpret_cast<const char*>(field), static_cast<const uint8_t*>(nul) - field);
    return true;
}

void WriteName(platform::ByteWriter& out, const std::string& name) {
    uint8_t field[kSxNameSize] = {};
    // A longer name is cut so that the last byte stays zero and ReadName finds its terminator: 40
    // characters become 31.
    std::memcpy(field, name.data(), name.size() < kSxNameSize ? name.size() : kSxNameSize - 1);
    out.Bytes(field, kSxNameSize);
}

}  // namespace

bool ParseSx(const uint8_t* data, size_t size, std::vector<SxPartView>* parts, std::string* error) {
    // Parts read before a failure stay in the list, so the return value decides whether it may be
    // used.
    parts->clear();
    platform::ByteReader in(data, size);
    const uint32_t partCount = in.U32();
    if (!in.ok()) return Fail(error, "file shorter than its part count");
    if (partCount == 0) return Fail(error, "no parts");
    // The smallest part record: header, material flag, matrix count and one matrix.
    constexpr size_t kMinPart = 12 + 4 + 4 + 64;
    // Bounds the count before memory is reserved for it. A part takes at least 84 bytes, so with
    // 840 bytes left a count of 11 is refused.
    if (partCount > in.remaining() / kMinPart)
        return Fail(error, "part count " + std::to_string(partCount) + " does not fit the file");
    parts->reserve(partCount);
    for (uint32_t p = 0; p < partCount; ++p) {
        const std::string where = "part " + std::to_string(p) + ": ";
        SxPartView part;
        part.flags = in.U32();
        part.triangleCount = in.U32();
        part.vertexCount = in.U32();
        if (!in.ok()) return Fail(error, where + "header cut off");
        // The product is formed in 64 bits. In 32 bits, 1431655766 triangles would wrap around and
        // match a vertex count of 2.
        if (static_cast<uint64_t>(part.triangleCount) * 3 != part.vertexCount)
            return Fail(error, where + "vertex count " + std::to_string(part.vertexCount) +
                                   " is not 3 x triangle count " + std::to_string(part.triangleCount));
        const uint64_t n = part.vertexCount;
        // Adds up only the arrays whose flags are set. With all four, a vertex takes 48 bytes and
        // a single triangle 144.
        const uint64_t arrays = n * 12 + ((part.flags & kSxNormals) ? n * 12 : 0) +
                                ((part.flags & kSxColors) ? n * 16 : 0) + ((part.flags & kSxTexCoords) ? n * 8 : 0);
        if (arrays > in.remaining()) return Fail(error, where + "vertex arrays run past the end of the file");
        // The order is fixed: positions, normals, colours, texture coordinates. The bytes are kept
        // raw, not converted to floats here.
        part.positions = in.Bytes(n * 12);
        if (part.flags & kSxNormals) part.normals = in.Bytes(n * 12);
        if (part.flags & kSxColors) part.colors = in.Bytes(n * 16);
        if (part.flags & kSxTexCoords) part.texCoords = in.Bytes(n * 8);
        part.hasMaterial = in.U32() != 0;
        if (part.hasMaterial) {
            part.hasTexture = in.U32() != 0;
            // The inner test of ok() tells a field that is too short from one that has no zero
            // byte.
            if (part.hasTexture && in.ok() && !ReadName(in, &part.textureName))
                return Fail(error, where + (in.ok() ? "texture name has no terminator" : "texture name cut off"));
            for (uint32_t& w : part.material) w = in.U32();
        }
        part.matrixCount = in.U32();
        // One test covers the reads since the vertex arrays, which relies on ok() staying false
        // after a short read.
        if (!in.ok()) return Fail(error, where + "material or matrix count cut off");
        if (part.matrixCount == 0) return Fail(error, where + "no frame matrices");
        // A matrix is 16 floats, 64 bytes. The 64-bit product matters here too: 67108864 matrices
        // would wrap to 0 bytes in 32 bits.
        if (static_cast<uint64_t>(part.matrixCount) * 64 > in.remaining())
            return Fail(error, where + std::to_string(part.matrixCount) + " matrices run past the end of the file");
        part.matrices = in.Bytes(static_cast<size_t>(part.matrixCount) * 64);
        parts->push_back(std::move(part));
    }
    return true;
}

SxCompanion DefaultSxCompanion() {
    SxCompanion c;
    c.words[4] = 1;    // alpha test on, greater-or-equal
    c.words[5] = 128;  // alpha reference
    return c;
}

bool ParseSxCompanion(const uint8_t* data, size_t size, uint32_t frameCount, SxCompanion* out, std::string* error) {
    platform::ByteReader in(data, size);
    // Filled locally and moved to the caller at the very end, so a failure leaves *out as it was.
    SxCompanion c;
    for (uint32_t& w : c.words) w = in.U32();
    const uint32_t textureCount = in.U32();
    if (!in.ok()) return Fail(error, "header cut off");
    if (textureCount > in.remaining() / kSxNameSize)
        return Fail(error, "texture count " + std::to_string(textureCount) + " does not fit the file");
    for (uint32_t k = 0; k < textureCount; ++k) {
        std::string name;
        // The count is known to fit by now, so a missing terminator is the remaining cause.
        // Messages number the names from 1.
        if (!ReadName(in, &name)) return Fail(error, "texture name " + std::to_string(k + 1) + " has no terminator");
        c.textures.push_back(std::move(name));
    }
    // One record more than there are frames: 10 frames need 11. Widening first keeps the largest
    // frameCount from wrapping to 0. Bytes after the last record are ignored.
    const uint64_t records = static_cast<uint64_t>(frameCount) + 1;
    if (records * kSxFrameRecordSize > in.remaining())
        return Fail(error, "holds " + std::to_string(in.remaining() / kSxFrameRecordSize) +
                               " frame records, the mesh needs " + std::to_string(records));
    c.frames.resize(static_cast<size_t>(records));
    for (SxFrameRecord& f : c.frames) {
        f.alphaFactor = in.F32();
        f.uOffset = in.F32();
        f.vOffset = in.F32();
        f.textureNumber = in.U32();
    }
    *out = std::move(c);
    return true;
}

std::vector<uint8_t> WriteSx(const std::vector<SxPartData>& parts) {
    platform::ByteWriter out;
    out.U32(static_cast<uint32_t>(parts.size()));
    for (const SxPartData& part : parts) {
        // The positions alone set the vertex count. Any other array that is not empty must have
        // the same length, because ParseSx sizes them all by this number.
        const uint32_t n = static_cast<uint32_t>(part.positions.size());
        uint32_t flags = 0;
        if (!part.normals.empty()) flags |= kSxNormals;
        if (!part.colors.empty()) flags |= kSxColors;
        if (!part.texCoords.empty()) flags |= kSxTexCoords;
        out.U32(flags);
        // The number of positions must be a multiple of three: 7 would store 2 triangles, and
        // ParseSx refuses that pair.
        out.U32(n / 3);
        out.U32(n);
        for (const Vec3& v : part.positions) out.F32(v.x), out.F32(v.y), out.F32(v.z);
        for (const Vec3& v : part.normals) out.F32(v.x), out.F32(v.y), out.F32(v.z);
        for (const Vec4& c : part.colors) out.F32(c.x), out.F32(c.y), out.F32(c.z), out.F32(c.w);
        for (const Vec2& t : part.texCoords) out.F32(t.x), out.F32(t.y);
        out.U32(part.hasMaterial ? 1 : 0);
        if (part.hasMaterial) {
            out.U32(part.hasTexture ? 1 : 0);
            if (part.hasTexture) WriteName(out, part.textureName);
            for (uint32_t w : part.material) out.U32(w);
        }
        // ParseSx rejects a part without matrices, so an empty list is written as one identity
        // matrix.
        const std::vector<Matrix> identity{Matrix::Identity()};
        const std::vector<Matrix>& matrices = part.matrices.empty() ? identity : part.matrices;
        out.U32(static_cast<uint32_t>(matrices.size()));
        for (const Matrix& m : matrices)
            for (int r = 0; r < 4; ++r)
                for (int c = 0; c < 4; ++c) out.F32(m.m[r][c]);
    }
    return std::move(out.bytes());
}

std::vector<uint8_t> WriteSxCompanion(const SxCompanion& companion) {
    platform::ByteWriter out;
    for (uint32_t w : companion.words) out.U32(w);
    out.U32(static_cast<uint32_t>(companion.textures.size()));
    for (const std::string& name : companion.textures) WriteName(out, name);
    // No record count is stored. The reader works it out from the mesh's frame count, so the list
    // must hold one record more than that.
    for (const SxFrameRecord& f : companion.frames) {
        out.F32(f.alphaFactor);
        out.F32(f.uOffset);
        out.F32(f.vOffset);
        out.U32(f.textureNumber);
    }
    return std::move(out.bytes());
}

}  // namespace kovolib
