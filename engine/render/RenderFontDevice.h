#pragma once
// The text code's device on the renderer: glyph pages become one-level alpha textures of the texture manager
// (made under the loading lock), and text quads are drawn as 2D quads through the renderer, with texture
// stage 0 taking the colour from the vertices and the alpha from the glyph page.
//
// The renderer installs it at start-up and shuts it down with itself: the texts of the font manager are
// released, every glyph page still held is freed while the device exists, and the glyph face is closed.
#include <cstdint>
#include <map>
#include <memory>

#include "engine/render/Model.h"
#include "engine/text/FontData.h"

namespace platform {
class Texture;
}

namespace kovolib {

class RenderFontDevice final : public FontDevice {
public:
    // Installs the renderer's font device (again after a Shutdown).
    static void Install();
    // Releases the font manager's texts, frees every glyph page the device still holds, uninstalls it and
    // closes the glyph face. Runs before the texture manager and the device go; safe to call twice.
    static void Shutdown();
    // Glyph pages alive (tests, diagnostics).
    static size_t LiveTextures();

    Texture CreateAlphaTexture(const uint8_t* bytes, int32_t width, int32_t height) override;
    void ReleaseTexture(Texture texture) override;
    void BeginText(Texture texture) override;
    void DrawQuad(const FontVertex (&vertices)[4], const Matrix& world) override;
    void EndText() override;

    RenderFontDevice() = default;
    ~RenderFontDevice() override;
    RenderFontDevice(const RenderFontDevice&) = delete;
    RenderFontDevice& operator=(const RenderFontDevice&) = delete;

private:
    static RenderFontDevice& Instance();

    std::map<Texture, std::unique_ptr<platform::Texture>> textures_;
    uintptr_t lastHandle_ = 0;
    // The page bound by BeginText; null when the text's page is not one of ours (nothing is drawn then).
    platform::Texture* bound_ = nullptr;
    Model2D quad_;
};

}  // namespace kovolib
