#pragma once
// One short line of cp932 text rendered at twice its shown size into an 8-bit alpha bitmap, uploaded as
// an alpha texture and drawn as a corner quad at half scale (colour from the vertices, alpha from the
// texture), with an optional black shadow. Rendering is lazy: a new text renders at once, a font
// attribute change only marks the font, and the next draw rebuilds and renders.
#include <cstdint>
#include <string_view>

#include "engine/base/Math.h"
#include "engine/base/MemoryManager.h"
#include "platform/GlyphFont.h"

namespace kovolib {

// The font attributes a text asks for. Only height, width, weight, italic, underline and strike-out change
// the glyphs; the escapement is kept but text is always laid out horizontally.
struct LogFont {
    int32_t height = 0;
    int32_t width = 0;
    int32_t escapement = 0;
    int32_t orientation = 0;
    int32_t weight = 0;
    uint8_t italic = 0;
    uint8_t underline = 0;
    uint8_t strikeOut = 0;

    bool operator==(const LogFont&) const = default;
};

// A vertex of the text quad: position, ARGB colour, texture coordinates (the 2D quad layout, 24 bytes).
struct FontVertex {
    float x = 0, y = 0, z = 0;
    uint32_t colour = 0xFF000000u;
    float u = 0, v = 0;
};

// Where glyph textures go and how the quads are drawn. The renderer installs its implementation; without
// one, texts still measure and render into their bitmaps, but no texture is made and nothing is drawn.
class FontDevice {
public:
    using Texture = void*;

    virtual ~FontDevice() = default;
    // A one-level alpha texture from width x height bytes, width bytes per row, rows bottom-up (the first
    // row is v = 0). Null when it cannot be made.
    virtual Texture CreateAlphaTexture(const uint8_t* bytes, int32_t width, int32_t height) = 0;
    virtual void ReleaseTexture(Texture texture) = 0;
    // Texture stage 0: colour from the vertex colour, alpha from the texture; the texture bound.
    virtual void BeginText(Texture texture) = 0;
    // The quad (a strip: bottom-left, bottom-right, top-left, top-right) under the 2D world matrix.
    virtual void DrawQuad(const FontVertex (&vertices)[4], const Matrix& world) = 0;
    // Texture stage 0 back to the standing state: colour from the texture, alpha = texture x vertex.
    virtual void EndText() = 0;

    // The installed device, or a device that does nothing.
    static FontDevice& Current();
    // Installs a device (null: none). The caller keeps ownership and uninstalls it before it dies.
    static void Install(FontDevice* device);
};

// Expands glyph bytes into 32-bit ARGB pixels: white, with the byte as alpha (for 32-bit textures).
void ExpandGlyphsToArgb(const uint8_t* alpha, int32_t width, int32_t height, uint32_t* argb);

class FontData : public ObjectHeapAllocated {
public:
    static constexpr int32_t kTextSize = 256;  // bytes of the text field, terminator included
    static constexpr int32_t kMinBitmap = 16;
    static constexpr int32_t kMaxBitmap = 2048;

    // The window is only carried along for the owner; glyphs need none.
    explicit FontData(void* window = nullptr) : window_(window) {}
    ~FontData() = default;  // releases nothing: the owner calls Release first
    FontData(const FontData&) = delete;
    FontData& operator=(const FontData&) = delete;

    void SetWindow(void* window) { window_ = window; }
    void* Window() const { return window_; }

    void Init();
    void Reset();
    // kind 0 defaults, 1 width, 2 height (and size), 3 escapement, 4 weight, 5 italic, 6 underline,
    // 7 strike-out; any other kind changes nothing but still marks the font as not applied.
    void SetLogFont(int32_t kind, int32_t value);
    void SetText(std::string_view text);
    void SetColor(uint32_t colour, bool shadow) { colour_ = colour, shadow_ = shadow; }
    void SetPosition(const Vec2& position) { position_ = position; }
    Vec2 GetPosition() const { return position_; }
    float GetHalfWidth() const { return extent_.x * 0.5f; }
    float GetHalfHeight() const { return extent_.y * 0.5f; }
    void Draw();
    void Release();

    void RecreateFont();
    void MakeBMPFont();
    void UploadTexture();

    // The first power of two from 16 that is not below the measure; measures above 1024 give 2048.
    static int32_t BitmapSizeFor(int32_t measure);

    // Inspection (tests, diagnostics, the renderer).
    const char* Text() const { return text_; }
    int32_t BitmapWidth() const { return bitmapWidth_; }
    int32_t BitmapHeight() const { return bitmapHeight_; }
    const uint8_t* GlyphBytes() const { return glyphBytes_; }
    Vec2 Extent() const { return extent_; }
    Vec2 UvExtent() const { return uvExtent_; }
    const FontVertex (&Vertices() const)[4] { return vertices_; }
    FontDevice::Texture Texture() const { return texture_; }
    bool IsTextureCurrent() const { return textureCurrent_; }
    bool IsFontApplied() const { return fontApplied_; }
    const LogFont& RequestedFont() const { return requested_; }
    const LogFont& CurrentFont() const { return current_; }
    int32_t Size() const { return size_; }
    uint32_t Color() const { return colour_; }
    bool Shadow() const { return shadow_; }

private:
    void SetCornerQuad(float width, float height, float vLow, float vHigh, float uLow, float uHigh);

    void* window_ = nullptr;
    FontDevice::Texture texture_ = nullptr;
    FontVertex vertices_[4];
    int32_t size_ = 0;
    int32_t bitmapWidth_ = 0;
    int32_t bitmapHeight_ = 0;
    uint8_t* glyphBytes_ = nullptr;  // on the graphics heap
    bool textureCurrent_ = false;
    Vec2 uvExtent_;
    Vec2 extent_;
    Vec2 position_;
    uint32_t colour_ = 0;
    bool shadow_ = true;
    bool fontApplied_ = false;
    LogFont current_;
    LogFont requested_;
    platform::GlyphStyle style_;  // what the glyph face draws with, made from current_
    char text_[kTextSize] = {};
};

}  // namespace kovolib
