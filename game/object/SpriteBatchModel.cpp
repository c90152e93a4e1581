/*
 * Turns a list of sprites into world-space triangles by sending six template vertices through each
 * sprite's own matrix. Build overwrites the front of a buffer sized once by the constructor and
 * sets count_, from which the vertex and primitive counts follow.
 */
#include "game/object/SpriteBatchModel.h"

#include <cmath>

namespace palvo {

uint32_t PackSpriteColor(const float rgba[4]) {
    const auto byte = [](float c) -> uint32_t {
        if (c >= 1.0f) return 255;
        // Written as a negated test so that a NaN channel also gives 0 instead of reaching the
        // integer cast.
        if (!(c > 0.0f)) return 0;
        return static_cast<uint32_t>(std::trunc(c * 255.0f + 0.5f));
    };
    return byte(rgba[3]) << 24 | byte(rgba[0]) << 16 | byte(rgba[1]) << 8 | byte(rgba[2]);
}

SpriteBatchModel::SpriteBatchModel(int32_t capacity, int32_t rows) {
    if (capacity > 0) vertices_.resize(static_cast<size_t>(capacity) * 6);
    const float rowHeight = rows > 0 ? 1.0f / static_cast<float>(rows) : 1.0f;
    // Two triangles: (top-left, top-right, bottom-left) and (top-right, bottom-right, bottom-left).
    const kovolib::Vertex2D quad[6] = {
        {-0.5f, 0.5f, 0, 0xFFFFFFFFu, 0, 0},         {0.5f, 0.5f, 0, 0xFFFFFFFFu, 1, 0},
        {-0.5f, -0.5f, 0, 0xFFFFFFFFu, 0, rowHeight}, {0.5f, 0.5f, 0, 0xFFFFFFFFu, 1, 0},
        {0.5f, -0.5f, 0, 0xFFFFFFFFu, 1, rowHeight},  {-0.5f, -0.5f, 0, 0xFFFFFFFFu, 0, rowHeight},
    };
    SetTemplate(quad);
}

void SpriteBatchModel::SetTemplate(const kovolib::Vertex2D (&vertices)[6]) {
    for (int k = 0; k < 6; ++k) template_[k] = vertices[k];
}

void SpriteBatchModel::Build(const SpriteInstance* sprites, int32_t n) {
    const int32_t room = static_cast<int32_t>(vertices_.size() / 6);
    count_ = n < 0 ? 0 : (n > room ? room : n);
    // Taken from the template's top-left and bottom-left vertices, so a replaced template brings
    // its own row height. With 4 rows it is 0.25, and frame 2 moves v down by 0.5.
    const float rowShift = template_[2].v - template_[0].v;
    for (int32_t s = 0; s < count_; ++s) {
        const SpriteInstance& sprite = sprites[s];
        // Scaling comes before the turn so the quad keeps its right angles, and translation last
        // so the position itself is not rotated.
        const kovolib::Matrix world = kovolib::MatrixMultiply(
            kovolib::MatrixMultiply(kovolib::MatrixScaling(sprite.size.x, sprite.size.y, 1.0f),
                                    kovolib::MatrixRotationZ(sprite.angle)),
            kovolib::MatrixTranslation(sprite.position.x, sprite.position.y, sprite.position.z));
        const uint32_t color = PackSpriteColor(sprite.color);
        const float shift = rowShift * static_cast<float>(sprite.frame);
        for (int k = 0; k < 6; ++k) {
            const kovolib::Vertex2D& t = template_[k];
            const kovolib::Vec4 p = kovolib::Vec3Transform({t.x, t.y, t.z}, world);
            vertices_[static_cast<size_t>(s) * 6 + k] = {p.x, p.y, p.z, color, t.u, t.v + shift};
        }
    }
}

void SpriteBatchModel::FreeVertices() {
    vertices_.clear();
    // clear alone would keep the memory. With no vertices left the room is 0, so a later Build
    // yields no sprites.
    vertices_.shrink_to_fit();
    count_ = 0;
}

}  // namespace palvo
