/*
 * Draws a full-screen quad whose alpha runs between 0 (clear) and 1 (covered). Start turns a
 * length in frames into steps per update, Update applies them by mode, and Draw paints the quad
 * with the alpha reached. The blur and mosaic modes first strengthen a render pass for the given
 * frames and only then raise the black cover. The screen effect belongs to the renderer, so a fade
 * adjusts or ends it only while ownsScreenEffect_ is set.
 */
#include "game/object/Fade.h"

#include "engine/base/Math.h"
#include "engine/base/SystemLog.h"
#include "engine/render/passes/BlurPass.h"
#include "engine/render/passes/ScreenCapturePass.h"
#include "engine/render/RenderManager.h"
#include "engine/render/TextureManager.h"
#include "platform/RenderDevice.h"

namespace palvo {
namespace {

// Shared by every fade of the scene; loaded again by the pool's hook at every scene start, since the scene's
// end releases models and textures.
kovolib::TEX_ID g_blackTexture = kovolib::kFailedTexture;
kovolib::TEX_ID g_whiteTexture = kovolib::kFailedTexture;
kovolib::MDL_ID g_quad = kovolib::kNoModel;

bool BlurPassPresent() { return kovolib::RenderManager::Instance().GetBlurPass() != nullptr; }
bool CapturePassPresent() { return kovolib::RenderManager::Instance().GetCapturePass() != nullptr; }

void SetBlurPower(float power) {
    if (kovolib::BlurPass* pass = kovolib::RenderManager::Instance().GetBlurPass()) pass->SetPower(power);
}

void SetCaptureDivisor(float divisor) {
    if (kovolib::ScreenCapturePass* pass = kovolib::RenderManager::Instance().GetCapturePass())
        pass->SetDivisor(divisor);
}

}  // namespace

void Fade::LoadResources() {
    kovolib::TextureManager& textures = kovolib::TextureManager::Instance();
    // The sizes are half extents: with the identity world set in Draw, the quad spans 800 by 600
    // around the origin.
    g_quad = kovolib::RenderManager::Instance().CreateModel2D(400.0f, 300.0f, 0.0f, 1.0f, 0.0f, 1.0f);
    g_blackTexture = textures.Load("data/system/fade.bmp");
    g_whiteTexture = textures.Load("data/system/fade_white.bmp");
}

void Fade::Init() {
    // Reset here and not in Start, so the wait of the blur and mosaic modes counts from creation;
    // starting a fade late would shorten it.
    frameCount_ = 0;
    frames_ = 60;
    alpha_ = 1.0f;
    step_ = 0.01667f;
    passLevel_ = 0.0f;
    passStep_ = 0.0f;
    mode_ = kUncover;
    active_ = 1;
    killWhenDone_ = 1;
    ownsScreenEffect_ = false;
    AddFlags(kovolib::kFlagPostPass);
}

void Fade::Start(int32_t mode, int32_t frames) {
    if (frames < 1) {
        // 1 / 0 would never let the fade end, and a negative step would run it the wrong way for ever.
        kovolib::SystemLog::Instance().Printf("Fade::Start Error::%d frames taken as 1 (mode %d)",
                                              static_cast<int>(frames), static_cast<int>(mode));
        frames = 1;
    }
    mode_ = mode;
    frames_ = frames;
    const float n = static_cast<float>(frames);
    step_ = 1.0f / n;
    switch (mode) {
    case kCover:
    case kCoverWhite:
        alpha_ = 0.0f;
        break;
    // The length covers only the growing blur. With 60 frames the power gains 20/60 an update and
    // reaches about 20, then black rises by 5/60 an update and needs about 12 more, so the fade
    // finishes after roughly 72 updates.
    case kCoverBlur:
        RequestScreenEffect(kovolib::kScreenEffectBlur, BlurPassPresent());
        alpha_ = 0.0f;
        passLevel_ = 0.0f;
        passStep_ = 20.0f / n;
        step_ = 5.0f / n;
        break;
    // As the blur, but the level is a divisor and so starts at 1. With 60 frames it grows to about
    // 8, then black takes about 30 more updates at 2/60 each.
    case kCoverMosaic:
        RequestScreenEffect(kovolib::kScreenEffectCapture, CapturePassPresent());
        alpha_ = 0.0f;
        passLevel_ = 1.0f;
        passStep_ = 7.0f / n;
        step_ = 2.0f / n;
        break;
    // The uncover modes start from the alpha already held, which is 1 after Init.
    default:
        break;
    }
}

void Fade::RequestScreenEffect(uint32_t effect, bool passPresent) {
    // A fade started again gives back its earlier effect first, so ownsScreenEffect_ speaks only
    // for the latest request.
    EndScreenEffect();
    if (passPresent) ownsScreenEffect_ = kovolib::RenderManager::Instance().SetScreenEffect(effect);
}

void Fade::EndScreenEffect() {
    if (!ownsScreenEffect_) return;
    kovolib::RenderManager::Instance().SetScreenEffect(kovolib::kScreenEffectNone);
    ownsScreenEffect_ = false;
}

void Fade::Cover() {
    alpha_ += step_;
    if (alpha_ >= 1.0f) {
        alpha_ = 1.0f;
        active_ = 0;
    }
}

void Fade::Update() {
    // Runs one update after active_ became 0, so the screen effect is dropped only once black
    // covers it fully. A fade kept on screen comes here every update, but EndScreenEffect does
    // nothing the second time.
    if (IsFinished()) {
        if (mode_ == kCoverBlur || mode_ == kCoverMosaic) EndScreenEffect();
        if (killWhenDone_) Kill();
    }
    switch (mode_) {
    case kUncover:
    case kUncoverWhite:
        alpha_ -= step_;
        if (alpha_ <= 0.0f) {
            alpha_ = 0.0f;
            active_ = 0;
        }
        break;
    case kCover:
    case kCoverWhite:
        Cover();
        break;
    case kCoverBlur:
        passLevel_ += passStep_;
        if (ownsScreenEffect_) SetBlurPower(passLevel_);
        // frameCount_ is raised at the end of Update, so with 60 frames the cover starts in the
        // 61st update.
        if (frameCount_ >= frames_) Cover();
        break;
    case kCoverMosaic:
        passLevel_ += passStep_;
        if (ownsScreenEffect_) SetCaptureDivisor(passLevel_);
        if (frameCount_ >= frames_) Cover();
        break;
    default:
        break;
    }
    ++frameCount_;
}

void Fade::Draw() {
    kovolib::RenderManager& renderer = kovolib::RenderManager::Instance();
    platform::RenderDevice* device = renderer.GetDevice();
    if (!device || g_quad == kovolib::kNoModel) return;
    // The cover must not leave its depth behind for later drawing; writing is switched on again
    // below.
    device->SetRenderState(platform::RS::ZWriteEnable, 0);
    const bool white = mode_ == kUncoverWhite || mode_ == kCoverWhite;
    const kovolib::TEX_ID texture = white ? g_whiteTexture : g_blackTexture;
    // A picture that failed to load was reported when it was loaded; the quad is drawn without it rather than
    // reporting the missing id again every frame.
    kovolib::TextureManager::Instance().SetTex(texture > 0 ? texture : kovolib::kEmptyTexture);
    renderer.SetWorld2D(kovolib::Matrix::Identity());
    renderer.DrawModelAlpha(g_quad, alpha_);
    device->SetRenderState(platform::RS::ZWriteEnable, 1);
}

}  // namespace palvo
