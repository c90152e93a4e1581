// Character portraits: simple half-body figures in each character's colours with its name and body number,
// and faces with readable expressions and their number, 8-bit with a transparent background. Bodies 1 to 5
// leave the face blank where the face picture goes; body 0 is complete by itself.
#include "tools/content/Portraits.h"

#include <cstdio>
#include <string>

#include "engine/assets/BmpFile.h"
#include "tools/Canvas.h"
#include "tools/DataTree.h"

namespace datatool {
namespace {

constexpr int kBodySize = 256;  // pixels; drawn on a 512-unit quad
constexpr int kFaceSize = 64;   // pixels; drawn on a 128-unit quad
constexpr float kUnitsPerPixel = 2.0f;
constexpr float kHeadRadius = 28.0f;

struct Speaker {
    int id;
    const char* folder;
    const char* name;
    uint8_t hair[3];
    uint8_t outfit[3];
};

constexpr Speaker kSpeakers[] = {
    {1, "orlen", "orlen", {200, 60, 40}, {220, 220, 240}},     {2, "vessa", "vessa", {240, 220, 120}, {60, 60, 70}},
    {3, "nivva", "nivva", {90, 140, 230}, {240, 240, 250}},    {4, "quilla", "quilla", {120, 70, 40}, {200, 80, 60}},
    {5, "mirel", "mirel", {250, 240, 190}, {70, 110, 200}},    {6, "pimba", "pimba", {40, 160, 90}, {240, 200, 90}},
    {7, "fenna", "fenna", {250, 170, 200}, {150, 60, 150}},    {8, "ossia", "ossia", {190, 190, 210}, {50, 90, 60}},
    {10, "skarvel", "skarvel", {80, 40, 110}, {40, 40, 50}},   {11, "drusa", "drusa", {230, 110, 30}, {120, 30, 30}},
    {12, "kalda", "kalda", {170, 220, 240}, {60, 120, 170}},   {13, "brolla", "brolla", {110, 80, 60}, {170, 140, 70}},
    {14, "pimba", "lappi", {60, 200, 120}, {250, 240, 200}},   {16, "ondra", "ondra", {30, 60, 140}, {120, 180, 220}},
    {17, "harra", "harra", {150, 30, 40}, {60, 50, 50}},       {18, "kelva", "kelva", {240, 200, 60}, {90, 150, 60}},
    {19, "tubba", "tubba", {130, 100, 200}, {230, 190, 230}},  {26, "zira", "zira", {220, 60, 120}, {40, 30, 60}},
    {28, "nocta", "nocta", {30, 30, 40}, {100, 60, 140}},      {30, "briss", "briss", {200, 240, 255}, {80, 170, 210}},
    {35, "lorme", "lorme", {150, 150, 150}, {140, 110, 80}},   {36, "tovik", "tovik", {100, 60, 30}, {80, 120, 160}},
    {37, "rasmol", "rasmol", {220, 200, 170}, {90, 90, 120}},  {38, "ravell", "ravell", {60, 40, 30}, {180, 150, 100}},
    {39, "medra", "medra", {170, 90, 200}, {230, 230, 200}},   {40, "helve", "helve", {240, 150, 60}, {110, 70, 110}},
};

// Where the face's bottom centre stands on bodies 1 to 5, in units from the body's bottom centre (y up); each
// pose carries its head a little differently.
const kovolib::Vec2 kFacePlaces[palvo::PortraitSet::kBodies] = {
    {0.0f, 320.0f}, {0.0f, 320.0f}, {-20.0f, 316.0f}, {12.0f, 324.0f}, {-8.0f, 320.0f}, {20.0f, 312.0f},
};

const Speaker* FindSpeaker(int chara) {
    for (const Speaker& s : kSpeakers)
        if (s.id == chara) return &s;
    return nullptr;
}

std::string Upper(const char* name) {
    std::string out(name);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

// Palette indices; 0 reads back as transparent.
enum : uint32_t {
    kNone = 0, kOutline, kSkin, kHair, kOutfit, kShade, kWhite, kLabel, kShadow, kMouth, kBlush, kIris, kSweat,
};

std::vector<uint8_t> PaletteFor(const Speaker& s) {
    const auto shade = [](uint8_t v) { return static_cast<uint8_t>(v * 7 / 10); };
    return {0,         0,         0,         30,  20,  30,  250, 215, 185, s.hair[0], s.hair[1], s.hair[2],
            s.outfit[0], s.outfit[1], s.outfit[2], shade(s.outfit[0]), shade(s.outfit[1]), shade(s.outfit[2]),
            255,       255,       255,       255, 255, 255, 0,   0,   0,   190,       60,        60,
            245,       150,       150,       40,  40,  90,  120, 180, 255};
}

std::vector<uint8_t> Bmp8(const Canvas& canvas, const Speaker& s) {
    return kovolib::WriteBmp8(canvas.Indices().data(), canvas.width(), canvas.height(), PaletteFor(s), true);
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

// Body b: hair, head, neck, a torso standing on the bottom edge and the arms of the pose, with the name and
// body number on the torso. Body 0 draws its own face.
std::vector<uint8_t> Body(const Speaker& s, int b) {
    Canvas c(kBodySize, kBodySize, kNone);
    const kovolib::Vec2 place = kFacePlaces[b];
    const float cx = kBodySize / 2.0f + place.x / kUnitsPerPixel;
    const float cy = kBodySize - place.y / kUnitsPerPixel - kFaceSize / 2.0f;
    const float shoulders = cy + kHeadRadius + 10.0f;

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
    c.FillCircle(cx, cy - 6.0f, kHeadRadius + 6.0f, kHair);
    c.FillCircle(cx, cy, kHeadRadius + 1.0f, kOutline);
    c.FillCircle(cx, cy, kHeadRadius, kSkin);
    if (b == 0) DrawFeatures(c, cx, cy, 0);

    const std::string label = Upper(s.name) + " " + std::to_string(b);
    c.TextCentered(kBodySize / 2 + 1, 221, label, kShadow, 2);
    c.TextCentered(kBodySize / 2, 220, label, kLabel, 2);
    return Bmp8(c, s);
}

// Face f: the skin of the head (covering the blank one of the body) with the features and the face number.
std::vector<uint8_t> Face(const Speaker& s, int f) {
    Canvas c(kFaceSize, kFaceSize, kNone);
    const float centre = kFaceSize / 2.0f;
    c.FillCircle(centre, centre, kHeadRadius, kSkin);
    DrawFeatures(c, centre, centre, f);
    const std::string number = std::to_string(f);
    c.Text(1, 1, number, kShadow);
    c.Text(0, 0, number, kLabel);
    return Bmp8(c, s);
}

std::string BodyName(const Speaker& s, int b) {
    char name[128];
    std::snprintf(name, sizeof(name), "character/%s/stand_%s_%02d.bmp", s.folder, s.name, b);
    return name;
}

std::string FaceName(const Speaker& s, int f) {
    char name[128];
    std::snprintf(name, sizeof(name), "character/%s/face_%s_%02d.bmp", s.folder, s.name, f);
    return name;
}

void Build(DataTree& tree) {
    kovolib::ArchiveWriter& characters = tree.Archive("data/character.dat");
    for (const Speaker& s : kSpeakers) {
        for (int b = 0; b < palvo::PortraitSet::kBodies; ++b) characters.Add(BodyName(s, b), Body(s, b));
        for (int f = 0; f < palvo::PortraitSet::kFaces; ++f) characters.Add(FaceName(s, f), Face(s, f));
    }
}

const ContentRegistrar registrar(30, "portraits", Build);

}  // namespace

std::vector<int> PortraitCharacters() {
    std::vector<int> ids;
    for (const Speaker& s : kSpeakers) ids.push_back(s.id);
    return ids;
}

bool PortraitSetFor(int chara, palvo::PortraitSet* out) {
    const Speaker* s = FindSpeaker(chara);
    if (!s) return false;
    palvo::PortraitSet set;
    for (int b = 0; b < palvo::PortraitSet::kBodies; ++b) {
        set.bodies[b] = "data/" + BodyName(*s, b);
        // Body 0 carries no face; its place is never read.
        set.facePositions[b] = b == 0 ? kovolib::Vec2() : kFacePlaces[b];
    }
    for (int f = 0; f < palvo::PortraitSet::kFaces; ++f) set.faces[f] = "data/" + FaceName(*s, f);
    *out = set;
    return true;
}

}  // namespace datatool
