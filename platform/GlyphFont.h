#pragma once
// Glyph rendering of cp932 text with one shared outline face (IPA Gothic from the system's font folder).
// Text is laid out as one line: each character advances the pen by its own advance rounded to whole
// pixels, control characters take no room and draw nothing, and a lead byte without its trail byte is
// dropped. Pixels are 8 bits, ink 255 and nothing else touched, in rows that run from the bottom of the
// buffer upwards (the first row in memory is the bottom row of the picture).
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

namespace platform {

struct GlyphStyle {
    int32_t height = 32;  // cell height in pixels (ascent + descent); negative: the em height; 0: 32
    int32_t width = 0;    // average character width in pixels; 0: the face's own proportions
    int32_t weight = 500;  // 600 and above draw a synthetic bold
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;

    bool operator==(const GlyphStyle&) const = default;
};

struct GlyphExtent {
    int32_t width = 0;
    int32_t height = 0;
    bool operator==(const GlyphExtent&) const = default;
};

// Cell heights and em sizes are kept within this many pixels, so a bad height cannot ask for huge glyphs.
constexpr int32_t kMaxGlyphCell = 2048;

// The one face every text shares. Opened on first use; main thread in practice, locked anyway.
class GlyphFace {
public:
    static GlyphFace& Instance();
    // Closes the face; the next use opens it again (and searches for the file again).
    static void Shutdown();

    // True when the face is open or could be opened now. After a failed attempt the face stays closed
    // until Shutdown, and `error` (when given) receives the reason only on that first failure, so a
    // caller reports it once.
    bool Open(std::string* error = nullptr);
    // The font file in use, empty while closed.
    std::string Path();

    // Size of the text as one line: the sum of the advances and the cell height (also for an empty text).
    GlyphExtent Measure(std::string_view cp932, const GlyphStyle& style);
    // Draws the text as one line from the top-left corner of a width x height buffer of bytes (rows
    // bottom-up, width bytes per row). Whatever falls outside the buffer is cut. Does nothing when the
    // face cannot be opened.
    void Render(std::string_view cp932, const GlyphStyle& style, uint8_t* pixels, int32_t width, int32_t height);

    // Tests: use this font file instead of the installed ones (empty: search again). Closes the face.
    static void OverrideFontPath(const std::string& path);

    GlyphFace(const GlyphFace&) = delete;
    GlyphFace& operator=(const GlyphFace&) = delete;

private:
    GlyphFace() = default;
    ~GlyphFace();
    struct State;
    bool OpenLocked(std::string* error);
    void CloseLocked();

    std::mutex mutex_;
    std::unique_ptr<State> state_;
    bool failed_ = false;
    std::string overridePath_;
};

// Keeps whole characters only: a lead byte that has no valid trail byte after it is removed.
std::string DropLoneLeadBytes(std::string_view cp932);

}  // namespace platform
