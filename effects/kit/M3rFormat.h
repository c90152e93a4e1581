#pragma once
// The .m3r effect model: an indexed triangle list.
//
//   0x00  4 bytes  magic "LVMD"
//   0x04  u16      version (1)
//   0x06  u16      header size (0x20)
//   0x08  u32      file size
//   0x0C  u32      vertex count
//   0x10  u32      offset of the vertices from the start of the file
//   0x14  u32      index count (a multiple of 3)
//   0x18  u32      offset of the indices from the start of the file
//   0x1C  u32      zero
// A vertex is 8 floats: position, normal, texture coordinate. An index is a u16 below the vertex count.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Math.h"

namespace effects::kit {

constexpr uint32_t kM3rHeaderSize = 0x20;
constexpr uint32_t kM3rVersion = 1;
constexpr uint32_t kM3rVertexSize = 32;
constexpr uint32_t kMaxModelVertices = 65535;
constexpr uint32_t kMaxModelIndices = 65535 * 3;

struct ModelVertex {
    kovolib::Vec3 position;
    kovolib::Vec3 normal;
    kovolib::Vec2 uv;
    bool operator==(const ModelVertex&) const = default;
};

struct ModelData {
    std::vector<ModelVertex> vertices;
    std::vector<uint16_t> indices;  // triangle list
    bool operator==(const ModelData&) const = default;
};

// Reads and checks a whole file (sizes, areas, every index, every value finite). Nothing when bad.
std::optional<ModelData> ReadM3r(const uint8_t* data, size_t size, std::string* error);
std::vector<uint8_t> WriteM3r(const ModelData& model);

}  // namespace effects::kit
