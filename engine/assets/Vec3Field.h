#pragma once
// A Vec3 field of a file record: three little-endian f32 in the order x, y, z, with no padding.
#include "engine/base/Math.h"
#include "platform/ByteIO.h"

namespace kovolib {

inline void WriteVec3(platform::ByteWriter& w, const Vec3& v) {
    w.F32(v.x);
    w.F32(v.y);
    w.F32(v.z);
}

// A failed read (the reader then fails) gives zeros for what was missing.
inline Vec3 ReadVec3(platform::ByteReader& r) {
    Vec3 v;
    v.x = r.F32();
    v.y = r.F32();
    v.z = r.F32();
    return v;
}

}  // namespace kovolib
