/*
 * Fills the vertices of 2D quads and screen rectangles, and draws animated meshes with the colour,
 * blend and alpha modes stored in the mesh. Model3D copies those modes when it is constructed,
 * AdvanceFrame moves its frame counter, and Draw turns both into device state and one draw per
 * mesh part. Draw relies on the standing render state when it starts and puts it back when it
 * ends, so models and other drawing can follow each other in any order of modes.
 */
#include "engine/render/Model.h"

#include <algorithm>
#include <bit>
#include <limits>

#include "engine/render/RenderManager.h"
#include "engine/render/SxMesh.h"
#include "engine/render/TextureManager.h"

namespace kovolib {

// ---- Model2D ----

void Model2D::Set(int i, float x, float y, float u, float v) {
    // The colour is reset to neutral with each corner, so SetVertexColor has to come after the
    // quad's shape is set.
    vertices_[i] = Vertex2D{x, y, 0.0f, kModelNeutralColor, u, v};
}

// Corners run upper left, upper right, lower left, lower right with y upwards. Half sizes 32 and
// 16 span x -32 to 32 and y -16 to 16.
void Model2D::SetCenteredQuad(float halfWidth, float halfHeight, float vTop, float vBottom, float uLeft,
                              float uRight) {
    Set(0, -halfWidth, halfHeight, uLeft, vTop);
    Set(1, halfWidth, halfHeight, uRight, vTop);
    Set(2, -halfWidth, -halfHeight, uLeft, vBottom);
    Set(3, halfWidth, -halfHeight, uRight, vBottom);
}

// The origin is the middle of the lower edge: a half height of 16 gives y from 0 to 32.
void Model2D::SetBottomQuad(float halfWidth, float halfHeight, float vTop, float vBottom, float uLeft, float uRight) {
    Set(0, -halfWidth, 2.0f * halfHeight, uLeft, vTop);
    Set(1, halfWidth, 2.0f * halfHeight, uRight, vTop);
    Set(2, -halfWidth, 0.0f, uLeft, vBottom);
    Set(3, halfWidth, 0.0f, uRight, vBottom);
}

// The origin is a corner, and the first two vertices lie at y 0 with vLow; in the other two quads
// the first pair is the upper edge.
void Model2D::SetCornerQuad(float width, float height, float vLow, float vHigh, float uLow, float uHigh) {
    Set(0, 0.0f, 0.0f, uLow, vLow);
    Set(1, width, 0.0f, uHigh, vLow);
    Set(2, 0.0f, height, uLow, vHigh);
    Set(3, width, height, uHigh, vHigh);
}

void Model2D::SetVertexColor(uint32_t argb) {
    for (Vertex2D& v : vertices_) v.color = argb;
}

// ---- ModelRect ----

void ModelRect::SetRect(float top, float bottom, float left, float right, float vTop, float vBottom, float uLeft,
                        float uRight, uint32_t argb) {
    source_[0] = VertexRect{left, top, 0.0f, 1.0f, argb, uLeft, vTop};
    source_[1] = VertexRect{right, top, 0.0f, 1.0f, argb, uRight, vTop};
    source_[2] = VertexRect{left, bottom, 0.0f, 1.0f, argb, uLeft, vBottom};
    source_[3] = VertexRect{right, bottom, 0.0f, 1.0f, argb, uRight, vBottom};
    // source_ keeps the rectangle as given, while draw_ is the copy that Transform overwrites.
    for (int i = 0; i < 4; ++i) draw_[i] = source_[i];
}

// Starts from source_ each time, so calls do not add up: moving by 10 twice leaves the rectangle
// 10 away, not 20. Only x, y and z are replaced; the fourth coordinate stays 1.0.
void ModelRect::Transform(const Matrix& m) {
    for (int i = 0; i < 4; ++i) {
        const Vec4 p = Vec3Transform({source_[i].x, source_[i].y, source_[i].z}, m);
        draw_[i].x = p.x;
        draw_[i].y = p.y;
        draw_[i].z = p.z;
    }
}

// ---- Model3D ----

Model3D::Model3D(SxMesh* mesh) : mesh_(mesh) {
    // Without a mesh the members keep their declared defaults, and Draw and GetBounds return
    // early.
    if (!mesh) return;
    const uint32_t* words = mesh->companionWords();
    loop_ = mesh->loop();
    word0_ = words[0];
    colorOpMode_ = words[1];
    blendMode_ = words[2];
    separateAlphaMode_ = words[3];
    alphaTestMode_ = words[4];
    alphaRef_ = words[5];
    // These words hold the bit patterns of floats, so they are reinterpreted, not converted:
    // 0x3F800000 becomes 1.0.
    carriedVector_ = Vec3(std::bit_cast<float>(words[6]), std::bit_cast<float>(words[7]),
                          std::bit_cast<float>(words[8]));
    word9_ = words[9];
    word10_ = words[10];
}

// True means the end was reached on this step. With a frame count of 5, a looping model goes 1, 2,
// 3, 4 and then back to 1, returning true on that last step. One that does not loop rests at 5 and
// returns true on each further call while animating.
bool Model3D::AdvanceFrame() {
    if (!animating_) return false;
    ++frame_;
    const int32_t last = mesh_ ? static_cast<int32_t>(mesh_->frameCount()) : 0;
    if (frame_ < last) return false;
    // Frame 0 draws what frame 1 draws, so a looping model cycles through 1 .. N - 1.
    frame_ = loop_ ? 1 : last;
    return true;
}

void Model3D::Draw() {
    using namespace platform;
    // These checks precede any state change, so a model that is not drawn leaves the device
    // untouched.
    if (!visible_ || !mesh_ || !mesh_->IsLoaded()) return;
    RenderDevice* d = RenderManager::Instance().GetDevice();
    if (!d) return;

    // Any other mode keeps the stage operation that is already set.
    switch (colorOpMode_) {
        case 1: d->SetTextureStageState(0, TSS::ColorOp, TOP::Modulate); break;
        case 2: d->SetTextureStageState(0, TSS::ColorOp, TOP::Add); break;
        case 3: d->SetTextureStageState(0, TSS::ColorOp, TOP::Subtract); break;
        default: break;
    }
    const auto blend = [d](uint32_t source, uint32_t dest) {
        d->SetRenderState(RS::SrcBlend, source);
        d->SetRenderState(RS::DestBlend, dest);
    };
    // Modes 2 to 5 change only the factors and count on blending being enabled already. Mode 4
    // darkens: a source of 0.25 over 0.8 leaves 0.8 x (1 - 0.25) = 0.6.
    switch (blendMode_) {
        case 0: d->SetRenderState(RS::AlphaBlendEnable, 0); break;
        case 2: blend(Blend::One, Blend::One); break;
        case 3: blend(Blend::SrcAlpha, Blend::One); break;
        case 4: blend(Blend::Zero, Blend::InvSrcColor); break;
        case 5: blend(Blend::Zero, Blend::SrcColor); break;
        default: break;  // 1: the standing source alpha, inverse source alpha
    }
    d->SetRenderState(RS::BlendOpAlpha, BlendOp::Add);
    const auto separate = [d](uint32_t source, uint32_t dest) {
        d->SetRenderState(RS::SeparateAlphaBlendEnable, 1);
        d->SetRenderState(RS::SrcBlendAlpha, source);
        d->SetRenderState(RS::DestBlendAlpha, dest);
    };
    // In other modes separate blending is not switched on, so alpha uses the same factors as
    // colour.
    switch (separateAlphaMode_) {
        case 1: separate(Blend::One, Blend::InvSrcAlpha); break;
        case 2: separate(Blend::One, Blend::One); break;
        case 3: separate(Blend::SrcAlpha, Blend::One); break;
        case 4: separate(Blend::Zero, Blend::InvSrcColor); break;
        case 5: separate(Blend::Zero, Blend::SrcColor); break;
        default: break;
    }
    // The reference is a byte; a larger word from the file asks for the strictest test.
    d->SetRenderState(RS::AlphaRef, alphaRef_ > 255 ? 255 : alphaRef_);
    // With a reference of 128, mode 1 keeps alpha 128 and drops 127, while mode 2 keeps both and
    // drops 129.
    switch (alphaTestMode_) {
        case 0: d->SetRenderState(RS::AlphaTestEnable, 0); break;
        case 1:
            d->SetRenderState(RS::AlphaTestEnable, 1);
            d->SetRenderState(RS::AlphaFunc, Cmp::GreaterEqual);
            break;
        case 2:
            d->SetRenderState(RS::AlphaTestEnable, 1);
            d->SetRenderState(RS::AlphaFunc, Cmp::LessEqual);
            break;
        default: break;
    }
    // The depth setting belongs to the caller, so it is read here and restored at the end, unlike
    // the other states, which return to fixed values.
    const uint32_t zEnable = d->GetRenderState(RS::ZEnable);
    d->SetRenderState(RS::ZEnable, zEnable_);

    const int32_t lastFrame = static_cast<int32_t>(mesh_->frameCount());
    // The clamp lets through the frame count itself, where a finished model that does not loop
    // rests.
    const int32_t frame = frame_ < 0 ? 0 : (frame_ > lastFrame ? lastFrame : frame_);
    const SxFrameRecord* record = mesh_->frames() ? &mesh_->frames()[frame] : nullptr;
    // Declared outside the test because record may point to it until the parts are drawn.
    const SxFrameRecord plain;
    if (!record) record = &plain;
    SharedTextureRef texture;
    // An override wins over the frame's own texture. With neither, the parts receive an empty
    // reference.
    if (textureOverride_)
        texture = *textureOverride_;
    else if (record->textureNumber != 0)
        texture = mesh_->companionEntry(static_cast<int32_t>(record->textureNumber));
    // Parts are drawn in the order of the mesh's draw list, and all share the same frame, alpha
    // factor, texture offset and texture.
    SxMeshPart* const* parts = mesh_->drawList();
    const Matrix* clip = RenderManager::Instance().GetMeshClip();
    for (int32_t i = 0; i < mesh_->partCount(); ++i)
        parts[i]->Draw(frame, animating_, record->alphaFactor, Vec2(record->uOffset, record->vOffset), texture,
                       clip);

    // A state changed above and not put back would leak into the next draw. The separate alpha
    // factors can stay, since they have no effect once separate blending is off.
    d->SetRenderState(RS::AlphaTestEnable, 1);
    d->SetRenderState(RS::AlphaRef, 1);
    d->SetRenderState(RS::AlphaFunc, Cmp::GreaterEqual);
    d->SetRenderState(RS::SeparateAlphaBlendEnable, 0);
    d->SetRenderState(RS::AlphaBlendEnable, 1);
    d->SetRenderState(RS::BlendOp, BlendOp::Add);
    d->SetRenderState(RS::SrcBlend, Blend::SrcAlpha);
    d->SetRenderState(RS::DestBlend, Blend::InvSrcAlpha);
    d->SetTextureStageState(0, TSS::ColorOp, TOP::SelectArg1);
    d->SetRenderState(RS::ZEnable, zEnable);
}

// With blending off and the nearest depth kept, overlapping models give the same picture whichever
// is drawn first.
bool Model3D::DrawsOrderFree(const platform::RenderDevice& device) const {
    return blendMode_ == 0 && zEnable_ != 0 && device.DepthKeepsNearest();
}

// On false the outputs are not written. The limits start inverted so that the first vertex sets
// both; a loaded mesh without vertices returns true with low still above high.
bool Model3D::GetBounds(Vec3* low, Vec3* high) const {
    if (!mesh_ || !mesh_->IsLoaded()) return false;
    Vec3 lo(std::numeric_limits<float>::max(), std::numeric_limits<float>::max(), std::numeric_limits<float>::max());
    Vec3 hi(-lo.x, -lo.y, -lo.z);
    for (int32_t i = 0; i < mesh_->partCount(); ++i) {
        const SxMeshPart& part = mesh_->part(i);
        const SxVertex* v = part.drawVertices();
        // A part without vertex data is skipped.
        for (uint32_t k = 0; v && k < part.vertexCount(); ++k) {
            lo.Set(std::min(lo.x, v[k].x), std::min(lo.y, v[k].y), std::min(lo.z, v[k].z));
            hi.Set(std::max(hi.x, v[k].x), std::max(hi.y, v[k].y), std::max(hi.z, v[k].z));
        }
    }
    *low = lo;
    *high = hi;
    return true;
}

}  // namespace kovolib
