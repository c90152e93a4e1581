// The ending's pictures, in the ending archive: the staff roll (13 headings in the left half and 16 names in
// the right half of a 512 x 512 sheet, one 256 x 32 strip each) and the four closing messages (512 x 128
// strips). The fourth message stands at the lower right with only its left half on screen, so its text keeps
// to that half.
#include <string>
#include <vector>

#include "engine/assets/BmpFile.h"
#include "tools/Canvas.h"
#include "tools/content/CharacterTable.h"
#include "tools/DataTree.h"

namespace datatool {
namespace {

constexpr uint32_t kClear = 0x00000000u;

std::vector<uint8_t> Bmp32(const Canvas& canvas) {
    return kovolib::WriteBmp32(canvas.Rgba().data(), canvas.width(), canvas.height());
}

// Headings 0..2 open the roll (the title and its two lines); 3..12 head the sections in roll order.
const char* const kHeadings[13] = {
    "LUMIVANE",       "A TALE OF ICE", "AND LANTERNS",  "PLANNING",    "STORY", "CHARACTERS", "BACKGROUNDS",
    "EFFECTS",        "PROGRAMMING",   "MUSIC",         "SOUND",       "TESTING", "THANKS TO",
};
// Names as the sections use them (one may serve several sections).
const char* const kNames[16] = {
    "ARVEN TOLLIS", "MIRA SANDE",  "KOLE BRANDT", "ISA VEREN",   "PELL ORRIN", "DANA QUILL",  "RUSK MAREN",
    "TEO LANDIS",   "VIN HOLLOW",  "SELA DRUM",   "OSKA FENN",   "LIRA PATE",  "THE PLAYERS", "OUR FAMILIES",
    "OUR FRIENDS",  "AND YOU",
};

std::vector<uint8_t> Staff() {
    Canvas c(512, 512, kClear);
    for (int i = 0; i < 13; ++i) {
        const int scale = i == 0 ? 4 : 3;
        const int y = i * 32 + (32 - 7 * scale) / 2;
        c.Text(4 + 1, y + 1, kHeadings[i], 0xFF303050u, scale);
        c.Text(4, y, kHeadings[i], i == 0 ? 0xFFFFE080u : 0xFFA0C8FFu, scale);
    }
    for (int i = 0; i < 16; ++i) {
        const int y = i * 32 + (32 - 14) / 2;
        c.Text(256 + 4, y, kNames[i], 0xFFFFFFFFu, 2);
    }
    return Bmp32(c);
}

constexpr int kMessageWidth = 512, kMessageMargin = 16;

std::vector<uint8_t> LastMessages() {
    Canvas c(512, 512, kClear);
    const char* lines[3][2] = {
        {"THE LANTERNS OF OSTWEN", "BURN BRIGHT AGAIN"},
        {"THE ICE HAS MELTED", "AND SPRING HAS COME"},
        {"THANK YOU", "FOR PLAYING"},
    };
    // One size for all three, the largest that keeps every line inside its strip with a margin.
    int scale = 4;
    for (const auto& message : lines)
        for (const char* line : message)
            while (scale > 1 && Canvas::TextWidth(line, scale) > kMessageWidth - 2 * kMessageMargin) --scale;
    const int gap = scale * 4, top = (128 - 14 * scale - gap) / 2;
    for (int i = 0; i < 3; ++i) {
        c.TextCentered(256, i * 128 + top, lines[i][0], 0xFFFFFFFFu, scale);
        c.TextCentered(256, i * 128 + top + 7 * scale + gap, lines[i][1], 0xFFFFFFFFu, scale);
    }
    // The fourth: only the strip's left half is on screen.
    c.TextCentered(128, 3 * 128 + 40, "THE END", 0xFFFFE080u, 5);
    return Bmp32(c);
}

void Build(DataTree& tree) {
    AddDataFile(tree, "data/ending/staff.bmp", Staff());
    AddDataFile(tree, "data/ending/lastmessage.bmp", LastMessages());
}

const ContentRegistrar registrar(40, "ending pictures", Build);

}  // namespace
}  // namespace datatool
