// Character portraits: simple half-body figures in each character's colours and faces with readable
// expressions, 8-bit with a transparent background. Bodies 1 to 5
// leave the face blank where the face picture goes; body 0 is complete by itself.
#include "tools/content/Portraits.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/assets/BmpFile.h"
#include "tools/Canvas.h"
#include "tools/content/CharacterLooks.h"
#include "tools/DataTree.h"

namespace datatool {
namespace {

constexpr int kBodySize = 256;  // pixels; drawn on a 512-unit quad
constexpr int kFaceSize = 64;   // pixels; drawn on a 128-unit quad
constexpr float kUnitsPerPixel = 2.0f;
constexpr float kHeadRadius = 28.0f;

// Where the face's bottom centre stands on bodies 1 to 5, in units from the body's bottom centre (y up); each
// pose carries its head a little differently.
const kovolib::Vec2 kFacePlaces[palvo::kPortraitCount] = {
    {0.0f, 320.0f}, {0.0f, 320.0f}, {-20.0f, 316.0f}, {12.0f, 324.0f}, {-8.0f, 320.0f}, {20.0f, 312.0f},
};

// Palette indices; 0 reads back as transparent.
enum : uint32_t {
    kNone = 0, kOutline, kSkin, kHair, kOutfit, kShade, kWhite, kLabel, kShadow, kMouth, kBlush, kIris, kSweat,
};

// The colours of the palette indices above, as the character looks in the field and in battle: its hair, skin,
// eyes and clothes, the sleeves in a shade of the clothes.
std::vector<uint8_t> PaletteFor(const CharaPlan& plan) {
    const CharaLook& look = GetCharaLook(plan.id);
    uint32_t shade = 0;
    for (int shift : {16, 8, 0}) shade |= ((look.cloth >> shift & 0xFFu) * 7 / 10) << shift;
    std::vector<uint8_t> rgb;
    for (uint32_t colour : {0x000000u, 0x1E141Eu, look.skin, look.hairColour, look.cloth, shade, 0xFFFFFFu,
                            0xFFFFFFu, 0x000000u, 0xBE3C3Cu, 0xF59696u, look.eyes, 0x78B4FFu})
        for (int shift : {16, 8, 0}) rgb.push_back(static_cast<uint8_t>(colour >> shift));
    return rgb;
}

std::vector<uint8_t> Bmp8(const Canvas& canvas, const CharaPlan& plan) {
    return kovolib::WriteBmp8(canvas.Indices().data(), canvas.width(), canvas.height(), PaletteFor(plan), true);
}

// The eyes, brows and mouth of face f (0..47) on a head centred at (cx, cy): the expression is f mod 12 (four
// eye shapes by three mouths), the set f / 12 adds nothing (normal), angry brows (battle), a blush or a sweat
// drop.
void DrawFeatures(Canvas& c, float cx, float cy, int face) {
    const int expression = face % 12, set = face / 12;
    const int eyes = expression % 4, mouth = expression / 4;
    for (float side : {-1.0f, 1.0f}) {
        const float ex = cx + side * 10.0f, ey = cy - 3.0f;
        switch (eyes) {
        case 0:  // open
            c.FillCircle(ex, ey, 4.5f, kWhite);
            c.FillCircle(ex, ey + 0.5f, 2.5f, kIris);
            break;
        case 1:  // closed
            c.Line(ex - 4.0f, ey, ex + 4.0f, ey, 1.5f, kOutline);
            break;
        case 2:  // smiling arcs
            c.Line(ex - 4.0f, ey + 1.0f, ex, ey - 2.0f, 1.5f, kOutline);
            c.Line(ex, ey - 2.0f, ex + 4.0f, ey + 1.0f, 1.5f, kOutline);
            break;
        default:  // wide
            c.FillCircle(ex, ey, 5.5f, kWhite);
            c.FillCircle(ex, ey, 1.5f, kIris);
            break;
        }
        if (set == 1) c.Line(ex - side * 5.0f, ey - 9.0f, ex + side * 4.0f, ey - 6.0f, 1.5f, kOutline);
        if (set == 2) c.FillCircle(ex + side * 3.0f, cy + 6.0f, 3.0f, kBlush);
    }
    const float my = cy + 12.0f;
    switch (mouth) {
    case 0:  // smile
        c.Line(cx - 6.0f, my - 1.0f, cx, my + 2.0f, 1.5f, kMouth);
        c.Line(cx, my + 2.0f, cx + 6.0f, my - 1.0f, 1.5f, kMouth);
        break;
    case 1:  // frown
        c.Line(cx - 6.0f, my + 2.0f, cx, my - 1.0f, 1.5f, kMouth);
        c.Line(cx, my - 1.0f, cx + 6.0f, my + 2.0f, 1.5f, kMouth);
        break;
    default:  // open
        c.FillCircle(cx, my, 3.5f, kMouth);
        break;
    }
    if (set == 3) c.FillCircle(cx + 18.0f, cy - 10.0f, 3.0f, kSweat);
}

// The fringe over the forehead of a head of radius r centred at (cx, cy): the hair's cap down to a third of the
// head with a row of points hanging from it. On the bodies and on every face, which covers the body's head.
void DrawFringe(Canvas& c, float cx, float cy, float r, Hair hair) {
    for (int y = static_cast<int>(cy - r) - 1; y <= static_cast<int>(cy); ++y)
        for (int x = static_cast<int>(cx - r) - 1; x <= static_cast<int>(cx + r) + 1; ++x) {
            const float dx = x + 0.5f - cx, dy = y + 0.5f - cy;
            if (dx * dx + dy * dy > (r + 0.5f) * (r + 0.5f)) continue;
            // The fringe's lower edge: points every 9 pixels, parted a little off the middle.
            const float phase = std::fabs(std::fmod(dx + 3.0f + 90.0f, 9.0f) - 4.5f) / 4.5f;
            const float spiky = hair == Hair::Spiky ? 6.0f : 4.0f;
            const float edge = cy - r * 0.38f + spiky * (1.0f - phase) - (std::fabs(dx) > r * 0.7f ? -r * 0.5f : 0.0f);
            if (dy + cy < edge) c.Set(x, y, kHair);
        }
}

// Long hair falling behind the shoulders, drawn before the body.
void DrawLongHair(Canvas& c, float cx, float cy, Hair hair) {
    if (hair != Hair::Long) return;
    const float r = kHeadRadius;
    c.FillRect(static_cast<int>(cx - r - 8.0f), static_cast<int>(cy), static_cast<int>(2 * r + 16.0f), 110, kHair);
}

// The hair behind and beside the head, by the character's hair style: two tails, a tail, a bob to the chin, a
// bun on top or spikes round the crown.
void DrawBackHair(Canvas& c, float cx, float cy, Hair hair) {
    const float r = kHeadRadius;
    c.FillCircle(cx, cy - 6.0f, r + 6.0f, kHair);
    switch (hair) {
    case Hair::Twin:
        for (float side : {-1.0f, 1.0f})
            for (int i = 0; i < 8; ++i)
                c.FillCircle(cx + side * (r + 10.0f + 3.0f * std::sin(i * 0.8f)), cy - 14.0f + i * 12.0f, 11.0f - i * 0.6f, kHair);
        break;
    case Hair::Pony:
        for (int i = 0; i < 7; ++i) c.FillCircle(cx + r + 6.0f + i * 1.5f, cy - 20.0f + i * 11.0f, 10.0f - i * 0.7f, kHair);
        break;
    case Hair::Bob:
        c.FillRect(static_cast<int>(cx - r - 6.0f), static_cast<int>(cy - 6.0f), static_cast<int>(2 * r + 12.0f), static_cast<int>(r + 4.0f), kHair);
        break;
    case Hair::Bun:
        c.FillCircle(cx, cy - r - 8.0f, 12.0f, kHair);
        break;
    case Hair::Spiky:
        for (int i = 0; i < 7; ++i) {
            const float a = 3.14159f * (0.1f + 0.8f * i / 6.0f);
            c.Line(cx - std::cos(a) * (r + 2.0f), cy - 6.0f - std::sin(a) * (r + 2.0f), cx - std::cos(a) * (r + 16.0f),
                   cy - 6.0f - std::sin(a) * (r + 16.0f), 6.0f, kHair);
        }
        break;
    default:
        break;
    }
    // Locks beside the cheeks, outside the face picture's round.
    if (hair != Hair::Spiky && hair != Hair::Short)
        for (float side : {-1.0f, 1.0f})
            c.FillRect(static_cast<int>(cx + side * (r - 2.0f) - (side < 0 ? 6.0f : 0.0f)), static_cast<int>(cy - 8.0f), 8,
                       static_cast<int>(r + 6.0f), kHair);
}

// Body b: hair, head, neck, a torso standing on the bottom edge and the arms of the pose. Body 0 draws its own
// face.
std::vector<uint8_t> Body(const CharaPlan& plan, int b) {
    Canvas c(kBodySize, kBodySize, kNone);
    const kovolib::Vec2 place = kFacePlaces[b];
    const float cx = kBodySize / 2.0f + place.x / kUnitsPerPixel;
    const float cy = kBodySize - place.y / kUnitsPerPixel - kFaceSize / 2.0f;
    const float shoulders = cy + kHeadRadius + 10.0f;

    const Hair hair = GetCharaLook(plan.id).hair;
    DrawLongHair(c, cx, cy, hair);
    for (int y = static_cast<int>(shoulders); y < kBodySize; ++y) {
        const float t = (static_cast<float>(y) - shoulders) / (kBodySize - shoulders);
        const int half = static_cast<int>(48.0f + 24.0f * t);
        c.FillRect(kBodySize / 2 - half - 1, y, 2 * half + 2, 1, kOutline);
        c.FillRect(kBodySize / 2 - half, y, 2 * half, 1, kOutfit);
    }
    c.FillRect(static_cast<int>(cx) - 7, static_cast<int>(cy + kHeadRadius) - 4, 14, 16, kSkin);
    const float left = kBodySize / 2.0f - 46.0f, right = kBodySize / 2.0f + 46.0f, top = shoulders + 6.0f;
    switch (b) {
    case 2:  // a hand raised
        c.Line(left, top, left - 12.0f, 250.0f, 9.0f, kShade);
        c.Line(right, top, right + 30.0f, cy - 30.0f, 9.0f, kShade);
        c.FillCircle(right + 30.0f, cy - 30.0f, 7.0f, kSkin);
        break;
    case 3:  // on guard, a staff held across
        c.Line(left, top, left + 30.0f, top + 50.0f, 9.0f, kShade);
        c.Line(right, top, right - 20.0f, top + 50.0f, 9.0f, kShade);
        c.Line(left - 20.0f, top + 90.0f, right + 30.0f, top - 10.0f, 4.0f, kOutline);
        break;
    case 4:  // hands together
        c.Line(left, top, kBodySize / 2.0f, top + 60.0f, 9.0f, kShade);
        c.Line(right, top, kBodySize / 2.0f, top + 60.0f, 9.0f, kShade);
        c.FillCircle(kBodySize / 2.0f, top + 60.0f, 8.0f, kSkin);
        break;
    case 5:  // arms folded
        c.Line(left, top, right - 10.0f, top + 45.0f, 9.0f, kShade);
        c.Line(right, top, left + 10.0f, top + 45.0f, 9.0f, kShade);
        break;
    default:  // arms down
        c.Line(left, top, left - 12.0f, 250.0f, 9.0f, kShade);
        c.Line(right, top, right + 12.0f, 250.0f, 9.0f, kShade);
        break;
    }
    DrawBackHair(c, cx, cy, hair);
    c.FillCircle(cx, cy, kHeadRadius + 1.0f, kOutline);
    c.FillCircle(cx, cy, kHeadRadius, kSkin);
    DrawFringe(c, cx, cy, kHeadRadius, hair);
    if (b == 0) DrawFeatures(c, cx, cy, 0);
    return Bmp8(c, plan);
}

// Face f: the skin of the head (covering the blank one of the body) with the features.
std::vector<uint8_t> Face(const CharaPlan& plan, int f) {
    Canvas c(kFaceSize, kFaceSize, kNone);
    const float centre = kFaceSize / 2.0f;
    c.FillCircle(centre, centre, kHeadRadius, kSkin);
    DrawFringe(c, centre, centre, kHeadRadius, GetCharaLook(plan.id).hair);
    DrawFeatures(c, centre, centre, f);
    return Bmp8(c, plan);
}

void Build(DataTree& tree) {
    for (const CharaPlan& plan : CharaPlans()) {
        palvo::CharaFileEntry entry;
        if (!SetPortraitTables(plan, &entry)) continue;
        for (int b = 0; b < palvo::kPortraitCount; ++b) AddDataFile(tree, entry.portraitImages[b], Body(plan, b));
        for (int f = 0; f < palvo::kFaceCount; ++f) AddDataFile(tree, entry.faceImages[f], Face(plan, f));
    }
}

const ContentRegistrar registrar(30, "portraits", Build);

}  // namespace

bool SetPortraitTables(const CharaPlan& plan, palvo::CharaFileEntry* entry) {
    if (!HasPortraits(plan)) return false;
    const std::string folder = CharaFolder(plan.id), base = CharaBase(plan.id);
    char name[32];
    for (int b = 0; b < palvo::kPortraitCount; ++b) {
        std::snprintf(name, sizeof(name), "_%02d.bmp", b);
        entry->portraitImages[b] = folder + "stand_" + base + name;
        // Body 0 carries no face; the .cfg has no place for its position.
        entry->portraitOffsets[b] = b == 0 ? kovolib::Vec2() : kFacePlaces[b];
    }
    for (int f = 0; f < palvo::kFaceCount; ++f) {
        std::snprintf(name, sizeof(name), "_%02d.bmp", f);
        entry->faceImages[f] = folder + "face_" + base + name;
    }
    return true;
}

}  // namespace datatool
