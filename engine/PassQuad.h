#pragma once
// The quads the full-screen passes draw: a centred quad in the 2D world (24-byte vertices) and a rectangle in
// target pixels (28-byte pre-transformed vertices). Both run v from 0 at the top to 1 at the bottom.
#include <cstdint>

#include "platform/RenderDevice.h"

namespace kovolib {

class CenteredQuad {
public:
    struct Vertex {
        float x, y, z;
        uint32_t colour;
        float u, v;
    };
    void SetCenteredQuad(float halfWidth, float halfHeight, float vTop, float vBottom, float uLeft, float uRight);
    void Draw(platform::RenderDevice* device) const;
    const Vertex* vertices() const { return vertices_; }

private:
    Vertex vertices_[4] = {};
};

class ScreenRect {
public:
    struct Vertex {
        float x, y, z, rhw;
        uint32_t colour;
        float u, v;
    };
    void SetRect(float top, float bottom, float left, float right, float vTop, float vBottom, float uLeft,
                 float uRight, uint32_t colour);
    void Draw(platform::RenderDevice* device) const;
    const Vertex* vertices() const { return vertices_; }

private:
    Vertex vertices_[4] = {};
};

}  // namespace kovolib
