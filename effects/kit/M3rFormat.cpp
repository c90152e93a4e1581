/*
 * Turns the bytes of an effect model file into vertices and indices, and back again. ReadM3r
 * checks the header, the counts and both data areas before it allocates anything, so a bad file
 * ends in an error text and an empty result. WriteM3r lays out the same header, with the vertices
 * straight after it and the indices last. The two share constants but no state.
 */
#include "effects/kit/M3rFormat.h"

#include <cmath>
#include <cstring>

#include "engine/base/SystemLog.h"
#include "platform/ByteIO.h"

namespace effects::kit {
namespace {

using kovolib::FailWithReason;

constexpr char kMagic[4] = {'L', 'V', 'M', 'D'};

bool InFile(uint64_t offset, uint64_t length, size_t size) {
    // Avoids offset + length, which could wrap; the first test keeps size - offset from going
    // below zero. In a 134-byte file, offset 128 with length 6 just fits and length 8 does not.
    return offset <= size && length <= size - offset;
}

}  // namespace

std::optional<ModelData> ReadM3r(const uint8_t* data, size_t size, std::string* error) {
    if (!data || size < kM3rHeaderSize) {
        FailWithReason(error, "model of %zu bytes is shorter than its header", data ? size : 0);
        return std::nullopt;
    }
    platform::ByteReader r(data, size);
    const uint8_t* magic = r.Bytes(4);
    const uint32_t version = r.U16();
    const uint32_t headerSize = r.U16();
    const uint32_t fileSize = r.U32();
    const uint32_t vertexCount = r.U32();
    const uint32_t vertexAt = r.U32();
    const uint32_t indexCount = r.U32();
    const uint32_t indexAt = r.U32();
    if (std::memcmp(magic, kMagic, 4) != 0 || version != kM3rVersion || headerSize != kM3rHeaderSize) {
        FailWithReason(error, "model does not start with the model magic, version %u and header size %u", kM3rVersion,
             kM3rHeaderSize);
        return std::nullopt;
    }
    if (fileSize != size) {
        FailWithReason(error, "model says it holds %u bytes but has %zu", fileSize, size);
        return std::nullopt;
    }
    // These caps bound the two resize calls below, whatever counts the header claims.
    if (vertexCount == 0 || vertexCount > kMaxModelVertices || indexCount == 0 || indexCount > kMaxModelIndices ||
        indexCount % 3 != 0) {
        FailWithReason(error, "model has %u vertices and %u indices", vertexCount, indexCount);
        return std::nullopt;
    }
    // Each area only has to lie inside the file: gaps are accepted, and so are indices placed
    // before the vertices. The products are taken in 64 bits so that they cannot wrap.
    if (!InFile(vertexAt, static_cast<uint64_t>(vertexCount) * kM3rVertexSize, size) ||
        !InFile(indexAt, static_cast<uint64_t>(indexCount) * 2, size)) {
        FailWithReason(error, "model vertices (at %u) or indices (at %u) run past the file", vertexAt, indexAt);
        return std::nullopt;
    }

    ModelData model;
    model.vertices.resize(vertexCount);
    r.Seek(vertexAt);
    for (ModelVertex& v : model.vertices) {
        float f[8];
        for (float& x : f) {
            x = r.F32();
            // Comparisons with NaN are false, so the range test alone would let NaN through.
            if (!std::isfinite(x) || std::fabs(x) > 1.0e6f) {
                FailWithReason(error, "model vertex %zu holds a value that is not a usable number",
                     static_cast<size_t>(&v - model.vertices.data()));
                return std::nullopt;
            }
        }
        v.position = {f[0], f[1], f[2]};
        v.normal = {f[3], f[4], f[5]};
        v.uv = {f[6], f[7]};
    }
    model.indices.resize(indexCount);
    r.Seek(indexAt);
    for (uint32_t i = 0; i < indexCount; ++i) {
        model.indices[i] = r.U16();
        if (model.indices[i] >= vertexCount) {
            FailWithReason(error, "model index %u names vertex %u of %u", i, model.indices[i], vertexCount);
            return std::nullopt;
        }
    }
    return model;
}

std::vector<uint8_t> WriteM3r(const ModelData& model) {
    platform::ByteWriter w;
    const uint32_t vertexAt = kM3rHeaderSize;
    // Three vertices and three indices give 32 + 3 * 32 = 128 here and 128 + 3 * 2 = 134 for the
    // whole file.
    const uint32_t indexAt = vertexAt + static_cast<uint32_t>(model.vertices.size()) * kM3rVertexSize;
    const uint32_t fileSize = indexAt + static_cast<uint32_t>(model.indices.size()) * 2;
    w.Bytes(kMagic, 4);
    w.U16(kM3rVersion);
    w.U16(kM3rHeaderSize);
    w.U32(fileSize);
    w.U32(static_cast<uint32_t>(model.vertices.size()));
    w.U32(vertexAt);
    w.U32(static_cast<uint32_t>(model.indices.size()));
    w.U32(indexAt);
    // Fills the last header word, so that the vertices begin at byte 32 as vertexAt says.
    w.U32(0);
    for (const ModelVertex& v : model.vertices) {
        const float f[8] = {v.position.x, v.position.y, v.position.z, v.normal.x,
                            v.normal.y,   v.normal.z,   v.uv.x,       v.uv.y};
        for (float x : f) w.F32(x);
    }
    for (uint16_t i : model.indices) w.U16(i);
    return std::move(w.bytes());
}

}  // namespace effects::kit
