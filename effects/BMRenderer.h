#pragma once
// Puts the runtime's batches on the graphics device: triangle lists of coloured, textured vertices through the
// built-in pipeline with the batch camera's view and projection, blended by the batch's mode, depth-tested
// against the scene without writing depth, so effects sort behind meshes but never hide each other.
//
// Every state it changes is saved at the first batch of a draw bracket and put back by End, so what is drawn
// after the effects (the overlay band, the widgets of the post pass) sees the state it had before them.
#include <cstdint>

#include "effects/kit/Runtime.h"
#include "platform/RenderDevice.h"

namespace kovolib {

class BMRenderer final : public effects::kit::BatchRenderer {
public:
    // Null: batches are dropped (the runtime still runs, as in the tests without a device).
    void SetDevice(platform::RenderDevice* device) { device_ = device; }
    platform::RenderDevice* device() const { return device_; }

    void DrawBatch(const effects::kit::Batch& batch, const effects::kit::DrawInfo& info) override;
    // Closes a draw bracket: the states saved at its first batch are restored, texture stage 0 is emptied and the
    // built-in pipeline selected, so the fixed-function drawing that follows does not inherit the effects' texture.
    void End();

    // Batches handed to the device since the renderer was made (tests and diagnostics).
    uint64_t batchesDrawn() const { return batchesDrawn_; }

private:
    static constexpr platform::RS::Type kSavedStates[] = {
        platform::RS::ZEnable,          platform::RS::ZWriteEnable,   platform::RS::ZFunc,
        platform::RS::AlphaBlendEnable, platform::RS::SrcBlend,       platform::RS::DestBlend,
        platform::RS::BlendOp,          platform::RS::SeparateAlphaBlendEnable,
        platform::RS::AlphaTestEnable,  platform::RS::AlphaRef,       platform::RS::AlphaFunc,
        platform::RS::CullMode,         platform::RS::FillMode,
    };
    static constexpr platform::TSS::Type kSavedStageStates[] = {
        platform::TSS::ColorOp, platform::TSS::ColorArg1, platform::TSS::ColorArg2,
        platform::TSS::AlphaOp, platform::TSS::AlphaArg1, platform::TSS::AlphaArg2,
    };
    static constexpr platform::SS::Type kSavedSamplerStates[] = {
        platform::SS::AddressU, platform::SS::AddressV, platform::SS::MagFilter, platform::SS::MinFilter,
    };
    static constexpr int kSavedRenderStateCount = sizeof(kSavedStates) / sizeof(kSavedStates[0]);
    static constexpr int kSavedStageStateCount = sizeof(kSavedStageStates) / sizeof(kSavedStageStates[0]);
    static constexpr int kSavedSamplerStateCount = sizeof(kSavedSamplerStates) / sizeof(kSavedSamplerStates[0]);

    // Saves what the batches change and sets what stays the same for every batch of the bracket.
    void Open();
    void Restore();

    platform::RenderDevice* device_ = nullptr;
    bool open_ = false;
    uint32_t renderStates_[kSavedRenderStateCount] = {};
    uint32_t stageStates_[kSavedStageStateCount] = {};
    uint32_t samplerStates_[kSavedSamplerStateCount] = {};
    uint32_t fvf_ = 0;
    platform::Program* program_ = nullptr;
    float transforms_[3][16] = {};
    uint64_t batchesDrawn_ = 0;
};

}  // namespace kovolib
