/*
 * Converts between the bytes of a background-environment file and a BgEnvRecord. Reader and writer
 * walk the fields in the same order, so a change to one must be made in the other and in the size
 * constants. The header decides on both sides whether clip planes follow.
 */
#include "game/data/BgEnvFile.h"

#include <cstring>

#include "engine/assets/Vec3Field.h"
#include "engine/base/SystemLog.h"
#include "platform/ByteIO.h"

namespace palvo {
namespace {

// The header with its terminating zero.
constexpr char kHeader[kBgEnvHeaderSize] = {'v', 'e', 'r', '1', '\0'};

}  // namespace

// Passed to ReadBgEnvFile as the record, these values remain wherever the file has none: a plain
// file leaves the clip planes at 10 and 10000.
BgEnvRecord DefaultBgEnv() {
    BgEnvRecord r;
    r.ambient = kovolib::Vec3(0.32f, 0.4f, 0.44f);
    r.lightColor = kovolib::Vec3(0.8f, 0.84f, 0.7f);
    r.fogColor = kovolib::Vec3(1.0f, 1.0f, 1.0f);
    r.fogNear = 0.0f;
    r.fogFar = 5000.0f;
    r.bloomAddColor = 0.58f;
    r.bloomBorder = 0.28f;
    r.bloomBlurCount = 2;
    r.lightDirection = kovolib::Vec3(-927.18f, 1135.0f, 374.6f);
    r.nearClip = 10.0f;
    r.farClip = 10000.0f;
    return r;
}

bool ReadBgEnvFile(const uint8_t* bytes, size_t size, BgEnvRecord* record, bool* hasHeader, std::string* error) {
    if (!record) return kovolib::FailWithReason(error, "no record to read into");
    // The size is tested first so the comparison stays inside the buffer. All five bytes must
    // match, the zero included; otherwise the data is read as the plain layout from byte 0.
    const bool header = bytes && size >= kBgEnvHeaderSize && std::memcmp(bytes, kHeader, kBgEnvHeaderSize) == 0;
    if (hasHeader) *hasHeader = header;
    platform::ByteReader r(bytes, bytes ? size : 0);
    if (header) r.Skip(kBgEnvHeaderSize);
    // Each field only when the file holds it whole: a short file keeps the values of what it lacks.
    const auto vec3 = [&r](kovolib::Vec3& v) {
        if (r.remaining() < 12) return false;
        v = kovolib::ReadVec3(r);
        return true;
    };
    const auto f32 = [&r](float& v) {
        if (r.remaining() < 4) return false;
        v = r.F32();
        return true;
    };
    const auto s32 = [&r](int32_t& v) {
        if (r.remaining() < 4) return false;
        v = r.S32();
        return true;
    };
    BgEnvRecord& e = *record;
    // The chain stops at the first field that does not fit, which keeps later fields from taking
    // its leftover bytes. A plain file of 30 bytes fills ambient and lightColor (24 bytes);
    // fogColor needs 12 and finds 6, so fogNear is never tried.
    const bool whole = vec3(e.ambient) && vec3(e.lightColor) && vec3(e.fogColor) && f32(e.fogNear) &&
                       f32(e.fogFar) && f32(e.bloomAddColor) && f32(e.bloomBorder) && s32(e.bloomBlurCount) &&
                       vec3(e.lightDirection) && (!header || (f32(e.nearClip) && f32(e.farClip)));
    // Bytes beyond the layout are ignored.
    if (whole) return true;
    const size_t layout = header ? kBgEnvHeaderSize + kBgEnvValuesSize + kBgEnvClipSize : kBgEnvValuesSize;
    return kovolib::FailWithReason(error, "the file ends after %zu of its layout's %zu bytes", size, layout);
}

std::vector<uint8_t> WriteBgEnvFile(const BgEnvRecord& record, bool withHeader) {
    platform::ByteWriter w;
    // The loop covers the whole array, so the terminating zero is written too.
    if (withHeader)
        for (char c : kHeader) w.U8(static_cast<uint8_t>(c));
    kovolib::WriteVec3(w, record.ambient);
    kovolib::WriteVec3(w, record.lightColor);
    kovolib::WriteVec3(w, record.fogColor);
    w.F32(record.fogNear);
    w.F32(record.fogFar);
    w.F32(record.bloomAddColor);
    w.F32(record.bloomBorder);
    w.S32(record.bloomBlurCount);
    kovolib::WriteVec3(w, record.lightDirection);
    if (withHeader) {
        w.F32(record.nearClip);
        w.F32(record.farClip);
    }
    return std::move(w.bytes());
}

}  // namespace palvo
