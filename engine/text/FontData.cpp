/*
 * Turns one line of text into an alpha bitmap, a texture and a quad. SetLogFont only edits
 * requested_ and clears fontApplied_; SetText, Draw or Reset later copies it to current_, and
 * RecreateFont makes the glyph style from that. MakeBMPFont then measures and renders into
 * glyphBytes_, and UploadTexture hands those bytes to the installed device, so the two run in that
 * order. textureCurrent_ tells Draw whether it must render first.
 */
#include "engine/text/FontData.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/base/ReportError.h"

namespace kovolib {
namespace {

// A text rendered with this device gets a null texture, so FontData::Draw returns before
// BeginText.
class NullFontDevice final : public FontDevice {
public:
    Texture CreateAlphaTexture(const uint8_t*, int32_t, int32_t) override { return nullptr; }
    void ReleaseTexture(Texture) override {}
    void BeginText(Texture) override {}
    void DrawQuad(const FontVertex (&)[4], const Matrix&) override {}
    void EndText() override {}
};

FontDevice* g_device = nullptr;

constexpr uint32_t kShadowColour = 0xFF000000u;

}  // namespace

FontDevice& FontDevice::Current() {
    static NullFontDevice none;
    return g_device ? *g_device : none;
}

void FontDevice::Install(FontDevice* device) { g_device = device; }

void ExpandGlyphsToArgb(const uint8_t* alpha, int32_t width, int32_t height, uint32_t* argb) {
    // Negative sizes count as 0, since a cast to size_t would turn them into a huge count. A byte
    // of 0x80 becomes 0x80FFFFFF.
    const size_t count = static_cast<size_t>(std::max(width, 0)) * static_cast<size_t>(std::max(height, 0));
    for (size_t i = 0; i < count; ++i) argb[i] = (static_cast<uint32_t>(alpha[i]) << 24) | 0x00FFFFFFu;
}

void FontData::Init() { Reset(); }

// Text, position and shadow stay as they were. On a new object current_ is all zero and differs
// from the defaults, so RecreateFont runs here. If the default font is already current, the
// cleared textureCurrent_ makes the next Draw render again.
void FontData::Reset() {
    textureCurrent_ = false;
    colour_ = 0xFFFFFFFFu;
    SetLogFont(0, 0);
    if (current_ != requested_) {
        current_ = requested_;
        RecreateFont();
        if (text_[0] != '\0') {
            MakeBMPFont();
            UploadTexture();
        }
    }
}

void FontData::SetLogFont(int32_t kind, int32_t value) {
    switch (kind) {
    case 0:
        requested_ = LogFont{};
        requested_.height = 32;
        requested_.weight = 500;
        size_ = 32;
        break;
    case 1: requested_.width = value; break;
    case 2:
        requested_.height = value;
        size_ = value;
        break;
    case 3: requested_.escapement = value; break;  // the orientation stays as it was
    case 4: requested_.weight = value; break;
    // Only the low byte of the three flags counts: 1 turns one on, 256 turns it off.
    case 5: requested_.italic = static_cast<uint8_t>(value & 0xFF); break;
    case 6: requested_.underline = static_cast<uint8_t>(value & 0xFF); break;
    case 7: requested_.strikeOut = static_cast<uint8_t>(value & 0xFF); break;
    default: break;
    }
    // Cleared even when the value did not change; Draw compares the two fonts before it rebuilds
    // anything.
    fontApplied_ = false;
}

void FontData::SetText(std::string_view text) {
    // Texts are C strings of at most 255 bytes: a longer one is cut so the field keeps its terminator.
    size_t length = std::min(text.find('\0'), text.size());
    length = std::min(length, static_cast<size_t>(kTextSize - 1));
    // A pending font change bypasses this shortcut, so the same text is rendered again in the new
    // font.
    if (fontApplied_ && length == std::strlen(text_) && std::memcmp(text_, text.data(), length) == 0) return;
    if (!fontApplied_ && requested_ != current_) {
        current_ = requested_;
        RecreateFont();
    }
    // The view must not point into text_, which is wiped before the copy. The zeros also provide
    // the terminator.
    std::memset(text_, 0, sizeof(text_));
    std::memcpy(text_, text.data(), length);
    MakeBMPFont();
    UploadTexture();
}

// Escapement and orientation are not passed on: changing one counts as a new font but yields the
// same style.
void FontData::RecreateFont() {
    style_.height = current_.height;
    style_.width = current_.width;
    style_.weight = current_.weight;
    style_.italic = current_.italic != 0;
    style_.underline = current_.underline != 0;
    style_.strikeOut = current_.strikeOut != 0;
    fontApplied_ = true;
    textureCurrent_ = false;
}

// A measure of 100 steps through 16, 32 and 64 to 128, and 3000 stops at 2048. The minimum of 16
// also keeps the divisions in MakeBMPFont from dividing by zero.
int32_t FontData::BitmapSizeFor(int32_t measure) {
    int32_t size = kMinBitmap;
    while (size < measure && size < kMaxBitmap) size *= 2;
    return size;
}

void FontData::SetCornerQuad(float width, float height, float vLow, float vHigh, float uLow, float uHigh) {
    vertices_[0] = FontVertex{0, 0, 0, kShadowColour, uLow, vLow};
    vertices_[1] = FontVertex{width, 0, 0, kShadowColour, uHigh, vLow};
    vertices_[2] = FontVertex{0, height, 0, kShadowColour, uLow, vHigh};
    vertices_[3] = FontVertex{width, height, 0, kShadowColour, uHigh, vHigh};
}

void FontData::MakeBMPFont() {
    // The old bitmap goes first, so the heap need not hold both. If a later step fails,
    // glyphBytes_ stays null and UploadTexture does nothing.
    if (glyphBytes_) {
        GraphicsHeap().Free(glyphBytes_);
        glyphBytes_ = nullptr;
    }
    platform::GlyphFace& face = platform::GlyphFace::Instance();
    std::string reason;
    if (!face.Open(&reason)) {
        // The face is looked for once; its absence is reported the first time only.
        if (!reason.empty()) {
            char message[128];
            std::snprintf(message, sizeof(message), "Error::MakeBMPFont %s", reason.c_str());
            ReportError("Error", message);
        }
        return;
    }

    const platform::GlyphExtent measure = face.Measure(text_, style_);
    extent_ = Vec2(static_cast<float>(measure.width), static_cast<float>(measure.height));
    bitmapWidth_ = BitmapSizeFor(measure.width);
    bitmapHeight_ = BitmapSizeFor(measure.height);
    // A text wider (or taller) than the largest bitmap is cut at its edge: the quad stops there instead of
    // running past u = 1, where the texture would repeat.
    extent_.x = std::min(extent_.x, static_cast<float>(bitmapWidth_));
    extent_.y = std::min(extent_.y, static_cast<float>(bitmapHeight_));
    // The quad samples the top rows of the bottom-up bitmap. A 100 x 40 text in a 128 x 64 bitmap
    // gets u from 0 to 0.78125 and v from 1 - 40/64 = 0.375 to 1.
    uvExtent_ = Vec2(extent_.x / static_cast<float>(bitmapWidth_),
                     1.0f - extent_.y / static_cast<float>(bitmapHeight_));
    SetCornerQuad(extent_.x, extent_.y, uvExtent_.y, 1.0f, 0.0f, uvExtent_.x);

    const size_t bytes = static_cast<size_t>(bitmapWidth_) * static_cast<size_t>(bitmapHeight_);
    glyphBytes_ = static_cast<uint8_t*>(GraphicsHeap().Alloc(bytes));
    if (!glyphBytes_) return;  // no glyphs: the old texture stays
    // Pixels that Render does not write keep alpha 0 and stay transparent.
    std::memset(glyphBytes_, 0, bytes);
    face.Render(text_, style_, glyphBytes_, bitmapWidth_, bitmapHeight_);
}

void FontData::UploadTexture() {
    if (!glyphBytes_) return;
    FontDevice& device = FontDevice::Current();
    if (texture_) {
        // The release goes to the device installed now, so it has to be the one that made the
        // texture.
        device.ReleaseTexture(texture_);
        texture_ = nullptr;
    }
    // A texture that cannot be made leaves the text undrawn until its text or font changes, rather than
    // rendering it again every frame.
    texture_ = device.CreateAlphaTexture(glyphBytes_, bitmapWidth_, bitmapHeight_);
    textureCurrent_ = true;
}

void FontData::Draw() {
    if (text_[0] == '\0') return;
    if (!fontApplied_) {
        if (requested_ != current_) {
            current_ = requested_;
            RecreateFont();
        } else {
            // The font was set to the values it already had, or changed and set back, so the style
            // still fits.
            fontApplied_ = true;
        }
    }
    if (!textureCurrent_) {
        MakeBMPFont();
        UploadTexture();
    }
    if (!texture_) return;

    FontDevice& device = FontDevice::Current();
    device.BeginText(texture_);
    const Matrix scale = MatrixScaling(0.5f, 0.5f, 1.0f);
    // Colours are written into a copy, so a colour change needs no new rendering and vertices_
    // stays as built.
    FontVertex quad[4];
    std::copy(std::begin(vertices_), std::end(vertices_), quad);
    // Drawn before the text so that the text covers it. A size of 32 gives an offset of 1.6.
    if (shadow_) {
        // The shadow lies 5 % of the font height to the right and below, always opaque black.
        const float offset = static_cast<float>(size_) * 0.05f;
        for (FontVertex& v : quad) v.colour = kShadowColour;
        const Matrix at = MatrixTranslation(position_.x + offset, position_.y - offset, 0.0f);
        device.DrawQuad(quad, MatrixMultiply(scale, at));
    }
    for (FontVertex& v : quad) v.colour = colour_;
    device.DrawQuad(quad, MatrixMultiply(scale, MatrixTranslation(position_.x, position_.y, 0.0f)));
    device.EndText();
}

// Text and font settings survive, and the cleared textureCurrent_ makes a later Draw render them
// again. The pointers are nulled, so a second call finds nothing to free.
void FontData::Release() {
    if (glyphBytes_) {
        GraphicsHeap().Free(glyphBytes_);
        glyphBytes_ = nullptr;
    }
    if (texture_) {
        FontDevice::Current().ReleaseTexture(texture_);
        texture_ = nullptr;
    }
    textureCurrent_ = false;
}

}  // namespace kovolib
