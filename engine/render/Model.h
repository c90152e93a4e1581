#pragma once
// The engine's drawables. A model either hands the renderer one ready vertex array to draw in a single call
// (its format, vertices, primitive type and count, stride), or draws itself (Draw). Three kinds:
//   Model2D    a textured, coloured quad in the 2D or 3D world (sprites, panels, every 2D element);
//   ModelRect  a rectangle already in screen pixels (full-screen passes, a few battle overlays);
//   Model3D    one drawable instance of an SxMesh with its own animation frame and render settings.
// Models live on the graphics heap; the renderer's table owns those made through it.
#include <cstdint>

#include "engine/base/Math.h"
#include "engine/base/MemoryManager.h"
#include "engine/render/SharedTextureRef.h"
#include "platform/RenderDevice.h"

namespace kovolib {

class SxMesh;

class Model : public GraphicsHeapAllocated {
public:
    virtual ~Model() = default;
    // Models that draw themselves do it here; vertex-array models do nothing.
    virtual void Draw() {}
    virtual uint32_t GetFVF() const = 0;
    // The vertices of one vertex-array draw; null for a model that draws itself.
    virtual void* GetVertices() = 0;
    virtual platform::PrimitiveType GetPrimitiveType() const = 0;
    virtual uint32_t GetPrimitiveCount() const = 0;
    virtual uint32_t GetVertexCount() const = 0;
    virtual uint32_t GetStride() const = 0;
    // The box, in the model's own space, that holds every vertex as the last draw placed it; false when the
    // model cannot tell.
    virtual bool GetBounds(Vec3* low, Vec3* high) const {
        (void)low;
        (void)high;
        return false;
    }
    // Whether the model's draw, with the device's standing depth states, keeps at each pixel only the nearest of
    // its fragments and of those already there, nothing blended: then it leaves the same picture drawn before
    // or after another such draw. False when the model cannot tell.
    virtual bool DrawsOrderFree(const platform::RenderDevice& device) const {
        (void)device;
        return false;
    }
};

// The opaque black every quad vertex holds outside a tinted draw: with the standing texture stage (colour
// from the texture, alpha = texture x vertex) it draws the texture unchanged.
constexpr uint32_t kModelNeutralColor = 0xFF000000u;

struct Vertex2D {
    float x, y, z;
    uint32_t color;
    float u, v;
};
static_assert(sizeof(Vertex2D) == 24, "drawn as the 322 vertex format as it stands");

class Model2D : public Model {
public:
    Model2D() = default;

    // Centred on the origin, y up: (-hw, +hh) .. (+hw, -hh).
    void SetCenteredQuad(float halfWidth, float halfHeight, float vTop, float vBottom, float uLeft, float uRight);
    // Standing on its bottom centre: x -hw..hw, y 0..2 hh.
    void SetBottomQuad(float halfWidth, float halfHeight, float vTop, float vBottom, float uLeft, float uRight);
    // A corner at the origin: x 0..width, y 0..height; vLow belongs to y 0 (pass vLow 1, vHigh 0 for an
    // upright picture, since y grows upwards).
    void SetCornerQuad(float width, float height, float vLow, float vHigh, float uLow, float uHigh);
    void SetVertexColor(uint32_t argb);

    uint32_t GetFVF() const override { return platform::kFvfXyzDiffuseTex1; }
    void* GetVertices() override { return vertices_; }
    platform::PrimitiveType GetPrimitiveType() const override { return platform::PrimitiveType::TriangleStrip; }
    uint32_t GetPrimitiveCount() const override { return 2; }
    uint32_t GetVertexCount() const override { return 4; }
    uint32_t GetStride() const override { return sizeof(Vertex2D); }

    const Vertex2D (&vertices() const)[4] { return vertices_; }

private:
    void Set(int i, float x, float y, float u, float v);
    Vertex2D vertices_[4] = {};
};

struct VertexRect {
    float x, y, z, rhw;
    uint32_t color;
    float u, v;
};
static_assert(sizeof(VertexRect) == 28, "drawn as the 324 vertex format as it stands");

class ModelRect : public Model {
public:
    ModelRect() = default;

    // The source rectangle in screen pixels (top-left origin): vertex 0 (left, top), 1 (right, top),
    // 2 (left, bottom), 3 (right, bottom), z 0, rhw 1, one colour; the draw vertices become a copy.
    void SetRect(float top, float bottom, float left, float right, float vTop, float vBottom, float uLeft,
                 float uRight, uint32_t argb);
    // Draw vertex positions := the source positions (x, y, z, 1) x m, first three components, no division.
    void Transform(const Matrix& m);

    uint32_t GetFVF() const override { return platform::kFvfXyzRhwDiffuseTex1; }
    void* GetVertices() override { return draw_; }
    platform::PrimitiveType GetPrimitiveType() const override { return platform::PrimitiveType::TriangleStrip; }
    uint32_t GetPrimitiveCount() const override { return 2; }
    uint32_t GetVertexCount() const override { return 4; }
    uint32_t GetStride() const override { return sizeof(VertexRect); }

    const VertexRect* drawVertices() const { return draw_; }
    const VertexRect* sourceVertices() const { return source_; }

private:
    VertexRect draw_[4] = {};
    VertexRect source_[4] = {};
};

// One instance of a mesh. It draws itself (through the renderer's basic effect or a pass's) with the render
// settings of the mesh's companion; the vertex-array operations answer for no array.
class Model3D : public Model {
public:
    // The mesh is not owned and must outlive the model.
    explicit Model3D(SxMesh* mesh);

    // Sets the companion's colour-op, blend, separate-alpha, alpha-test and depth states, draws every part
    // in the mesh's draw order with the current frame's record, then puts the standing state back. A hidden
    // model (or one without a loaded mesh or a device) changes nothing.
    void Draw() override;
    // Next animation frame. False while animating is off or the end is not reached; at the mesh's frame
    // count N the frame wraps to 1 with loop, else stays at N, and the result is true.
    bool AdvanceFrame();

    void SetVisible(bool visible) { visible_ = visible; }
    void SetAnimating(bool animating) { animating_ = animating; }
    void SetBlendMode(uint32_t mode) { blendMode_ = mode; }
    void SetAlphaTestMode(uint32_t mode) { alphaTestMode_ = mode; }
    void SetZEnable(uint32_t enable) { zEnable_ = enable; }
    // Every part draws with *entry while it is set (null: the parts' own textures).
    void SetTextures(SharedTextureRef* entry) { textureOverride_ = entry; }
    void SetFrame(int32_t frame) { frame_ = frame; }

    SxMesh* mesh() const { return mesh_; }
    bool visible() const { return visible_; }
    bool animating() const { return animating_; }
    bool loop() const { return loop_; }
    int32_t frame() const { return frame_; }
    uint32_t colorOpMode() const { return colorOpMode_; }
    uint32_t blendMode() const { return blendMode_; }
    uint32_t separateAlphaMode() const { return separateAlphaMode_; }
    uint32_t alphaTestMode() const { return alphaTestMode_; }
    uint32_t alphaRef() const { return alphaRef_; }
    uint32_t zEnable() const { return zEnable_; }

    uint32_t GetFVF() const override { return 0; }
    void* GetVertices() override { return nullptr; }
    platform::PrimitiveType GetPrimitiveType() const override { return platform::PrimitiveType::TriangleStrip; }
    uint32_t GetPrimitiveCount() const override { return 2; }
    uint32_t GetVertexCount() const override { return 4; }
    uint32_t GetStride() const override { return 0; }
    // Over every part's draw vertices; false without a loaded mesh.
    bool GetBounds(Vec3* low, Vec3* high) const override;
    // Blending off (the companion's mode 0) and the depth test on, over depths the device writes and keeps
    // the nearest of.
    bool DrawsOrderFree(const platform::RenderDevice& device) const override;

private:
    SxMesh* mesh_;
    bool visible_ = true;
    bool animating_ = false;
    bool loop_ = false;
    int32_t frame_ = 0;
    // Companion words 0 to 5.
    uint32_t word0_ = 0;
    uint32_t colorOpMode_ = 0;
    uint32_t blendMode_ = 0;
    uint32_t separateAlphaMode_ = 0;
    uint32_t alphaTestMode_ = 0;
    uint32_t alphaRef_ = 0;
    // Companion words 6 to 10, carried.
    Vec3 carriedVector_;
    uint32_t word9_ = 0;
    uint32_t word10_ = 0;
    uint32_t zEnable_ = 1;
    SharedTextureRef* textureOverride_ = nullptr;
};

}  // namespace kovolib
