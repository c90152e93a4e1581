#pragma once
// Drawing steps the widgets share: a picture on a 2D quad, and the black, shadowless texts of panels.
#include <cstdint>

#include "engine/text/FontManager.h"
#include "engine/base/Math.h"
#include "engine/render/RenderManager.h"
#include "engine/render/TextureManager.h"

namespace palvo {

constexpr uint32_t kPanelTextColor = 0xFF000000u;

// Texture stage 0 := the picture. A picture that failed to load was reported when it was loaded; it is drawn
// as no texture rather than reported again every frame.
inline void SetWidgetTexture(kovolib::TEX_ID id) {
    kovolib::TextureManager::Instance().SetTex(id > 0 ? id : kovolib::kEmptyTexture);
}

// The picture on the quad, moved to (x, y, z) in the 2D interface space.
inline void DrawWidgetQuad(kovolib::TEX_ID texture, kovolib::MDL_ID quad, const kovolib::Vec3& at) {
    kovolib::RenderManager& renderer = kovolib::RenderManager::Instance();
    renderer.SetWorld2D(kovolib::MatrixTranslation(at.x, at.y, at.z));
    SetWidgetTexture(texture);
    renderer.DrawModelById(quad);
}

// A panel text: black without shadow, of the height, at the position.
inline void StylePanelText(kovolib::FONT_ID font, const kovolib::Vec2& at, int32_t height) {
    kovolib::FontManager& fonts = kovolib::FontManager::Instance();
    fonts.SetPosition(font, at);
    fonts.SetColor(font, kPanelTextColor, false);
    fonts.SetFont(font, 2, height);
}

}  // namespace palvo
