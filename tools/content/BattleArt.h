// Pieces the battle's content builders share: pictures written as 32-bit BMP or TGA with alpha, flat textured
// quads for meshes (in the 2D interface space or the battle's 3D space) and a mesh companion that blends.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/assets/SxFile.h"
#include "engine/base/Math.h"
#include "tools/Canvas.h"

namespace datatool {

std::vector<uint8_t> Bmp32(const Canvas& canvas);
std::vector<uint8_t> TgaWithAlpha(const Canvas& canvas);

// A textured part of the mesh: the picture's name, one identity frame unless frames are added.
kovolib::SxPartData TexturedMeshPart(const std::string& texture);
// Two triangles spanning the corners a (texture's top left), b (top right), c (bottom right), d (bottom left),
// turning counter-clockwise as seen from the front (the side the normal points to), in one vertex colour.
void AddMeshQuad(kovolib::SxPartData& part, const kovolib::Vec3& a, const kovolib::Vec3& b, const kovolib::Vec3& c,
                 const kovolib::Vec3& d, const kovolib::Vec4& colour);
// A box between the two corners with the whole picture on each of its six faces, facing outwards.
void AddMeshBox(kovolib::SxPartData& part, const kovolib::Vec3& low, const kovolib::Vec3& high,
                const kovolib::Vec4& colour);
// A rectangle of the 2D interface space (x right, y up, facing the viewer), the whole picture on it.
void AddFlatQuad(kovolib::SxPartData& part, float left, float bottom, float right, float top);
// A companion with standard alpha blending and an alpha reference of 1 (translucent parts stay), frameCount + 1
// plain frame records, looping when asked.
kovolib::SxCompanion BlendingCompanion(uint32_t frameCount, bool loop);

}  // namespace datatool
