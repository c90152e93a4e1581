/*
 * Draws the effect runtime's particle batches on the render device between states it saves and
 * states it puts back. The first drawable batch opens a bracket, which stores the device's current
 * states and sets those shared by the whole bracket. Each batch then adds only its camera, blend
 * factors and texture before its triangles go out. End closes the bracket, and the next batch
 * after it saves afresh.
 */
#include "effects/BMRenderer.h"

#include "effects/kit/Handles.h"
#include "effects/kit/KitTypes.h"
#include "engine/base/Math.h"

namespace kovolib {
namespace {

using platform::RenderDevice;
// The order ties each entry to a row of transforms_, so saving and restoring must both walk this
// same table.
constexpr RenderDevice::TransformType kTransforms[3] = {
    RenderDevice::TransformType::World, RenderDevice::TransformType::View, RenderDevice::TransformType::Projection};

}  // namespace

void BMRenderer::Open() {
    RenderDevice& d = *device_;
    // All reading comes before the first write below, otherwise Restore would bring back the
    // effects' own values.
    for (int i = 0; i < kSavedRenderStateCount; ++i) renderStates_[i] = d.GetRenderState(kSavedStates[i]);
    for (int i = 0; i < kSavedStageStateCount; ++i) stageStates_[i] = d.GetTextureStageState(0, kSavedStageStates[i]);
    for (int i = 0; i < kSavedSamplerStateCount; ++i)
        samplerStates_[i] = d.GetSamplerState(0, kSavedSamplerStates[i]);
    fvf_ = d.GetFVF();
    program_ = d.GetProgram();
    for (int i = 0; i < 3; ++i) d.GetTransform(kTransforms[i], transforms_[i]);
    open_ = true;

    using namespace platform;
    d.SetRenderState(RS::ZEnable, 1);
    d.SetRenderState(RS::ZWriteEnable, 0);
    d.SetRenderState(RS::ZFunc, Cmp::LessEqual);
    d.SetRenderState(RS::AlphaBlendEnable, 1);
    d.SetRenderState(RS::BlendOp, BlendOp::Add);
    d.SetRenderState(RS::SeparateAlphaBlendEnable, 0);
    // Fully transparent texels are dropped, as everywhere else in the game.
    d.SetRenderState(RS::AlphaTestEnable, 1);
    // With GreaterEqual, a reference of 1 rejects alpha 0 and passes alpha 1 and up.
    d.SetRenderState(RS::AlphaRef, 1);
    d.SetRenderState(RS::AlphaFunc, Cmp::GreaterEqual);
    // Billboards and models are seen from either side.
    d.SetRenderState(RS::CullMode, Cull::None);
    d.SetRenderState(RS::FillMode, Fill::Solid);
    // The texture (white when a batch has none) tints the particle's colour, alpha included.
    d.SetTextureStageState(0, TSS::ColorOp, TOP::Modulate);
    d.SetTextureStageState(0, TSS::ColorArg1, TA::Texture);
    d.SetTextureStageState(0, TSS::ColorArg2, TA::Diffuse);
    d.SetTextureStageState(0, TSS::AlphaOp, TOP::Modulate);
    d.SetTextureStageState(0, TSS::AlphaArg1, TA::Texture);
    d.SetTextureStageState(0, TSS::AlphaArg2, TA::Diffuse);
    // Particle textures fade out at their edges; wrapping would bleed the opposite edge in.
    d.SetSamplerState(0, SS::AddressU, TAddress::Clamp);
    d.SetSamplerState(0, SS::AddressV, TAddress::Clamp);
    d.SetSamplerState(0, SS::MagFilter, TFilter::Linear);
    d.SetSamplerState(0, SS::MinFilter, TFilter::Linear);
    d.SetFVF(kFvfXyzDiffuseTex1);
    d.SetProgram(nullptr);
    // No world matrix is applied, so batch vertices must already be in world space.
    d.SetTransform(RenderDevice::TransformType::World, Matrix::Identity().m[0]);
}

void BMRenderer::Restore() {
    RenderDevice& d = *device_;
    for (int i = 0; i < kSavedRenderStateCount; ++i) d.SetRenderState(kSavedStates[i], renderStates_[i]);
    for (int i = 0; i < kSavedStageStateCount; ++i) d.SetTextureStageState(0, kSavedStageStates[i], stageStates_[i]);
    for (int i = 0; i < kSavedSamplerStateCount; ++i) d.SetSamplerState(0, kSavedSamplerStates[i], samplerStates_[i]);
    d.SetFVF(fvf_);
    d.SetProgram(program_);
    for (int i = 0; i < 3; ++i) d.SetTransform(kTransforms[i], transforms_[i]);
    open_ = false;
}

void BMRenderer::DrawBatch(const effects::kit::Batch& batch, const effects::kit::DrawInfo& info) {
    // Rejected before Open, so a bracket with nothing to draw leaves the device states untouched.
    if (!device_ || !batch.vertices || batch.vertexCount < 3) return;
    if (!open_) Open();
    RenderDevice& d = *device_;
    d.SetTransform(RenderDevice::TransformType::View, info.view.m[0]);
    d.SetTransform(RenderDevice::TransformType::Projection, info.projection.m[0]);
    const bool additive = batch.blend == effects::kit::BlendMode::Additive;
    d.SetRenderState(platform::RS::SrcBlend, platform::Blend::SrcAlpha);
    // At source alpha 0.25, normal blending keeps 0.75 of the background, while additive keeps all
    // of it and only brightens.
    d.SetRenderState(platform::RS::DestBlend, additive ? platform::Blend::One : platform::Blend::InvSrcAlpha);
    if (batch.texture)
        batch.texture->Bind(0, 0);
    else
        d.SetTexture(0, nullptr);
    // Integer division ignores leftover vertices: 7 give 2 triangles. The stride must match the
    // vertex format set in Open.
    d.DrawPrimitiveUP(platform::PrimitiveType::TriangleList, batch.vertexCount / 3, batch.vertices,
                      sizeof(effects::kit::Vertex));
    ++batchesDrawn_;
}

void BMRenderer::End() {
    if (!device_) return;
    // Without an open bracket the saved arrays are stale or zero and must not be written to the
    // device.
    if (open_) Restore();
    device_->SetTexture(0, nullptr);
    // Has to follow Restore, which puts the saved program back.
    device_->SetProgram(nullptr);
}

}  // namespace kovolib
