/*
 * Provides the menus' drawing helpers: textured quads cut from a picture, the texture filter, and
 * text objects. Draw calls set the world matrix and texture before the model, while filter changes
 * stay on the device until the next call.
 */
#include "game/menu/MenuDraw.h"

#include "game/SystemHub.h"
#include "game/widget/WidgetDraw.h"
#include "platform/RenderDevice.h"

namespace palvo::menu {

void SheetQuad::Load(const char* path, float halfWidth, float halfHeight, float uLeft, float uRight, float vTop,
                     float vBottom) {
    Cut(kovolib::TextureManager::Instance().Load(path), halfWidth, halfHeight, uLeft, uRight, vTop, vBottom);
}

void SheetQuad::Cut(kovolib::TEX_ID sheet, float halfWidth, float halfHeight, float uLeft, float uRight, float vTop,
                    float vBottom) {
    picture = sheet;
    // CreateModel2D takes the v range before the u range, the reverse of this function's own
    // parameters.
    quad = kovolib::RenderManager::Instance().CreateModel2D(halfWidth, halfHeight, vTop, vBottom, uLeft, uRight);
}

void SheetQuad::Draw(float x, float y, float alpha) const {
    kovolib::RenderManager& renderer = kovolib::RenderManager::Instance();
    renderer.SetWorld2D(kovolib::MatrixTranslation(x, y, 0.0f));
    SetWidgetTexture(picture);
    // Full opacity takes the plain draw; only values below 1 need the alpha one.
    if (alpha >= 1.0f) {
        renderer.DrawModelById(quad);
    } else {
        renderer.DrawModelAlpha(quad, alpha);
    }
}

void SheetQuad::DrawColour(float x, float y, uint32_t argb) const {
    kovolib::RenderManager& renderer = kovolib::RenderManager::Instance();
    renderer.SetWorld2D(kovolib::MatrixTranslation(x, y, 0.0f));
    SetWidgetTexture(picture);
    platform::RenderDevice* device = renderer.GetDevice();
    // Modulate multiplies the texture by the colour; SelectArg1 is set again afterwards so that
    // later quads are not tinted.
    if (device) device->SetTextureStageState(0, platform::TSS::ColorOp, platform::TOP::Modulate);
    renderer.DrawModelColor(quad, argb);
    if (device) device->SetTextureStageState(0, platform::TSS::ColorOp, platform::TOP::SelectArg1);
}

namespace {
void Sampling(uint32_t filter) {
    if (platform::RenderDevice* device = SystemHub::Instance().GetDevice()) {
        device->SetSamplerState(0, platform::SS::MagFilter, filter);
        device->SetSamplerState(0, platform::SS::MinFilter, filter);
    }
}
}  // namespace

void PointSampling() { Sampling(platform::TFilter::Point); }
void LinearSampling() { Sampling(platform::TFilter::Linear); }

kovolib::FONT_ID NewMenuText(float x, float y, int32_t height) {
    const kovolib::FONT_ID font = kovolib::FontManager::Instance().Create();
    StylePanelText(font, kovolib::Vec2(x, y), height);
    // Starts the text empty, so it can be drawn before SetMenuText is called.
    kovolib::FontManager::Instance().Printf(font, "%s", "");
    return font;
}

void SetMenuText(kovolib::FONT_ID font, const std::string& text) {
    // Passed through "%s" so that a percent sign in the text is not read as a format.
    kovolib::FontManager::Instance().Printf(font, "%s", text.c_str());
}

}  // namespace palvo::menu
