// The render device's states as its callers set and read them: each context keeps its own, and a change that the
// gathered draws depend on sends them first. The states reach GL when the next draw applies them (RenderDevice.cpp).
#include <cstdint>
#include <cstring>

#include "platform/RenderDevice.h"
#include "platform/RenderDeviceContext.h"

namespace platform {

// FlushBatch has to run while the old value is still in the context, because the gathered draws
// are sent with the states found there; storing first would draw them with the new value. Setting
// a value that is already held does nothing, so a caller can repeat a state without breaking up
// the batch.
void RenderDevice::SetRenderState(RS::Type state, uint32_t value) {
    ContextState* c = Current();
    if (!c || state >= RS::Count) return;
    if (c->rs[state] != value) {
        FlushBatch(*c);
        c->rs[state] = value;
        c->statesDirty = true;
    }
}

uint32_t RenderDevice::GetRenderState(RS::Type state) const {
    const ContextState* c = Current();
    return c && state < RS::Count ? c->rs[state] : 0;
}

// Without a context both reads give 0, and the write check then makes the answer false. With
// writes on, Less and LessEqual let a fragment through only when it isn't farther than the stored
// depth, so the smallest depth survives.
bool RenderDevice::DepthKeepsNearest() const {
    const uint32_t test = GetRenderState(RS::ZFunc);
    return GetRenderState(RS::ZWriteEnable) != 0 && (test == Cmp::Less || test == Cmp::LessEqual);
}

// stage and state index a two-dimensional array, so both are checked before the first access. A
// change at stage 1 or above is stored without sending the batch. No dirty flag is raised here,
// unlike in SetSamplerState.
void RenderDevice::SetTextureStageState(int stage, TSS::Type state, uint32_t value) {
    ContextState* c = Current();
    if (!c || stage < 0 || stage >= kMaxTextureStages || state >= TSS::Count) return;
    if (c->tss[stage][state] == value) return;
    // Only stage 0 combines.
    if (stage == 0) FlushBatch(*c);
    c->tss[stage][state] = value;
}

uint32_t RenderDevice::GetTextureStageState(int stage, TSS::Type state) const {
    const ContextState* c = Current();
    if (!c || stage < 0 || stage >= kMaxTextureStages || state >= TSS::Count) return 0;
    return c->tss[stage][state];
}

void RenderDevice::SetSamplerState(int stage, SS::Type state, uint32_t value) {
    ContextState* c = Current();
    if (!c || stage < 0 || stage >= kMaxTextureStages || state >= SS::Count) return;
    if (c->ss[stage][state] != value) {
        if (stage == 0) FlushBatch(*c);
        c->ss[stage][state] = value;
        c->samplersDirty = true;
    }
}

uint32_t RenderDevice::GetSamplerState(int stage, SS::Type state) const {
    const ContextState* c = Current();
    if (!c || stage < 0 || stage >= kMaxTextureStages || state >= SS::Count) return 0;
    return c->ss[stage][state];
}

// Goes through the setters, so a state that already has its standing value costs no flush, and
// without a current context the whole call does nothing.
void RenderDevice::ApplyStandingState() {
    SetRenderState(RS::AlphaBlendEnable, 1);
    SetRenderState(RS::BlendOp, BlendOp::Add);
    SetRenderState(RS::SrcBlend, Blend::SrcAlpha);
    // With Add, the result is source * alpha + target * (1 - alpha): a source of 1.0 at alpha 0.25
    // over a target of 0.4 gives 0.25 + 0.3 = 0.55.
    SetRenderState(RS::DestBlend, Blend::InvSrcAlpha);
    SetRenderState(RS::AlphaTestEnable, 1);
    SetRenderState(RS::AlphaRef, 1);
    SetRenderState(RS::AlphaFunc, Cmp::GreaterEqual);
    SetRenderState(RS::FillMode, Fill::Solid);
    SetRenderState(RS::ShadeMode, 3);
    SetRenderState(RS::CullMode, Cull::None);
    SetRenderState(RS::ZEnable, 0);
    SetRenderState(RS::ZWriteEnable, 1);
    SetRenderState(RS::ZFunc, Cmp::LessEqual);
    SetRenderState(RS::Lighting, 0);
    // The colour comes from the texture alone, as SelectArg1 ignores the second argument, while
    // the alpha is texture times diffuse. Vertex colour therefore changes only the opacity:
    // texture alpha 0.5 with diffuse alpha 0.5 gives 0.25.
    SetTextureStageState(0, TSS::ColorOp, TOP::SelectArg1);
    SetTextureStageState(0, TSS::ColorArg1, TA::Texture);
    SetTextureStageState(0, TSS::ColorArg2, TA::Diffuse);
    SetTextureStageState(0, TSS::AlphaOp, TOP::Modulate);
    SetTextureStageState(0, TSS::AlphaArg1, TA::Texture);
    SetTextureStageState(0, TSS::AlphaArg2, TA::Diffuse);
    SetSamplerState(0, SS::AddressU, TAddress::Wrap);
    SetSamplerState(0, SS::AddressV, TAddress::Wrap);
    SetSamplerState(0, SS::MagFilter, TFilter::Linear);
    SetSamplerState(0, SS::MinFilter, TFilter::Linear);
}

void RenderDevice::SetTransform(TransformType type, const float* m16) {
    ContextState* c = Current();
    if (!c || !m16) return;
    // The matrix is copied, so the caller may reuse its array. type is the index as it stands and
    // must name a stored matrix.
    std::memcpy(c->transforms[static_cast<int>(type)], m16, sizeof(float) * 16);
    c->worldViewProjDirty = true;
}

void RenderDevice::GetTransform(TransformType type, float* m16) const {
    const ContextState* c = Current();
    if (!c || !m16) return;
    std::memcpy(m16, c->transforms[static_cast<int>(type)], sizeof(float) * 16);
}

void RenderDevice::SetViewport(const Viewport& viewport) {
    ContextState* c = Current();
    if (!c) return;
    const Viewport& v = c->viewport;
    if (v.x == viewport.x && v.y == viewport.y && v.width == viewport.width && v.height == viewport.height &&
        v.minZ == viewport.minZ && v.maxZ == viewport.maxZ)
        return;
    FlushBatch(*c);
    c->viewport = viewport;
    c->viewportDirty = true;
}

Viewport RenderDevice::GetViewport() const {
    const ContextState* c = Current();
    return c ? c->viewport : Viewport{};
}

void RenderDevice::SetTexture(int stage, Texture* texture) {
    ContextState* c = Current();
    if (!c || stage < 0 || stage >= kMaxTextureStages) return;
    if (c->textures[stage] == texture) return;
    // The built-in pipeline samples stage 0 only.
    if (stage == 0) FlushBatch(*c);
    c->textures[stage] = texture;
}

Texture* RenderDevice::GetTexture(int stage) const {
    const ContextState* c = Current();
    return c && stage >= 0 && stage < kMaxTextureStages ? c->textures[stage] : nullptr;
}

bool RenderDevice::SetRenderTarget(int index, Texture* target) {
    ContextState* c = Current();
    if (!c || index < 0 || index >= kMaxRenderTargets) return false;
    // Target 0 can't be null, while a null at a higher index clears that slot; a texture that is
    // given must be a render target. This check is also what lets the viewport step below use
    // target without a test.
    if (target ? !target->isRenderTarget() : index == 0) return false;
    FlushBatch(*c);
    c->targets[index] = target;
    c->targetsDirty = true;
    if (index == 0) {
        // A new target 0 resets the viewport to its whole area: a 640 x 480 target gives 0, 0,
        // 640, 480 with depth 0 to 1. A caller that wants another viewport has to set it after the
        // target.
        c->viewport = Viewport{0, 0, target->width(), target->height(), 0.0f, 1.0f};
        c->viewportDirty = true;
    }
    return true;
}

Texture* RenderDevice::GetRenderTarget(int index) const {
    const ContextState* c = Current();
    return c && index >= 0 && index < kMaxRenderTargets ? c->targets[index] : nullptr;
}

void RenderDevice::SetDepthSurface(DepthSurface* depth) {
    ContextState* c = Current();
    if (!c || c->depth == depth) return;
    FlushBatch(*c);
    c->depth = depth;
    // The depth surface shares its dirty flag with the colour targets.
    c->targetsDirty = true;
}

DepthSurface* RenderDevice::GetDepthSurface() const {
    const ContextState* c = Current();
    return c ? c->depth : nullptr;
}

void RenderDevice::SetFVF(uint32_t fvf) {
    ContextState* c = Current();
    if (!c || c->fvf == fvf) return;
    FlushBatch(*c);
    c->fvf = fvf;
}

uint32_t RenderDevice::GetFVF() const {
    const ContextState* c = Current();
    return c ? c->fvf : 0;
}

void RenderDevice::SetProgram(Program* program) {
    if (ContextState* c = Current()) c->program = program;
}

Program* RenderDevice::GetProgram() const {
    const ContextState* c = Current();
    return c ? c->program : nullptr;
}

}  // namespace platform
