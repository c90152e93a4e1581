#pragma once
// Small value types shared by the particle runtime: colours, the vertex it writes, the per-batch and
// per-update records, and the name type of its registries.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/base/Math.h"

namespace effects::kit {

// Names of effect files, textures and models are UTF-16 without folder or extension.
using Name = std::u16string;
using NameView = std::u16string_view;

// A name as plain text for log lines: ASCII stays, anything else becomes '?'.
std::string NameForLog(NameView name);
// ASCII text to a name (the data tool and tests write ASCII names).
Name NameFromAscii(std::string_view text);

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    bool operator==(const Color&) const = default;
};

// Packs a colour into the 32-bit ARGB vertex colour, each channel clamped to 0..1 and rounded.
uint32_t PackColor(const Color& c);

// One vertex as the device draws it: position, ARGB diffuse colour, one texture coordinate (24 bytes).
struct Vertex {
    float x, y, z;
    uint32_t diffuse;
    float u, v;
};
static_assert(sizeof(Vertex) == 24, "the vertex layout is fixed");

enum class BlendMode : uint32_t {
    Alpha = 0,     // source alpha, inverse source alpha
    Additive = 1,  // source alpha, one
};

// The camera of one draw batch: matrices in the game's own convention (row vectors).
struct DrawInfo {
    kovolib::Matrix inverseView = kovolib::Matrix::Identity();
    kovolib::Matrix view = kovolib::Matrix::Identity();
    kovolib::Matrix projection = kovolib::Matrix::Identity();

    void Setup(const kovolib::Matrix& inverseView_, const kovolib::Matrix& view_, const kovolib::Matrix& projection_) {
        inverseView = inverseView_;
        view = view_;
        projection = projection_;
    }
};

// One step of an instance: delta in frames (1 per game frame), scaled by the time factor.
struct UpdateInfo {
    float timeFactor = 1.0f;
    float delta = 1.0f;

    void SetTimeFactor(float f) { timeFactor = f; }
    void SetDelta(float d) { delta = d; }
    float Step() const { return delta * timeFactor; }
};

class TextureHandle;

// One run of triangles (a list, 3 vertices each) with one texture and one blend mode, written by an
// instance's vertex pass and handed to the renderer by its render pass. The texture is null when the
// name is not registered or the emitter names none: the vertices are then drawn with their colour only.
struct Batch {
    const Vertex* vertices = nullptr;
    uint32_t vertexCount = 0;
    BlendMode blend = BlendMode::Alpha;
    TextureHandle* texture = nullptr;
    NameView textureName;
};

}  // namespace effects::kit
