/*
 * Builds the screen quad, loads a pass's effect and draws the one through the other. Quad and
 * effect come from separate calls, and both must have been made, after Attach, before DrawQuad has
 * anything to show.
 */
#include "engine/render/passes/RenderPass.h"

#include "engine/render/GraphicsDevice.h"
#include "engine/render/PassEffect.h"
#include "engine/render/RenderPassHost.h"

namespace kovolib {

void RenderPass::MakeScreenQuad() {
    const float w = static_cast<float>(device_ ? device_->GetPresentParameters().backBufferWidth : 0);
    const float h = static_cast<float>(device_ ? device_->GetPresentParameters().backBufferHeight : 0);
    quad_.reset(new Model2D());
    // A back buffer of 800 x 600 gives half sizes 400 and 300.
    if (quad_) quad_->SetCenteredQuad(w / 2.0f, h / 2.0f, 0.0f, 1.0f, 0.0f, 1.0f);
}

bool RenderPass::LoadEffect(const char* path, const char* name, const char* missingText) {
    if (LoadPassEffect(device_->GetDevice(), path, name, missingText, &effect_) != kPassEffectOk) return false;
    technique_ = effect_->GetTechniqueByName("TShader");
    matHandle_ = effect_->GetParameterByName("Mat");
    effect_->SetTechnique(technique_);
    return true;
}

void RenderPass::DrawQuad() {
    if (!effect_ || technique_ == kNoHandle) return;
    Effect* effect = effect_.get();
    effect->Begin(nullptr);
    effect->BeginPass(0);
    host_->SetWorld2D(Matrix::Identity());
    effect->SetMatrix(matHandle_, host_->GetWorld());
    // The matrix was set inside the open pass, so it reaches the device only through this commit.
    effect->CommitChanges();
    host_->DrawModel(quad_.get());
    effect->EndPass();
    effect->End();
}

}  // namespace kovolib
