/*
 * Measures cp932 text and draws it as pixels of 0 or 255 with FreeType, from one shared face that
 * is opened on first use. Measure and Render both take the mutex, open the face, turn the style
 * into Metrics, set the size and walk the code points with the same advances. The size is set anew
 * on each call because all styles share the face. A failed opening is remembered until Shutdown or
 * OverrideFontPath clears it.
 */
#include "platform/GlyphFont.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "platform/Cp932.h"

namespace platform {
namespace {

// Where the Debian package fonts-ipafont-gothic puts its face, then the alternatives link it registers.
const char* const kFontFiles[] = {
    "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf",
    "/usr/share/fonts/truetype/fonts-japanese-gothic.ttf",
};

constexpr int32_t kDefaultCell = 32;
// Slant of the synthetic italic (x moves by this much of y), as FreeType's own oblique uses.
constexpr FT_Fixed kItalicShear = 0x0366A;

// 0x7F is the gap between the two trail ranges.
bool IsTrailByte(unsigned char c) { return (c >= 0x40 && c <= 0x7E) || (c >= 0x80 && c <= 0xFC); }
bool IsControl(char32_t c) { return c < 0x20 || c == 0x7F; }

int32_t RoundToInt(double v) { return static_cast<int32_t>(std::lround(v)); }

}  // namespace

// The open library and face, closed with the state.
struct GlyphFace::State {
    State() = default;
    // The face belongs to the library and must go first: closing the library frees its faces too,
    // and the face would then be freed twice.
    ~State() {
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }
    State(const State&) = delete;
    State& operator=(const State&) = delete;

    FT_Library library = nullptr;
    FT_Face face = nullptr;
    std::string path;
};

namespace {

// The sizes of one style on the shared face.
struct Metrics {
    int32_t cell = 0;     // cell height in pixels
    int32_t ascent = 0;   // rows from the top of the cell to the baseline
    double emY = 0;       // em size in pixels
    double emX = 0;
    bool bold = false;
    int32_t boldAdvance = 0;
    FT_Pos boldStrength = 0;  // 26.6
};

// A positive height is the cell height, a negative one the em height, and 0 takes the default
// cell. With 2048 units per em, ascender 1900 and descender -660 the cell is 2560 units: height 40
// gives an em of 40 * 2048 / 2560 = 32 pixels, and height -32 gives the same em and a cell of 40.
// The ascent is then 1900 * 32 / 2048, rounded to 30.
Metrics MetricsFor(FT_Face face, const GlyphStyle& style) {
    Metrics m;
    const double upem = face->units_per_EM > 0 ? face->units_per_EM : 2048;
    // The cell is ascender + descender of the horizontal header: for this face that is exactly one em, so
    // a cell of 32 pixels holds full-width characters 32 pixels wide, as the screen layouts expect.
    double cellUnits = static_cast<double>(face->ascender) - static_cast<double>(face->descender);
    if (cellUnits <= 0) cellUnits = upem;
    if (style.height > 0) {
        m.cell = std::min(style.height, kMaxGlyphCell);
        m.emY = m.cell * upem / cellUnits;
    } else if (style.height < 0) {
        m.emY = std::min(-static_cast<double>(style.height), static_cast<double>(kMaxGlyphCell));
        m.cell = std::clamp(RoundToInt(m.emY * cellUnits / upem), 1, kMaxGlyphCell);
    } else {
        m.cell = kDefaultCell;
        m.emY = m.cell * upem / cellUnits;
    }
    m.ascent = RoundToInt(face->ascender * m.emY / upem);
    m.emX = m.emY;
    if (style.width > 0) {
        const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
        const double average = (os2 && os2->xAvgCharWidth > 0) ? os2->xAvgCharWidth : upem / 2;
        // The width asks for an average character width, so the em is scaled until the font's
        // average matches: width 16 with an average of 1024 in 2048 units gives an em of 32
        // pixels.
        m.emX = std::min(style.width * upem / average, static_cast<double>(kMaxGlyphCell));
    }
    m.bold = style.weight >= 600;
    if (m.bold) {
        // One pixel of thickening for every 24 pixels of em, in 1/64 pixel: an em of 48 gives 128,
        // which is two pixels.
        m.boldStrength = static_cast<FT_Pos>(std::lround(m.emY * 64.0 / 24.0));
        m.boldAdvance = 1;  // the thicker strokes get one more pixel of room per character
    }
    return m;
}

// At 72 dpi a point is a pixel, so the em sizes pass straight through in 1/64 units. They are kept
// at 1 or more because FreeType takes a 0 to mean the same as the other dimension.
bool SetSize(FT_Face face, const Metrics& m) {
    const auto w = static_cast<FT_F26Dot6>(std::max(1L, std::lround(m.emX * 64.0)));
    const auto h = static_cast<FT_F26Dot6>(std::max(1L, std::lround(m.emY * 64.0)));
    return FT_Set_Char_Size(face, w, h, 72, 72) == 0;
}

// Loads one character's outline with the synthetic styles applied. False when nothing can be drawn.
bool LoadStyled(FT_Face face, char32_t code, const Metrics& m, bool italic) {
    // Embedded bitmaps are refused because the bold and italic steps below work on outlines only.
    if (FT_Load_Char(face, code, FT_LOAD_NO_BITMAP | FT_LOAD_NO_HINTING) != 0) return false;
    FT_GlyphSlot slot = face->glyph;
    if (slot->format != FT_GLYPH_FORMAT_OUTLINE) return false;
    if (m.bold) FT_Outline_Embolden(&slot->outline, m.boldStrength);
    if (italic) {
        // The baseline stays in place and points above it move right: 0x366A / 0x10000 is about
        // 0.21, so a point 20 pixels up moves by 4.25 pixels.
        FT_Matrix shear{0x10000, kItalicShear, 0, 0x10000};
        FT_Outline_Transform(&slot->outline, &shear);
    }
    return true;
}

int32_t AdvanceOf(FT_GlyphSlot slot, const Metrics& m) {
    // Rounds 1/64 pixels to the nearest whole one, so the pen stays on pixel columns: 1000 becomes
    // 1032 >> 6 = 16.
    return static_cast<int32_t>((slot->advance.x + 32) >> 6) + m.boldAdvance;
}

// Fills rows counted from the top of the image, clipped to it, with x1 exclusive. The buffer is
// stored bottom row first, so in an image 32 high row 0 lands at index 31.
void FillRows(uint8_t* pixels, int32_t width, int32_t height, int32_t topRow, int32_t rows, int32_t x0, int32_t x1) {
    x0 = std::max(x0, 0);
    x1 = std::min(x1, width);
    for (int32_t r = std::max(topRow, 0); r < std::min(topRow + rows, height); ++r) {
        uint8_t* row = pixels + static_cast<size_t>(height - 1 - r) * static_cast<size_t>(width);
        for (int32_t x = x0; x < x1; ++x) row[x] = 255;
    }
}

}  // namespace

GlyphFace& GlyphFace::Instance() {
    static GlyphFace face;
    return face;
}

GlyphFace::~GlyphFace() { CloseLocked(); }

void GlyphFace::Shutdown() {
    GlyphFace& self = Instance();
    std::lock_guard<std::mutex> lock(self.mutex_);
    self.CloseLocked();
    // Lets the next use search for the font again; an override path stays in force.
    self.failed_ = false;
}

void GlyphFace::OverrideFontPath(const std::string& path) {
    GlyphFace& self = Instance();
    std::lock_guard<std::mutex> lock(self.mutex_);
    // The open face came from the old path; dropping it makes the next use open the new one. An
    // empty path brings back the built-in list.
    self.CloseLocked();
    self.failed_ = false;
    self.overridePath_ = path;
}

void GlyphFace::CloseLocked() { state_.reset(); }

bool GlyphFace::Open(std::string* error) {
    std::lock_guard<std::mutex> lock(mutex_);
    return OpenLocked(error);
}

// The caller holds mutex_, which cannot be locked twice by one thread; Open is the entry for
// callers without it.
bool GlyphFace::OpenLocked(std::string* error) {
    if (state_) return true;
    // A failed search is not repeated for every text drawn.
    if (failed_) return false;
    auto state = std::make_unique<State>();
    std::string reason;
    if (FT_Init_FreeType(&state->library) != 0) {
        state->library = nullptr;
        reason = "the glyph library cannot start";
    } else {
        std::vector<std::string> candidates;
        // An override replaces the built-in list, so a bad override fails instead of falling back
        // to another font.
        if (!overridePath_.empty()) candidates.push_back(overridePath_);
        else candidates.assign(std::begin(kFontFiles), std::end(kFontFiles));
        for (const std::string& path : candidates) {
            FT_Face face = nullptr;
            if (FT_New_Face(state->library, path.c_str(), 0, &face) != 0) continue;
            // Bitmap-only fonts cannot be scaled to the requested em, and the units per em are a
            // divisor later on.
            if (!FT_IS_SCALABLE(face) || face->units_per_EM == 0) {
                FT_Done_Face(face);
                continue;
            }
            FT_Select_Charmap(face, FT_ENCODING_UNICODE);
            state->face = face;
            state->path = path;
            break;
        }
        if (!state->face) {
            reason = "no Japanese font file found (";
            for (size_t i = 0; i < candidates.size(); ++i) reason += (i ? ", " : "") + candidates[i];
            reason += "); install fonts-ipafont-gothic";
        }
    }
    if (!state->face) {
        failed_ = true;
        if (error) *error = reason;
        // Leaving here destroys the local state, which closes the library if it had started.
        return false;
    }
    // Stored only once a face is open, so a non-null state_ means a usable face.
    state_ = std::move(state);
    return true;
}

std::string GlyphFace::Path() {
    std::lock_guard<std::mutex> lock(mutex_);
    return state_ ? state_->path : std::string();
}

GlyphExtent GlyphFace::Measure(std::string_view cp932, const GlyphStyle& style) {
    std::lock_guard<std::mutex> lock(mutex_);
    GlyphExtent extent;
    // Without a font the extent stays as constructed.
    if (!OpenLocked(nullptr)) return extent;
    FT_Face face = state_->face;
    const Metrics m = MetricsFor(face, style);
    extent.height = m.cell;
    if (!SetSize(face, m)) return extent;
    // Lone lead bytes are dropped before the conversion, which would otherwise turn them into
    // visible question marks.
    for (char32_t code : Cp932ToCodePoints(DropLoneLeadBytes(cp932))) {
        if (IsControl(code)) continue;
        // Advances do not depend on the synthetic slant or weight, so the plain outline is enough.
        if (FT_Load_Char(face, code, FT_LOAD_NO_BITMAP | FT_LOAD_NO_HINTING) != 0) continue;
        extent.width += AdvanceOf(face->glyph, m);
    }
    return extent;
}

// Draws one line from the left edge into width * height bytes, bottom row first. It only sets
// pixels to 255 and never clears any, so the caller supplies the background.
void GlyphFace::Render(std::string_view cp932, const GlyphStyle& style, uint8_t* pixels, int32_t width,
                       int32_t height) {
    if (!pixels || width <= 0 || height <= 0) return;
    std::lock_guard<std::mutex> lock(mutex_);
    if (!OpenLocked(nullptr)) return;
    FT_Face face = state_->face;
    const Metrics m = MetricsFor(face, style);
    if (!SetSize(face, m)) return;

    int32_t pen = 0;
    for (char32_t code : Cp932ToCodePoints(DropLoneLeadBytes(cp932))) {
        if (IsControl(code)) continue;
        // Later characters start past the right edge; stopping here also ends the lines below at
        // this pen position.
        if (pen >= width) break;
        // A character that cannot be loaded takes no room, as in Measure.
        if (!LoadStyled(face, code, m, style.italic)) continue;
        FT_GlyphSlot slot = face->glyph;
        const int32_t advance = AdvanceOf(slot, m);
        if (FT_Render_Glyph(slot, FT_RENDER_MODE_MONO) == 0 && slot->bitmap.pixel_mode == FT_PIXEL_MODE_MONO) {
            const FT_Bitmap& bmp = slot->bitmap;
            const int32_t left = pen + slot->bitmap_left;
            const int32_t top = m.ascent - slot->bitmap_top;  // rows from the top of the cell
            for (int32_t r = 0; r < static_cast<int32_t>(bmp.rows); ++r) {
                const int32_t y = top + r;
                if (y < 0 || y >= height) continue;
                // Rows are pitch bytes apart, which may be more than the width needs.
                const uint8_t* src = bmp.buffer + static_cast<ptrdiff_t>(r) * bmp.pitch;
                uint8_t* row = pixels + static_cast<size_t>(height - 1 - y) * static_cast<size_t>(width);
                for (int32_t c = 0; c < static_cast<int32_t>(bmp.width); ++c) {
                    const int32_t x = left + c;
                    if (x < 0 || x >= width) continue;
                    // The leftmost pixel is the highest bit: column 10 is bit 0x20 of byte 1.
                    // Clear bits are skipped, so a glyph reaching into its neighbour does not
                    // erase it.
                    if (src[c >> 3] & (0x80 >> (c & 7))) row[x] = 255;
                }
            }
        }
        pen += advance;
    }

    if (style.underline || style.strikeOut) {
        const double scale = m.emY / face->units_per_EM;
        if (style.underline) {
            const int32_t thickness = std::max(1, RoundToInt(face->underline_thickness * scale));
            // The font gives the middle of the line, negative below the baseline, so half the
            // thickness is taken off: ascent 28, position -3 and thickness 2 pixels give top row
            // 28 + 3 - 1 = 30.
            int32_t top = m.ascent - RoundToInt(face->underline_position * scale) - thickness / 2;
            top = std::max(0, std::min(top, m.cell - thickness));  // kept inside the cell, as a line of text
            FillRows(pixels, width, height, top, thickness, 0, pen);
        }
        if (style.strikeOut) {
            const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
            // Without strikeout values in the font, the line sits a third of the ascender above
            // the baseline, as thick as the underline.
            const double position = (os2 && os2->yStrikeoutSize > 0) ? os2->yStrikeoutPosition : face->ascender / 3.0;
            const double size = (os2 && os2->yStrikeoutSize > 0) ? os2->yStrikeoutSize : face->underline_thickness;
            const int32_t thickness = std::max(1, RoundToInt(size * scale));
            FillRows(pixels, width, height, m.ascent - RoundToInt(position * scale), thickness, 0, pen);
        }
    }
}

// Keeps single bytes and complete pairs. After a lead byte without a valid trail only the lead
// goes, and the next byte is judged afresh: 0x82 0x20 becomes 0x20, while 0x82 0xA0 stays whole.
std::string DropLoneLeadBytes(std::string_view cp932) {
    std::string out;
    out.reserve(cp932.size());
    for (size_t i = 0; i < cp932.size();) {
        const auto c = static_cast<unsigned char>(cp932[i]);
        if (IsCp932LeadByte(c)) {
            if (i + 1 < cp932.size() && IsTrailByte(static_cast<unsigned char>(cp932[i + 1]))) {
                out.append(cp932.substr(i, 2));
                i += 2;
            } else {
                ++i;
            }
        } else {
            out.push_back(static_cast<char>(c));
            ++i;
        }
    }
    return out;
}

}  // namespace platform
