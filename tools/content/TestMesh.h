#pragma once
// Mesh pieces shared by the data tool's test mesh and the benchmarks.
#include "engine/assets/SxFile.h"
#include "engine/base/Math.h"

namespace datatool {

// Appends the 36 vertices (positions, normals, uvs) of an axis-aligned cube of the given half side around
// centre, each face with the whole texture.
void AppendCube(kovolib::SxPartData* part, float halfSide, const kovolib::Vec3& centre);

}  // namespace datatool
