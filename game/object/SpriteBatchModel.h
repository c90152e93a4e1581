#pragma once
// The vertex batch of a sprite particle pool: every live particle as two triangles, built on the processor from
// six template vertices (one quad round the origin) at every update and drawn in one call.
#include <cstdint>
#include <vector>

#include "engine/base/Math.h"
#include "engine/render/Model.h"

namespace palvo {

// One live particle as the batch draws it.
struct SpriteInstance {
    kovolib::Vec3 position;
    kovolib::Vec3 size;
    float angle = 0.0f;  // radians
    float color[4] = {};  // r, g, b, a, 0..1
    int32_t frame = 0;    // image row
};

// ARGB of four 0..1 channels: each held to 0..1 and converted as trunc(c x 255 + 0.5).
uint32_t PackSpriteColor(const float rgba[4]);

class SpriteBatchModel : public kovolib::Model {
public:
    // Room for six vertices per sprite of the capacity; the template is a unit quad (x, y from -0.5 to 0.5)
    // showing rows: the first row of a picture holding rows images one below the other.
    SpriteBatchModel(int32_t capacity, int32_t rows);

    void SetTemplate(const kovolib::Vertex2D (&vertices)[6]);
    // Vertex 6s + k := template vertex k through scaling (size x, size y, 1) x rotation about z x translation,
    // in the sprite's packed colour, its v moved down by frame rows. Sprites beyond the capacity are dropped.
    void Build(const SpriteInstance* sprites, int32_t n);
    void FreeVertices();

    uint32_t GetFVF() const override { return platform::kFvfXyzDiffuseTex1; }
    void* GetVertices() override { return count_ > 0 && !vertices_.empty() ? vertices_.data() : nullptr; }
    platform::PrimitiveType GetPrimitiveType() const override { return platform::PrimitiveType::TriangleList; }
    uint32_t GetPrimitiveCount() const override { return static_cast<uint32_t>(count_) * 2; }
    uint32_t GetVertexCount() const override { return static_cast<uint32_t>(count_) * 6; }
    uint32_t GetStride() const override { return sizeof(kovolib::Vertex2D); }

    int32_t GetSpriteCount() const { return count_; }
    const kovolib::Vertex2D* vertices() const { return vertices_.data(); }
    const kovolib::Vertex2D* templateVertices() const { return template_; }

private:
    kovolib::Vertex2D template_[6] = {};
    int32_t count_ = 0;
    std::vector<kovolib::Vertex2D> vertices_;
};

}  // namespace palvo
