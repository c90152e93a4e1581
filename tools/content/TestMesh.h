#pragma once
// Mesh pieces shared by the data tool's test mesh and the benchmarks.
#include "engine/Math.h"
#include "engine/SxFile.h"

namespace datatool {

// Appends the 36 vertices (positions, normals, uvs) of an axis-aligned cube of the given half side around
// centre, each face with the whole texture.
void AppendCube(kovolib::SxPartData* part, float halfSide, const kovolib::Vec3& centre);

}  // namespace datatool
