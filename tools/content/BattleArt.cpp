#include "tools/content/BattleArt.h"

#include "engine/assets/BmpFile.h"
#include "engine/assets/TgaFile.h"

namespace datatool {

using kovolib::Vec2;
using kovolib::Vec3;
using kovolib::Vec4;

std::vector<uint8_t> Bmp32(const Canvas& canvas) {
    return kovolib::WriteBmp32(canvas.Rgba().data(), canvas.width(), canvas.height());
}

std::vector<uint8_t> TgaWithAlpha(const Canvas& canvas) {
    return kovolib::WriteTga(canvas.Rgba().data(), canvas.width(), canvas.height(), true);
}

kovolib::SxPartData TexturedMeshPart(const std::string& texture) {
    kovolib::SxPartData part;
    part.hasMaterial = true;  // the texture name is part of the material
    part.hasTexture = true;
    part.textureName = texture;
    return part;
}

void AddMeshQuad(kovolib::SxPartData& part, const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d,
                 const Vec4& colour) {
    const Vec3 corners[4] = {a, b, c, d};
    const Vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    // The front faces the side from which a, b, c run clockwise: the normal points there.
    const Vec3 normal = kovolib::Vec3Cross(c - a, b - a).Normalized();
    for (int k : {0, 2, 1, 0, 3, 2}) {
        part.positions.push_back(corners[k]);
        part.normals.push_back(normal);
        part.colors.push_back(colour);
        part.texCoords.push_back(uv[k]);
    }
}

void AddMeshBox(kovolib::SxPartData& part, const Vec3& low, const Vec3& high, const Vec4& colour) {
    const float x0 = low.x, y0 = low.y, z0 = low.z, x1 = high.x, y1 = high.y, z1 = high.z;
    AddMeshQuad(part, {x0, y1, z1}, {x1, y1, z1}, {x1, y0, z1}, {x0, y0, z1}, colour);  // +z
    AddMeshQuad(part, {x1, y1, z0}, {x0, y1, z0}, {x0, y0, z0}, {x1, y0, z0}, colour);  // -z
    AddMeshQuad(part, {x1, y1, z1}, {x1, y1, z0}, {x1, y0, z0}, {x1, y0, z1}, colour);  // +x
    AddMeshQuad(part, {x0, y1, z0}, {x0, y1, z1}, {x0, y0, z1}, {x0, y0, z0}, colour);  // -x
    AddMeshQuad(part, {x0, y1, z0}, {x1, y1, z0}, {x1, y1, z1}, {x0, y1, z1}, colour);  // +y
    AddMeshQuad(part, {x0, y0, z1}, {x1, y0, z1}, {x1, y0, z0}, {x0, y0, z0}, colour);  // -y
}

void AddFlatQuad(kovolib::SxPartData& part, float left, float bottom, float right, float top) {
    // Seen from the viewer (z towards negative), with y up: top left, top right, bottom right, bottom left.
    AddMeshQuad(part, {left, top, 0}, {right, top, 0}, {right, bottom, 0}, {left, bottom, 0}, {1, 1, 1, 1});
}

kovolib::SxCompanion BlendingCompanion(uint32_t frameCount, bool loop) {
    kovolib::SxCompanion companion = kovolib::DefaultSxCompanion();
    companion.words[2] = 1;  // standard alpha blending
    companion.words[4] = 1;  // alpha test: greater or equal
    companion.words[5] = 1;  // from 1, so translucent parts stay
    companion.words[10] = loop ? 1 : 0;
    companion.frames.assign(frameCount + 1, kovolib::SxFrameRecord());
    return companion;
}

}  // namespace datatool
