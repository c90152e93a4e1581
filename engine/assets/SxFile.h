#pragma once
// The .sx mesh format and its animation companion (the mesh path with "a" appended). A mesh file is a part
// count and that many part records: flags, triangle and vertex counts, the vertex arrays the flags name, an
// optional material with an optional texture name, and the part's frame matrices. The companion holds
// eleven render words, extra texture names and one record per animation frame. All fields are 32-bit
// little-endian; floats are IEEE single precision. Reader and writer live side by side.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Math.h"

namespace kovolib {

constexpr uint32_t kSxNormals = 0x10;
constexpr uint32_t kSxColors = 0x40;
constexpr uint32_t kSxTexCoords = 0x100;
constexpr size_t kSxNameSize = 32;
constexpr int kSxMaterialWords = 20;
constexpr int kSxCompanionWords = 11;
constexpr size_t kSxFrameRecordSize = 16;

// One part record as it lies in the file; the arrays point into the file's bytes.
struct SxPartView {
    uint32_t flags = 0;
    uint32_t triangleCount = 0;
    uint32_t vertexCount = 0;               // 3 x triangleCount
    const uint8_t* positions = nullptr;     // vertexCount x (x, y, z)
    const uint8_t* normals = nullptr;       // vertexCount x (x, y, z), or null
    const uint8_t* colors = nullptr;        // vertexCount x (r, g, b, a) in 0..1, or null
    const uint8_t* texCoords = nullptr;     // vertexCount x (u, v), or null
    bool hasMaterial = false;
    bool hasTexture = false;
    std::string textureName;                // text before the NUL of the 32-byte field
    uint32_t material[kSxMaterialWords] = {};
    uint32_t matrixCount = 0;               // N, at least 1
    const uint8_t* matrices = nullptr;      // N x 16 floats, row order
};

// Locates every part record, checking every count, size and name against the data's length: at least one
// part; vertexCount equal to 3 x triangleCount; arrays, names, material and matrices inside the file; names
// terminated inside their field; at least one matrix. False with the reason on the first fault.
bool ParseSx(const uint8_t* data, size_t size, std::vector<SxPartView>* parts, std::string* error);

struct SxFrameRecord {
    float alphaFactor = 1.0f;
    float uOffset = 0.0f;
    float vOffset = 0.0f;
    uint32_t textureNumber = 0;  // 0: the part's own texture; k: companion texture k
};

struct SxCompanion {
    // Word 0 carried, 1 colour-op mode, 2 blend mode, 3 separate-alpha mode, 4 alpha-test mode,
    // 5 alpha reference, 6..8 floats carried, 9 carried, 10 loop flag when equal to 1.
    uint32_t words[kSxCompanionWords] = {};
    std::vector<std::string> textures;   // companion textures 1..T
    std::vector<SxFrameRecord> frames;   // frames 0..N of the mesh
};

// The settings of a mesh without a companion: blending off, alpha test greater-or-equal at 128, no loop,
// no textures, no frame records.
SxCompanion DefaultSxCompanion();

// Reads a companion for a mesh of frameCount frames (N): the words, T names (terminated inside their
// fields) and N + 1 frame records, all inside the file. False with the reason on the first fault.
bool ParseSxCompanion(const uint8_t* data, size_t size, uint32_t frameCount, SxCompanion* out, std::string* error);

// What the writer stores for one part. Flags follow from which arrays are filled; every filled array has
// one entry per vertex, three vertices per triangle.
struct SxPartData {
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;
    std::vector<Vec4> colors;
    std::vector<Vec2> texCoords;
    bool hasMaterial = false;
    bool hasTexture = false;
    std::string textureName;             // at most 31 bytes are kept
    uint32_t material[kSxMaterialWords] = {};
    std::vector<Matrix> matrices;        // at least one; an empty list writes the identity
};

std::vector<uint8_t> WriteSx(const std::vector<SxPartData>& parts);
std::vector<uint8_t> WriteSxCompanion(const SxCompanion& companion);

}  // namespace kovolib
