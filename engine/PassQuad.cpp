/*
 * Keeps four corners in memory and draws them as a strip of two triangles that share the top-right
 * and bottom-left corners. The setters must run before Draw, since all corners start at zero and
 * span no area. Draw sets only the vertex format; texture and blending are left to the caller.
 */
#include "engine/PassQuad.h"

namespace kovolib {

void CenteredQuad::SetCenteredQuad(float halfWidth, float halfHeight, float vTop, float vBottom, float uLeft,
                                   float uRight) {
    // Here y grows upwards, so the top edge is at +halfHeight; a halfWidth of 320 spans -320 to
    // 320.
    vertices_[0] = {-halfWidth, halfHeight, 0.0f, 0xFF000000u, uLeft, vTop};
    vertices_[1] = {halfWidth, halfHeight, 0.0f, 0xFF000000u, uRight, vTop};
    vertices_[2] = {-halfWidth, -halfHeight, 0.0f, 0xFF000000u, uLeft, vBottom};
    vertices_[3] = {halfWidth, -halfHeight, 0.0f, 0xFF000000u, uRight, vBottom};
}

void CenteredQuad::Draw(platform::RenderDevice* device) const {
    device->SetFVF(platform::kFvfXyzDiffuseTex1);
    device->DrawPrimitiveUP(platform::PrimitiveType::TriangleStrip, 2, vertices_, sizeof(Vertex));
}

void ScreenRect::SetRect(float top, float bottom, float left, float right, float vTop, float vBottom, float uLeft,
                         float uRight, uint32_t colour) {
    // An rhw of 1 goes with positions already in pixels.
    vertices_[0] = {left, top, 0.0f, 1.0f, colour, uLeft, vTop};
    vertices_[1] = {right, top, 0.0f, 1.0f, colour, uRight, vTop};
    vertices_[2] = {left, bottom, 0.0f, 1.0f, colour, uLeft, vBottom};
    vertices_[3] = {right, bottom, 0.0f, 1.0f, colour, uRight, vBottom};
}

void ScreenRect::Draw(platform::RenderDevice* device) const {
    device->SetFVF(platform::kFvfXyzRhwDiffuseTex1);
    device->DrawPrimitiveUP(platform::PrimitiveType::TriangleStrip, 2, vertices_, sizeof(Vertex));
}

}  // namespace kovolib
